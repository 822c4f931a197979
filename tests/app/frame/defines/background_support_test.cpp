/*
 * Follows a link from the local store to a handler: pendingScheme, a native call or another
 * database object writes it, and a watch that has both a handler and a start takes it out and
 * hands it on. The tests stop, close and restart that watch, lock the store's file under it, and
 * check that a link not delivered is still stored. They share one store and one process-wide
 * BackgroundSupport instance, so the fixture empties the first and silences the second before each
 * test uses its own object.
 */
#include "frame/defines/background_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QSignalSpy>
#include <vector>

#include "database/app_support_dir.h"
#include "database/local_store_db.h"
#include "frame/defines/native_host.h"
#include "support/app_test_support.h"

namespace zw::frame {
namespace {

using apptest::await;
using apptest::spin;
using apptest::waitUntil;
using namespace std::chrono_literals;

// A native host that remembers being asked for a pending link.
class CountingHost : public NativeHost {
 public:
  QCoro::Task<void> pendingDeliverScheme() override {
    // Counts the request and finishes at once, so a start that awaits the host is not held up.
    ++asked;
    co_return;
  }
  int asked = 0;
};

// Each test gets its own BackgroundSupport with a counting host, beside the process-wide instance
// that works on the same store.
class BackgroundSupportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BackgroundSupport::initializeLocalStoreDb();
    store_ = BackgroundSupport::localStoreDb();
    store_->deleteDeliverScheme();
    // The process's own watcher shares the store: it must not take these
    // tests' links.
    await(BackgroundSupport::instance().stopDeliverWatch());
    // An empty handler takes the place of any earlier one, so even a later start of that instance
    // would watch nothing.
    await(BackgroundSupport::instance().watchDeliverScheme({}));
    await(support().stopDeliverWatch());
    await(support().watchDeliverScheme({}));
  }
  // The recorder writes to delivered_, which is declared after support_ and therefore destroyed
  // before it. The watch has to be off and the handler gone by then.
  void TearDown() override {
    await(support().stopDeliverWatch());
    await(support().watchDeliverScheme({}));
  }
  BackgroundSupport& support() { return support_; }
  // The handler captures the fixture itself, so it must not be called once the test object is
  // gone.
  BackgroundSupport::Handler recorder() {
    return [this](const QString& link) { delivered_.push_back(link.toStdString()); };
  }
  // Looks at the stored link without taking it, which lets a test tell a link still waiting from
  // one delivered.
  std::optional<std::string> pending() { return store_->getDeliverScheme().getSingleOrNull(); }

  std::shared_ptr<db::LocalStoreDb> store_;
  // Declared before support_, whose initializer uses it.
  std::shared_ptr<CountingHost> host_ = std::make_shared<CountingHost>();
  BackgroundSupport support_{host_};
  std::vector<std::string> delivered_;
};

TEST_F(BackgroundSupportTest, ALinkStoredWhileOffWaitsAndIsDeliveredOnceASwitchesItOn) {
  EXPECT_GT(await(BackgroundSupport::pendingScheme(QStringLiteral("type=cc"))), 0);
  await(support().watchDeliverScheme(recorder()));
  // An absence can only be shown by letting time pass: a watch that ran without a start would
  // deliver within this wait.
  spin(250ms);
  EXPECT_TRUE(delivered_.empty());
  EXPECT_EQ(pending(), "type=cc");

  await(support().startDeliverWatch());
  // The link is already delivered when the start's await returns, so no further wait is needed
  // here.
  EXPECT_EQ(delivered_, std::vector<std::string>{"type=cc"});
  EXPECT_EQ(pending(), std::nullopt);
  EXPECT_EQ(host_->asked, 1);
}

TEST_F(BackgroundSupportTest, OfTwoLinksStoredWhileOffOnlyTheSecondIsDelivered) {
  await(support().watchDeliverScheme(recorder()));
  await(BackgroundSupport::pendingScheme(QStringLiteral("zorvane://first")));
  // The store keeps a single link, so this write replaces the first one.
  await(BackgroundSupport::pendingScheme(QStringLiteral("zorvane://second")));
  await(support().startDeliverWatch());
  spin(250ms);
  EXPECT_EQ(delivered_, std::vector<std::string>{"zorvane://second"});
}

