// An export killed with SIGKILL at random points, again and again, then run
// to its end: the export folder holds only complete export and backup files,
// and none of the temporaries the killed writers left behind.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "common/atomic_file_writer.h"
#include "keystore/keystores.h"
#include "wallet/keystore_io/export_file_writer.h"
#include "wallet_test_support.h"

namespace zw::wallet {
namespace {

using testing::kPassword;

namespace fs = std::filesystem;
using testing::readFile;
using namespace std::chrono_literals;

constexpr int kKeystores = 3;
constexpr int kBackupCopies = 40;  // as the child writes them
constexpr int kMinKills = 24;
constexpr int kMaxKills = 400;
// Kills that left a temporary behind before the test stops killing.
constexpr int kWantedLeftovers = 4;

bool isOwnTemporary(const fs::path& path) {
  const auto target = AtomicFileWriter::targetOfTemporary(path.filename().string());
  return target && ExportFileWriter::isFileName(*target);
}

std::set<std::string> temporariesIn(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (isOwnTemporary(entry.path())) names.insert(entry.path().filename().string());
  }
  return names;
}

bool hasTemporaryBesides(const fs::path& folder, const std::set<std::string>& old) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (isOwnTemporary(entry.path()) && old.count(entry.path().filename().string()) == 0) {
      return true;
    }
  }
  return false;
}

// The export child, started with its standard output on a pipe.
class Child {
 public:
  Child(const fs::path& keystores, const fs::path& folder, int64_t firstSecond, bool once) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
      ::dup2(fds[1], STDOUT_FILENO);
      ::close(fds[0]);
      ::close(fds[1]);
      const std::string first = std::to_string(firstSecond);
      if (once) {
        ::execl(ZW_EXPORT_KILL_CHILD, ZW_EXPORT_KILL_CHILD, keystores.c_str(), folder.c_str(),
                first.c_str(), "once", static_cast<char*>(nullptr));
      } else {
        ::execl(ZW_EXPORT_KILL_CHILD, ZW_EXPORT_KILL_CHILD, keystores.c_str(), folder.c_str(),
                first.c_str(), static_cast<char*>(nullptr));
      }
      ::_exit(127);
    }
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~Child() {
    if (pid_ > 0) kill();
    ::close(out_);
  }

  // Waits for the byte the child writes before its first export.
  bool ready() {
    pollfd p{out_, POLLIN, 0};
    char byte = 0;
    return ::poll(&p, 1, 30000) == 1 && ::read(out_, &byte, 1) == 1;
  }
  void kill() {
    ::kill(pid_, SIGKILL);
    wait();
  }
  int wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

class ExportKillTest : public testing::WalletTest {};

TEST_F(ExportKillTest, KilledExportsLeaveOnlyCompleteFilesOnceTheFolderIsWrittenAgain) {
  std::set<std::string> pubHashes;
  Json list = Json::array();
  for (int k = 1; k <= kKeystores; ++k) {
    const auto keystore = testing::makeKeystore(testing::testPrivateKey(k), kPassword);
    pubHashes.insert(keystore.pubHash);
    list.push_back(keystore.toJson());
  }
  const fs::path keystores = root() / "keystores.json";
  std::ofstream(keystores) << list.dump();
  const fs::path folder = root() / "Kesto Exports";

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int kills = 0;
  int leftovers = 0;  // kills after which a temporary was left
  int64_t firstSecond = 1700000000;
  while (kills < kMinKills || (leftovers < kWantedLeftovers && kills < kMaxKills)) {
    const std::set<std::string> before = temporariesIn(folder);
    Child child(keystores, folder, firstSecond, /*once=*/false);
    firstSecond += 100000;
    ASSERT_TRUE(child.ready());
    if (kills % 2 == 0) {
      // anywhere: in the key derivation, the JSON, the write, the rename
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    } else {
      // once this writer has its temporary file, a little later
      const auto until = std::chrono::steady_clock::now() + 5s;
      while (!hasTemporaryBesides(folder, before) && std::chrono::steady_clock::now() < until) {
      }
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 300));
    }
    child.kill();
    ++kills;
    if (hasTemporaryBesides(folder, before)) ++leftovers;
  }
  // Without a kill inside a write the test would prove nothing.
  ASSERT_GE(leftovers, 1) << "no kill landed inside a write in " << kills << " tries";

  Child last(keystores, folder, firstSecond, /*once=*/true);
  ASSERT_TRUE(last.ready());
  const int status = last.wait();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  int exports = 0;
  int backups = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    EXPECT_FALSE(isOwnTemporary(entry.path()));
    ASSERT_TRUE(ExportFileWriter::isFileName(name));
    struct stat info {};
    ASSERT_EQ(::lstat(entry.path().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Complete: the whole array, every keystore one of ours.
    const keystore::Keystores read = keystore::Keystores::fromJsonString(readFile(entry.path()));
    const bool backup = name.starts_with(ExportFileWriter::kBackupPrefix);
    EXPECT_EQ(read.length(), static_cast<size_t>(backup ? kKeystores * kBackupCopies : kKeystores));
    for (const auto& keystore : read) EXPECT_EQ(pubHashes.count(keystore.pubHash), 1u);
    ++(backup ? backups : exports);
  }
  // At least the last run's pair.
  EXPECT_GE(exports, 1);
  EXPECT_GE(backups, 1);
}

}  // namespace
}  // namespace zw::wallet
