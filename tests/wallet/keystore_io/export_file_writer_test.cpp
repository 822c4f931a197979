/*
 * Checks how ExportFileWriter names, writes and cleans up files in its folder. Names carry the
 * local time to the second, so the tests fix the time zone and replace the clock, and can then
 * expect exact names and exact sleeps. A write also creates the folder, removes temporaries left
 * by dead writers and takes its turn with other writers through a lock on the folder.
 */
#include "wallet/keystore_io/export_file_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include "common/atomic_file_writer.h"
#include "temp_dir.h"

namespace zw::wallet {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using namespace std::chrono;
using TimePoint = ExportFileWriter::TimePoint;

// 2024-01-31 23:59:59 UTC
constexpr int64_t kLastSecondOfJanuary = 1706745599;

// Sets TZ for a scope and puts the old state back at its end. The environment belongs to the whole
// process, so a zone left behind would change the names expected by later tests.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    const char* old = std::getenv("TZ");
    // Copied at once: the pointer from getenv may no longer be valid after setenv.
    if (old) old_ = old;
    hadOld_ = old != nullptr;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ScopedTimeZone() {
    // A variable that was unset has to be removed again, since an empty TZ is not the same as
    // none.
    if (hadOld_) {
      ::setenv("TZ", old_.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  std::string old_;
  bool hadOld_ = false;
};

// A clock that stands still until the writer sleeps, and records the sleeps.
struct SteppingClock {
  TimePoint now;
  std::vector<TimePoint> sleeps;
  // Both functions capture this, so the SteppingClock must stay in place and outlive the writer
  // that uses them; the tests declare it before the writer.
  ExportFileWriter::Clock clock() {
    return {[this] { return now; },
            [this](TimePoint until) {
              // Jumping straight to the requested time makes the wait instant, and the recorded
              // value shows what the writer asked for.
              sleeps.push_back(until);
              now = until;
            }};
  }
};

TEST(ExportFileWriterTest, NamesCarryTheLocalTime) {
  const TimePoint time = TimePoint(seconds(kLastSecondOfJanuary));
  {
    ScopedTimeZone utc("UTC0");
    EXPECT_EQ(ExportFileWriter::fileName("export_", time), "export_20240131235959.zorkey");
  }
  {
    // In the POSIX form the sign counts westward, so KST-9 is nine hours ahead of UTC: 23:59:59 on
    // 31 January becomes 08:59:59 on 1 February.
    ScopedTimeZone seoul("KST-9");
    EXPECT_EQ(ExportFileWriter::fileName("backup_", time), "backup_20240201085959.zorkey");
  }
}

TEST(ExportFileWriterTest, SecondFileWithinOneSecondWaitsForTheNext) {
  ScopedTimeZone utc("UTC0");
  testing::TempDir dir;
  // Starting a quarter of a second in shows that the writer aims at the next full second instead
  // of sleeping a whole one.
  SteppingClock fake{TimePoint(seconds(kLastSecondOfJanuary)) + milliseconds(250), {}};
  ExportFileWriter writer(dir.path() / "Kesto Exports", fake.clock());

  const fs::path first = writer.write(ExportFileWriter::kExportPrefix, "one");
  const fs::path second = writer.write(ExportFileWriter::kExportPrefix, "two");
  // The fake clock now stands at midnight, the second that the second export has already used
  // under its own prefix.
  const fs::path backup = writer.write(ExportFileWriter::kBackupPrefix, "three");

  EXPECT_EQ(first.filename(), "export_20240131235959.zorkey");
  EXPECT_EQ(second.filename(), "export_20240201000000.zorkey");
  EXPECT_EQ(readFile(first), "one");
  EXPECT_EQ(readFile(second), "two");
  // The writer slept to the start of the next second, once.
  ASSERT_EQ(fake.sleeps.size(), 1u);
  EXPECT_EQ(fake.sleeps[0], TimePoint(seconds(kLastSecondOfJanuary + 1)));
  // Another prefix is another name: no wait.
  EXPECT_EQ(backup.filename(), "backup_20240201000000.zorkey");
  EXPECT_EQ(readFile(backup), "three");
}

TEST(ExportFileWriterTest, CreatesTheFolderForTheOwnerOnly) {
  ScopedTimeZone utc("UTC0");
  testing::TempDir dir;
  SteppingClock fake{TimePoint(seconds(kLastSecondOfJanuary)), {}};
  const fs::path folder = dir.path() / "Documents" / "Kesto Exports";
  ExportFileWriter writer(folder, fake.clock());
  // Neither Documents nor the folder inside it exists yet; the write creates both.
  const fs::path file = writer.write("backup_", "[]");
  EXPECT_EQ(file, folder / "backup_20240131235959.zorkey");
  struct stat info {};
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(ExportFileWriterTest, ClockThatNeverMovesGivesUpWithAnError) {
  ScopedTimeZone utc("UTC0");
  testing::TempDir dir;
  const TimePoint frozen = TimePoint(seconds(kLastSecondOfJanuary));
  int sleeps = 0;
  // Reading the time gives the same second and sleeping changes nothing, so the name stays taken;
  // the writer has to stop after a limited number of tries instead of looping.
  ExportFileWriter writer(dir.path(), {[&] { return frozen; }, [&](TimePoint) { ++sleeps; }});
  writer.write("export_", "a");
  EXPECT_THROW(writer.write("export_", "b"), FileWriteError);
  EXPECT_GT(sleeps, 0);
  // Giving up must not overwrite the file that holds the name.
  EXPECT_EQ(readFile(dir.path() / "export_20240131235959.zorkey"), "a");
}

TEST(ExportFileWriterTest, TemporariesOfKilledWritersGoAtTheNextWriteAndNothingElse) {
  ScopedTimeZone utc("UTC0");
  testing::TempDir dir;
  const fs::path folder = dir.path() / "Kesto Exports";
  fs::create_directories(folder);
  const auto put = [&](const std::string& name) { std::ofstream(folder / name) << "{\"torn"; };
  struct Case {
    std::string name;
    bool removed;
  };
  // The form to be removed is a dot, export_ or backup_, 14 digits, .zorkey, another dot and six
  // letters or digits. The names to be kept miss it, for example with 13 digits, a letter among
  // the digits, five or seven characters at the end, or no leading dot.
  const Case cases[] = {
      {".export_20240131235958.zorkey.Ab12Cd", true},
      {".backup_20240101000000.zorkey.zzzzzz", true},
      {".export_20240131235959.zorkey.000000", true},
      // not ours: other files, other forms, a finished file
      {"export_20240131235958.zorkey", false},
      {".preferences.json.Ab12Cd", false},
      {".export_2024013123595.zorkey.Ab12Cd", false},
      {".export_2024013123595x.zorkey.Ab12Cd", false},
      {".import_20240131235958.zorkey.Ab12Cd", false},
      {".export_20240131235958.zorkey.Ab12C", false},
      {".export_20240131235958.zorkey.Ab12C!", false},
      {".export_20240131235958.zorkey.Ab12Cde", false},
      {"export_20240131235958.zorkey.Ab12Cd", false},
      {".export_20240131235958.zorkey", false},
  };
  for (const auto& c : cases) put(c.name);
  // A folder and a link under a temporary's name are left alone, as is what
  // the link points at.
  fs::create_directory(folder / ".export_20240131235957.zorkey.Dir123");
  put("elsewhere");
  fs::create_symlink(folder / "elsewhere", folder / ".export_20240131235956.zorkey.Lnk123");

  SteppingClock fake{TimePoint(seconds(kLastSecondOfJanuary)), {}};
  ExportFileWriter writer(folder, fake.clock());
  // The cleaning is part of write: constructing the writer is not expected to remove anything.
  const fs::path written = writer.write(ExportFileWriter::kExportPrefix, "[]");

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fs::exists(folder / c.name), !c.removed);
  }
  EXPECT_TRUE(fs::is_directory(folder / ".export_20240131235957.zorkey.Dir123"));
  // Looks at the link itself, without following it.
  EXPECT_TRUE(fs::is_symlink(folder / ".export_20240131235956.zorkey.Lnk123"));
  EXPECT_EQ(readFile(folder / "elsewhere"), "{\"torn");
  EXPECT_EQ(readFile(written), "[]");
}

TEST(ExportFileWriterTest, WritersOfOneFolderTakeTurns) {
  ScopedTimeZone utc("UTC0");
  testing::TempDir dir;
  const fs::path folder = dir.path() / "Kesto Exports";
  fs::create_directories(folder);
  // Another writer (here: the test) holds the folder: a write waits for it,
  // so the other writer's temporary is never taken for a stale one.
  const int held = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  // A flock lock belongs to the opened descriptor, so it also holds off a writer in this same
  // process that opens the folder for itself. Closing the descriptor below releases it.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  std::ofstream(folder / ".export_20240131235958.zorkey.Live01") << "being written";

  // Atomic because the test reads it while the other thread may be setting it.
  std::atomic<bool> done{false};
  std::thread writing([&] {
    // A clock that stands still is enough here: no backup of that second exists, so the first name
    // tried is free.
    ExportFileWriter writer(
        folder, ExportFileWriter::Clock{[] { return TimePoint(seconds(kLastSecondOfJanuary)); },
                                        [](TimePoint) {}});
    writer.write(ExportFileWriter::kBackupPrefix, "[]");
    done = true;
  });
  // Gives the thread time to reach the lock; a writer that ignored it would be expected to finish
  // well within this time.
  std::this_thread::sleep_for(milliseconds(200));
  EXPECT_FALSE(done);
  EXPECT_TRUE(fs::exists(folder / ".export_20240131235958.zorkey.Live01"));
  ::close(held);
  // Joined before the file is looked for, so the write has surely ended.
  writing.join();
  EXPECT_TRUE(done);
  EXPECT_TRUE(fs::exists(folder / "backup_20240131235959.zorkey"));
}

TEST(ExportFileWriterTest, FileNamesOfTheWriterAndTheirTemporaries) {
  struct Case {
    std::string name;
    bool own;
  };
  const Case cases[] = {
      {"export_20240131235959.zorkey", true},
      {"backup_00000000000000.zorkey", true},
      {"export_2024013123595.zorkey", false},
      {"export_202401312359590.zorkey", false},
      {"export_2024013123595a.zorkey", false},
      {"export_20240131235959.zorke", false},
      {"export_20240131235959.zorkey ", false},
      {"Export_20240131235959.zorkey", false},
      {"export_", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole name must match, including its capitals and its end. The 14 characters need only
    // be digits, not a real date: all zeros pass.
    EXPECT_EQ(ExportFileWriter::isFileName(c.name), c.own);
    // The writer's temporary for any non-empty name leads back to the name.
    const std::optional<std::string> target =
        AtomicFileWriter::targetOfTemporary("." + c.name + ".aZ09xY");
    if (c.name.empty()) {
      EXPECT_EQ(target, std::nullopt);
    } else {
      // targetOfTemporary looks at the leading dot and the ending alone and also accepts names the
      // writer never gives, so isFileName has to judge the result before a temporary counts as the
      // writer's own.
      EXPECT_EQ(target, c.name);
    }
  }
}

TEST(ExportFileWriterTest, FolderThatIsAFileFails) {
  testing::TempDir dir;
  std::ofstream(dir.path() / "blocked") << "x";
  // The constructor does not touch the disk in a way that fails; the error is expected from write,
  // which cannot make a folder below a regular file.
  ExportFileWriter writer(dir.path() / "blocked" / "Kesto Exports");
  EXPECT_THROW(writer.write("export_", "a"), FileWriteError);
}

}  // namespace
}  // namespace zw::wallet