// Only the watch's polling brings these in: nothing in this process says
// that the other object wrote.
TEST_F(BackgroundSupportTest, WhileOnALinkWrittenByAnotherWorkerArrives) {
  await(support().watchDeliverScheme(recorder()));
  await(support().startDeliverWatch());
  db::LocalStoreDb otherWorker;  // its own object on the same file
  otherWorker.setDeliverScheme("zorvane://from-elsewhere");
  ASSERT_TRUE(waitUntil([&] { return !delivered_.empty(); }));
  EXPECT_EQ(delivered_, std::vector<std::string>{"zorvane://from-elsewhere"});
  EXPECT_EQ(pending(), std::nullopt);

  // A second link shows that the watch goes on after a delivery.
  otherWorker.setDeliverScheme("zorvane://next");
  ASSERT_TRUE(waitUntil([&] { return delivered_.size() == 2; }));
  spin(300ms);  // the store's own deletions bring nothing further
  EXPECT_EQ(delivered_, (std::vector<std::string>{"zorvane://from-elsewhere", "zorvane://next"}));
}

TEST_F(BackgroundSupportTest, AfterStopNothingIsDeliveredUntilTheNextStart) {
  await(support().watchDeliverScheme(recorder()));
  await(support().startDeliverWatch());
  await(support().stopDeliverWatch());
  EXPECT_FALSE(support().isWatching());
  await(BackgroundSupport::pendingScheme(QStringLiteral("type=vesk")));
  spin(300ms);
  EXPECT_TRUE(delivered_.empty());
  // Stopping kept the handler: a start alone brings the link stored in between.
  await(support().startDeliverWatch());
  EXPECT_EQ(delivered_, std::vector<std::string>{"type=vesk"});
}

TEST_F(BackgroundSupportTest, WithoutAHandlerNothingIsWatchedAndLinksStay) {
  // With no handler this start does not watch, but it is remembered: registering one below begins
  // the watch and delivers without a second start.
  await(support().startDeliverWatch());
  EXPECT_FALSE(support().isWatching());
  await(BackgroundSupport::pendingScheme(QStringLiteral("type=cc")));
  spin(250ms);
  EXPECT_EQ(pending(), "type=cc");
  await(support().watchDeliverScheme(recorder()));
  EXPECT_TRUE(support().isWatching());
  EXPECT_EQ(delivered_, std::vector<std::string>{"type=cc"});
}

TEST_F(BackgroundSupportTest, ClosingStopsTheWatchButKeepsTheHandler) {
  await(support().watchDeliverScheme(recorder()));
  await(support().startDeliverWatch());
  // Unlike the stop, this is a plain call with nothing to await, and delivery is off as soon as it
  // returns.
  support().closeDeliverScheme();
  await(BackgroundSupport::pendingScheme(QStringLiteral("zorvane://later")));
  spin(250ms);
  EXPECT_TRUE(delivered_.empty());
  await(support().startDeliverWatch());  // the next screen switches it on again
  EXPECT_EQ(delivered_, std::vector<std::string>{"zorvane://later"});
}

