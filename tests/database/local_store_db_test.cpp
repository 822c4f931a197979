/*
 * Tests the small key-value file that holds the pending link and the push token. Reads, takes,
 * restores and deletes run on one or several LocalStoreDb objects over the same file, since
 * objects share data through the file but wake only their own watches. Some tests look at the file
 * through a raw connection or stat to check what was really written.
 */
#include "database/local_store_db.h"

#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <thread>

#include "database/app_support_dir.h"
#include "db_test_support.h"

namespace zw::db {
namespace {

using namespace std::chrono_literals;
using testing::DbTest;
using testing::RawDb;
namespace fs = std::filesystem;

class LocalStoreDbTest : public DbTest {};

TEST_F(LocalStoreDbTest, TheLastLinkWinsAndDeletingReportsWhatItRemoved) {
  LocalStoreDb store;
  EXPECT_EQ(store.deleteDeliverScheme(), 0);
  EXPECT_EQ(store.getDeliverScheme().getSingleOrNull(), std::nullopt);
  store.setDeliverScheme("zorwallet://first");
  store.setDeliverScheme("type=second");
  EXPECT_EQ(store.getDeliverScheme().getSingleOrNull(), "type=second");
  {
    // Counts in the file itself: the second set replaced the row of the first, as store_key is the
    // primary key.
    RawDb raw(getLocalStoreFile());
    EXPECT_EQ(raw.column("SELECT count(*) FROM local_store WHERE store_key = 'deliverScheme'"),
              std::vector<std::string>{"1"});
  }
  EXPECT_EQ(store.deleteDeliverScheme(), 1);
  EXPECT_EQ(store.getDeliverScheme().getSingleOrNull(), std::nullopt);
}

TEST_F(LocalStoreDbTest, TakingRemovesAndReturnsTheLinkInOneStep) {
  LocalStoreDb store;
  EXPECT_EQ(store.takeDeliverScheme(), std::nullopt);
  // The token lies in the same table under its own key, so it shows whether a take removes more
  // than the link.
  store.setPushToken("tok");
  store.setDeliverScheme("zorvane://transaction?wid=000000000001");
  EXPECT_EQ(store.takeDeliverScheme(), "zorvane://transaction?wid=000000000001");
  EXPECT_EQ(store.takeDeliverScheme(), std::nullopt);
  EXPECT_EQ(store.getPushToken().getSingleOrNull(), "tok");
}

TEST_F(LocalStoreDbTest, ARestoredLinkNeverReplacesANewerOne) {
  LocalStoreDb store;
  EXPECT_TRUE(store.restoreDeliverScheme("type=old"));
  EXPECT_EQ(store.getDeliverScheme().getSingleOrNull(), "type=old");
  store.setDeliverScheme("type=newer");
  // A restore writes when no link is stored and returns true; here a newer link is present, so it
  // returns false and leaves that one in place.
  EXPECT_FALSE(store.restoreDeliverScheme("type=old"));
  EXPECT_EQ(store.getDeliverScheme().getSingleOrNull(), "type=newer");
}

TEST_F(LocalStoreDbTest, TakesFromTwoObjectsNeverHandOutOneLinkTwice) {
  LocalStoreDb writer;
  LocalStoreDb a;
  LocalStoreDb b;
  std::vector<std::string> taken;
  std::mutex mutex;
  auto taker = [&](LocalStoreDb& store) {
    for (int i = 0; i < 200; ++i) {
      if (auto link = store.takeDeliverScheme()) {
        std::lock_guard lock(mutex);
        taken.push_back(*link);
      }
    }
  };
  std::thread ta(taker, std::ref(a));
  std::thread tb(taker, std::ref(b));
  // Every link has a different number, so two equal entries in taken can only mean that one link
  // was handed out twice. A link that is not taken in time is overwritten by the next, so fewer
  // than 50 may be collected.
  for (int i = 0; i < 50; ++i) {
    writer.setDeliverScheme("type=" + std::to_string(i));
    std::this_thread::sleep_for(1ms);
  }
  ta.join();
  tb.join();
  // The takers may finish before the last write. Then type=49 is still stored and is picked up
  // here, so taken holds at least one link however the threads run.
  if (auto rest = writer.takeDeliverScheme()) taken.push_back(*rest);
  std::sort(taken.begin(), taken.end());
  EXPECT_EQ(std::adjacent_find(taken.begin(), taken.end()), taken.end());
  EXPECT_FALSE(taken.empty());
}

TEST_F(LocalStoreDbTest, ATakeWakesTheWatchersOfTheStore) {
  LocalStoreDb store;
  store.setDeliverScheme("type=x");
  testing::Recorder<std::optional<std::string>> seen;
  auto sub = store.getDeliverScheme().watchSingleOrNull(inlineExecutor(), seen.onData());
  // The first delivery must be in before the take, or the link could be gone before the watch has
  // read it.
  ASSERT_TRUE(seen.waitFor(1));
  ASSERT_EQ(store.takeDeliverScheme(), "type=x");
  ASSERT_TRUE(seen.waitFor(2));
  ASSERT_TRUE(seen.last().value.has_value());
  // The outer optional says that the event is a value and not an error; the empty inner one says
  // that there is no row.
  EXPECT_FALSE(seen.last().value->has_value());
}

TEST_F(LocalStoreDbTest, PushTokenIsNoneOnANewFileAndKeptApartFromTheLink) {
  LocalStoreDb store;
  EXPECT_EQ(store.getPushToken().getSingleOrNull(), std::nullopt);
  store.setPushToken("tok-1");
  store.setDeliverScheme("link");
  store.deleteDeliverScheme();
  EXPECT_EQ(store.getPushToken().getSingleOrNull(), "tok-1");
  EXPECT_EQ(getLocalStoreFile(), appDir() / "local_channel.db");
}

TEST_F(LocalStoreDbTest, WorkersMeetOnlyThroughTheFile) {
  LocalStoreDb background;
  LocalStoreDb main;
  testing::Recorder<std::optional<std::string>> seen;
  auto sub = main.getDeliverScheme().watchSingleOrNull(inlineExecutor(), seen.onData());
  ASSERT_TRUE(seen.waitFor(1));

  background.setDeliverScheme("zorwallet://from-background");
  std::this_thread::sleep_for(50ms);  // room for a wrong wake-up to arrive
  EXPECT_EQ(main.getDeliverScheme().getSingleOrNull(), "zorwallet://from-background");
  main.deleteDeliverScheme();
  ASSERT_TRUE(seen.waitFor(2));
  std::this_thread::sleep_for(20ms);
  // Two events are the first read and the delete made through main itself. A wake-up caused by the
  // write of background would make it three.
  EXPECT_EQ(seen.count(), 2u);
  ASSERT_TRUE(seen.last().value.has_value());
  EXPECT_FALSE(seen.last().value->has_value());
}

TEST_F(LocalStoreDbTest, AWriteChangesTheFileItselfSoItsWatchCanSeeIt) {
  LocalStoreDb store;
  store.setPushToken("t");
  struct stat before {};
  ASSERT_EQ(::stat(getLocalStoreFile().c_str(), &before), 0);
  // Leaves a gap so that the two modification times differ even where the file system keeps them
  // coarsely.
  std::this_thread::sleep_for(20ms);
  store.setDeliverScheme("zorwallet://x");
  struct stat after {};
  ASSERT_EQ(::stat(getLocalStoreFile().c_str(), &after), 0);
  EXPECT_TRUE(after.st_mtim.tv_sec != before.st_mtim.tv_sec ||
              after.st_mtim.tv_nsec != before.st_mtim.tv_nsec);
  // With a write-ahead log a commit can go to the log and leave the time of the main file
  // unchanged. The rollback journal writes the database file itself, which a watch on that file
  // depends on.
  EXPECT_FALSE(fs::exists(appDir() / "local_channel.db-wal"));
  RawDb raw(getLocalStoreFile());
  EXPECT_EQ(raw.column("PRAGMA journal_mode"), std::vector<std::string>{"delete"});
}

}  // namespace
}  // namespace zw::db
