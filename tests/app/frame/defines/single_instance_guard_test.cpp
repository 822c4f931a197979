/*
 * Tests the lock, the hand-over file and its watcher inside one process, in a folder of its own
 * for each test. tryLock gives a guard object, null when another guard holds the lock, or a
 * GuardError when the lock cannot be tried at all. handOver puts "tag:link" into app.ipc,
 * linkFromHandOver reads such text back, and HandOverWatcher signals links that arrive after it
 * was built. Which web links count depends on the installed origin table, so the fixture swaps
 * that table in and out around each test.
 */
#include "frame/defines/single_instance_guard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <fstream>
#include <nlohmann/json.hpp>

#include "network/config/origin_table.h"
#include "support/app_test_support.h"

namespace zw::frame {
namespace {

namespace fs = std::filesystem;
using apptest::readText;
using apptest::spin;
using apptest::waitUntil;
using namespace std::chrono_literals;

class GuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs from meeting on one lock. Clearing the
    // folder first removes what a killed run with the same id may have left.
    root_ = fs::temp_directory_path() /
            ("zw-guard-" + std::to_string(QCoreApplication::applicationPid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    auto table = config::OriginTable::defaults();
    table.applyOverrides(nlohmann::json::parse(R"({"walletWeb": "https://wallet.test"})"));
    config::installOrigins(table);
  }
  void TearDown() override {
    config::installOrigins(config::OriginTable::defaults());
    fs::remove_all(root_);
  }
  // SetUp creates only root_, not this folder. tryLock has to create it itself, and tests that
  // place files before locking create it first.
  fs::path dir() const { return root_ / "support"; }
  fs::path root_;
};

unsigned modeOf(const fs::path& path) {
  // Zeroed, so a path that cannot be read gives mode 0, which matches neither the 0700 nor the
  // 0600 the tests expect.
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST_F(GuardTest, TheFirstLockWinsAndALaterOneIsToldSoUntilTheFirstIsReleased) {
  auto first = SingleInstanceGuard::tryLock(dir());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(modeOf(dir()), 0700u);
  EXPECT_TRUE(fs::exists(dir() / "app.ipc"));
  EXPECT_TRUE(fs::exists(dir() / "app.exc"));
  // Tried twice, since a refused attempt opens and closes the lock file too and must not loosen
  // the first guard's hold by doing so. The refusal also has to work within a single process.
  EXPECT_EQ(SingleInstanceGuard::tryLock(dir()), nullptr);
  EXPECT_EQ(SingleInstanceGuard::tryLock(dir()), nullptr);
  first.reset();
  EXPECT_NE(SingleInstanceGuard::tryLock(dir()), nullptr);
}

TEST_F(GuardTest, AnExistingHandOverFileIsLeftAsItIs) {
  fs::create_directories(dir());
  // The stream is a temporary, closed and flushed at the end of this statement, so the text is on
  // disk before tryLock runs.
  std::ofstream(dir() / "app.ipc") << "1:zorvane://old";
  auto lock = SingleInstanceGuard::tryLock(dir());
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(readText(dir() / "app.ipc"), "1:zorvane://old");
}

TEST_F(GuardTest, ALockFileThatCannotBeOpenedIsAnErrorNotASecondInstance) {
  fs::create_directories(dir() / "app.exc");  // a folder where the file should be
  try {
    SingleInstanceGuard::tryLock(dir());
    FAIL() << "no GuardError";
  } catch (const GuardError& e) {
    // Null would tell the caller that another instance runs, so this failure must arrive as an
    // exception, and its message must name the path that failed.
    EXPECT_NE(std::string(e.what()).find("app.exc"), std::string::npos) << e.what();
  }
}

TEST_F(GuardTest, ALinkPlantedAsTheLockFileIsNotFollowed) {
  fs::create_directories(dir());
  const fs::path victim = root_ / "victim.txt";
  std::ofstream(victim) << "keep me";
  fs::create_symlink(victim, dir() / "app.exc");
  EXPECT_THROW(SingleInstanceGuard::tryLock(dir()), GuardError);
  // The throw alone is not enough: opening through the link with truncation would already have
  // emptied the target before any error was raised.
  EXPECT_EQ(readText(victim), "keep me");
}

TEST_F(GuardTest, ProgramsStartedByThePrimaryDoNotInheritTheLock) {
  auto lock = SingleInstanceGuard::tryLock(dir());
  ASSERT_NE(lock, nullptr);
  QProcess child;
  // The child must outlive the check below. waitForStarted returns once the new program is
  // executing, which is the point where close-on-exec descriptors are gone; an earlier check could
  // meet the forked copy still holding the lock.
  child.start(QStringLiteral("sleep"), {QStringLiteral("5")});
  ASSERT_TRUE(child.waitForStarted());
  lock.reset();
  // Were the descriptor inherited, the sleeping child would hold the lock now.
  EXPECT_NE(SingleInstanceGuard::tryLock(dir()), nullptr);
  child.kill();
  child.waitForFinished();
}

TEST_F(GuardTest, AHandOverIsTheTagAColonAndTheLinkWrittenWhole) {
  fs::create_directories(dir());
  EXPECT_TRUE(
      SingleInstanceGuard::handOver(dir(), QStringLiteral("1700000000123"),
                                    QStringLiteral("zorvane://transaction?wid=000000000001")));
  EXPECT_EQ(readText(dir() / "app.ipc"), "1700000000123:zorvane://transaction?wid=000000000001");
  EXPECT_EQ(modeOf(dir() / "app.ipc"), 0600u);
  // Shorter than the first hand-over, so a write over the old text without replacing it would
  // leave the tail of the earlier link behind.
  SingleInstanceGuard::handOver(dir(), QStringLiteral("2"),
                                QStringLiteral("type=cc;{\"a\":\"한\"}"));
  EXPECT_EQ(readText(dir() / "app.ipc"), "2:type=cc;{\"a\":\"한\"}");
  // No lock was taken here, so app.exc does not exist either and app.ipc must be the only entry.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir())) ++entries;
  EXPECT_EQ(entries, 1u);  // no temporary file left behind
}

// A link that is not one line is never written: the primary would read its
// last line as the link.
TEST_F(GuardTest, ALinkHoldingAControlCharacterIsNotHandedOver) {
  fs::create_directories(dir());
  // Gives the file a known content, so each refusal below can be shown to leave the earlier
  // hand-over untouched as well as return false.
  ASSERT_TRUE(SingleInstanceGuard::handOver(dir(), QStringLiteral("1"),
                                            QStringLiteral("zorvane://earlier")));
  for (const char* link : {"zorvane://transaction?wid=000000000001&t=ab&v=1\n"
                           "zorvane://transaction?wid=000000000001&t=cd&v=ffff",
                           "zorvane://transaction?wid=000000000001&t=ab\r", "type=cc;{\"a\":\t1}",
                           "zorvane://transaction?wid=000000000001&t=ab\x1b"}) {
    SCOPED_TRACE(link);
    EXPECT_FALSE(
        SingleInstanceGuard::handOver(dir(), QStringLiteral("2"), QString::fromLatin1(link)));
    EXPECT_EQ(readText(dir() / "app.ipc"), "1:zorvane://earlier");
  }
}

TEST_F(GuardTest, WhatThePrimaryTakesFromTheHandOverFile) {
  const QString own = QStringLiteral("999");
  const std::pair<const char*, std::optional<const char*>> cases[] = {
      {"", std::nullopt},
      {"123:zorvane://transaction?wid=1", "zorvane://transaction?wid=1"},
      {"999:zorvane://transaction?wid=1", std::nullopt},  // its own
      {"9990:zorvane://transaction?wid=1", "zorvane://transaction?wid=1"},
      {"99:zorvane://transaction?wid=1", "zorvane://transaction?wid=1"},
      {"zorvane://bare", "zorvane://bare"},
      {"123:type=cc", "type=cc"},
      {"123:https://wallet.test/share?wid=1", "https://wallet.test/share?wid=1"},
      {"123:https://other.test/", std::nullopt},
      {"123:", std::nullopt},
      {"123:456:zorvane://x", std::nullopt},
      // The writer writes one line without a line end; anything else is
      // refused whole, since no one of its lines is surely the link meant.
      {"1:zorvane://old\n2:zorvane://new", std::nullopt},
      {"1:zorvane://transaction?wid=000000000001&t=ab&v=1\n"
       "zorvane://transaction?wid=000000000001&t=cd&v=ffff",
       std::nullopt},
      {"1:zorvane://line\n", std::nullopt},
      {"1:zorvane://line\r\n", std::nullopt},
      {"1:zorvane://line\n\n", std::nullopt},
      {"1:zorvane://old\r2:zorvane://new", std::nullopt},
      {"1:zorvane://transaction?wid=000000000001&t=ab\tcd", std::nullopt},
      {"1:zorvane://transaction?wid=000000000001&t=ab\x1b[2J", std::nullopt},
  };
  for (const auto& [content, link] : cases) {
    const auto taken = SingleInstanceGuard::linkFromHandOver(QString::fromUtf8(content), own);
    EXPECT_EQ(taken.has_value(), link.has_value()) << content;
    // Both must hold a value before they are dereferenced; a mismatch has already been reported by
    // the line above.
    if (taken && link) {
      EXPECT_EQ(taken->toStdString(), *link) << content;
    }
  }
}

TEST_F(GuardTest, ThePrimaryHearsEachHandOverOnce) {
  auto lock = SingleInstanceGuard::tryLock(dir());
  ASSERT_NE(lock, nullptr);
  // Must be written before the watcher is built, because the watcher has to treat the content it
  // finds at its start as already seen.
  std::ofstream(dir() / "app.ipc") << "5:zorvane://before-start";
  HandOverWatcher watcher(dir(), QStringLiteral("42"));
  QSignalSpy received(&watcher, &HandOverWatcher::linkReceived);
  spin(250ms);
  EXPECT_EQ(received.count(), 0);  // what was there before is not a hand-over

  SingleInstanceGuard::handOver(dir(), QStringLiteral("7"), QStringLiteral("zorvane://one"));
  ASSERT_TRUE(waitUntil([&] { return received.count() == 1; }));
  EXPECT_EQ(received.at(0).at(0).toString(), QStringLiteral("zorvane://one"));

  SingleInstanceGuard::handOver(dir(), QStringLiteral("42"), QStringLiteral("zorvane://self"));
  SingleInstanceGuard::handOver(dir(), QStringLiteral("8"), QStringLiteral("nope.txt"));
  // Lets the event loop run before the next hand-over replaces the file. The three refused texts
  // are the watcher's own tag 42, a plain file name and a foreign web address.
  spin(50ms);
  SingleInstanceGuard::handOver(dir(), QStringLiteral("8"), QStringLiteral("https://other.test/"));
  spin(250ms);
  EXPECT_EQ(received.count(), 1);

  SingleInstanceGuard::handOver(dir(), QStringLiteral("9"), QStringLiteral("type=cc"));
  ASSERT_TRUE(waitUntil([&] { return received.count() == 2; }));
  EXPECT_EQ(received.at(1).at(0).toString(), QStringLiteral("type=cc"));

  // A watch on a file ends when that file is removed, so the watcher has to notice app.ipc coming
  // back and still report the next link.
  fs::remove(dir() / "app.ipc");
  spin(250ms);
  SingleInstanceGuard::handOver(dir(), QStringLiteral("10"), QStringLiteral("zorvane://again"));
  ASSERT_TRUE(waitUntil([&] { return received.count() == 3; }));
  EXPECT_EQ(received.at(2).at(0).toString(), QStringLiteral("zorvane://again"));
  // One write can raise several change notices; the extra wait would expose a second signal for
  // the same hand-over.
  spin(250ms);
  EXPECT_EQ(received.count(), 3);
}

}  // namespace
}  // namespace zw::frame