// Holds the store's file locked, as a slow writer in another process would.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& file) {
    sqlite3_open(file.c_str(), &db_);
    // EXCLUSIVE takes the lock right here; a plain BEGIN would take none until the first statement
    // that reads or writes.
    sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
  }
  ~FileLock() { release(); }
  // A test may release early and the destructor then calls this again; the null db_ makes the
  // second call do nothing.
  void release() {
    if (!db_) return;
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST_F(BackgroundSupportTest, ALinkTakenJustAsDeliveryGoesOffReturnsToTheStore) {
  await(BackgroundSupport::pendingScheme(QStringLiteral("type=cc")));
  FileLock slow(db::getLocalStoreFile());
  support().watchDeliverScheme(recorder());       // delivery is off: no take yet
  // Kept as a task and not awaited: the lock is released further down, so awaiting here would only
  // sit out the busy timeout.
  auto starting = support().startDeliverWatch();  // its take waits for the lock
  // Gives the take time to reach the locked file before the stop is asked for.
  spin(50ms);
  auto stopping = support().stopDeliverWatch();  // the reset switches delivery off meanwhile
  // Released only after the stop was requested, so the take succeeds when delivery is already off
  // and the link has to go back.
  slow.release();
  // Both tasks must have ended before the checks, or the link could still be on its way back to
  // the store.
  await(std::move(starting));
  await(std::move(stopping));
  EXPECT_TRUE(delivered_.empty());
  EXPECT_EQ(pending(), "type=cc");
}

TEST_F(BackgroundSupportTest, AFailedTakeIsReportedAndTheLinkStaysForTheNextLook) {
  await(support().watchDeliverScheme(recorder()));
  await(BackgroundSupport::pendingScheme(QStringLiteral("type=cc")));
  // Connected before the start, since a spy records only signals emitted after it was made.
  QSignalSpy failed(&support(), &BackgroundSupport::deliveryFailed);
  {
    // The inner block holds the lock for the whole start and frees it before pending() and the
    // second start need the file.
    FileLock stuck(db::getLocalStoreFile());
    await(support().startDeliverWatch());  // gives up after the busy timeout
  }
  // The failure arrives as one signal; the awaited start itself does not throw.
  EXPECT_EQ(failed.count(), 1);
  EXPECT_TRUE(delivered_.empty());
  EXPECT_EQ(pending(), "type=cc");
  await(support().startDeliverWatch());
  EXPECT_EQ(delivered_, std::vector<std::string>{"type=cc"});
}

TEST(BackgroundChannelTest, CallsOfTheNativeHostAndTheirAnswers) {
  BackgroundSupport::initializeLocalStoreDb();
  auto store = BackgroundSupport::localStoreDb();
  store->deleteDeliverScheme();
  struct Case {
    const char* method;
    QVariant argument;
    // No value means the method is not handled, which differs from an answer of true.
    std::optional<QVariant> answer;
  };
  // Handled methods answer true even when the argument is missing or is no string, as with 12, but
  // then store nothing. Names are matched by case: "DeliverScheme" gets no answer even with a
  // proper link.
  const Case cases[] = {
      {"initialize", QVariant(3), QVariant(true)},
      {"deliverScheme", QVariant(), QVariant(true)},
      {"deliverScheme", QVariant(12), QVariant(true)},
      {"pushToken", QVariant(), QVariant(true)},
      {"getTag", QVariant(QStringLiteral("x")), std::nullopt},
      {"DeliverScheme", QVariant(QStringLiteral("type=cc")), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(await(BackgroundChannel::handleCall(QString::fromUtf8(c.method), c.argument)),
              c.answer)
        << c.method;
  }
  EXPECT_EQ(store->getDeliverScheme().getSingleOrNull(), std::nullopt);  // nothing was stored

  EXPECT_EQ(await(BackgroundChannel::handleCall(QStringLiteral("deliverScheme"),
                                                QVariant(QStringLiteral("zorvane://pushed")))),
            QVariant(true));
  EXPECT_EQ(store->getDeliverScheme().getSingleOrNull(), "zorvane://pushed");
  EXPECT_EQ(await(BackgroundChannel::handleCall(QStringLiteral("pushToken"),
                                                QVariant(QStringLiteral("token-1")))),
            QVariant(true));
  EXPECT_EQ(store->getPushToken().getSingleOrNull(), "token-1");
  // The test below expects an empty store and does not clear it itself.
  store->deleteDeliverScheme();
}

TEST(PendingSchemeTest, NoLinkStoresNothing) {
  BackgroundSupport::initializeLocalStoreDb();
  // Zero says that nothing was stored; a stored link gives a number above zero.
  EXPECT_EQ(await(BackgroundSupport::pendingScheme(std::nullopt)), 0);
  EXPECT_EQ(BackgroundSupport::localStoreDb()->getDeliverScheme().getSingleOrNull(), std::nullopt);
}

}  // namespace
}  // namespace zw::frame
