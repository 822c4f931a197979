#include "wallet/keystore_io/export_file_writer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <thread>

#include "common/atomic_file_writer.h"
#include "common/log.h"

namespace zw::wallet {
namespace {

// Far more seconds than two clashing writers need; only a clock that stands
// still (or files named for the future) reach it.
constexpr int kMaxAttempts = 30;
constexpr std::size_t kTimeStampDigits = 14;

// Holds an exclusive lock on a folder while it lives. The kernel drops it
// when its holder dies, so a killed writer never blocks the next one.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder)
      : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) {
      throw FileWriteError("cannot open folder " + folder.string() + ": " + std::strerror(errno));
    }
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd_);
      throw FileWriteError("cannot lock folder " + folder.string() + ": " + std::strerror(error));
    }
  }
  ~FolderLock() { ::close(fd_); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

}  // namespace

ExportFileWriter::Clock ExportFileWriter::Clock::system() {
  return Clock{[] { return std::chrono::system_clock::now(); },
               [](TimePoint until) { std::this_thread::sleep_until(until); }};
}

ExportFileWriter::ExportFileWriter(std::filesystem::path folder, Clock clock)
    : folder_(std::move(folder)), clock_(std::move(clock)) {}

std::string ExportFileWriter::timeStamp(TimePoint time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  if (::localtime_r(&seconds, &local) == nullptr) {
    throw FileWriteError("cannot read the local time");
  }
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  return text;
}

std::string ExportFileWriter::fileName(std::string_view prefix, TimePoint time) {
  return std::string(prefix) + timeStamp(time) + std::string(kExtension);
}

void ExportFileWriter::ensureFolder() const {
  std::error_code error;
  if (std::filesystem::is_directory(folder_, error)) return;
  logPrint(LogChannel::ZorKey, "create work directory : " + folder_.string());
  // The folder holds keystores: only the user may list it. Missing parents
  // are created too, so a home without a documents folder still exports.
  std::filesystem::path path;
  for (const auto& part : folder_) {
    path /= part;
    if (std::filesystem::is_directory(path, error)) continue;
    if (::mkdir(path.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
      throw FileWriteError("cannot create folder " + path.string() + ": " +
                           std::strerror(errno));
    }
  }
  if (!std::filesystem::is_directory(folder_, error)) {
    throw FileWriteError("not a folder: " + folder_.string());
  }
}

bool ExportFileWriter::isFileName(std::string_view name) {
  std::string_view rest = name;
  if (rest.starts_with(kExportPrefix)) {
    rest.remove_prefix(kExportPrefix.size());
  } else if (rest.starts_with(kBackupPrefix)) {
    rest.remove_prefix(kBackupPrefix.size());
  } else {
    return false;
  }
  if (rest.size() != kTimeStampDigits + kExtension.size() || !rest.ends_with(kExtension)) {
    return false;
  }
  return std::all_of(rest.begin(), rest.begin() + kTimeStampDigits,
                     [](char c) { return c >= '0' && c <= '9'; });
}

void ExportFileWriter::removeStaleTemporaries() const {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
    const std::string name = entry.path().filename().string();
    const std::optional<std::string> target = AtomicFileWriter::targetOfTemporary(name);
    if (!target || !isFileName(*target)) continue;
    // Only plain files: a link or a folder under such a name is none of ours.
    if (entry.symlink_status(error).type() != std::filesystem::file_type::regular) continue;
    if (::unlink(entry.path().c_str()) == 0) {
      logPrint(LogChannel::ZorKey, "removed unfinished file : " + entry.path().string());
    }
  }
}

std::filesystem::path ExportFileWriter::write(std::string_view prefix,
                                              std::string_view text) const {
  ensureFolder();
  const FolderLock lock(folder_);
  removeStaleTemporaries();
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    const TimePoint now = clock_.now();
    const std::filesystem::path target = folder_ / fileName(prefix, now);
    try {
      AtomicFileWriter::write(target, text, AtomicFileWriter::Existing::Keep);
      return target;
    } catch (const FileExistsError&) {
      const auto second = std::chrono::floor<std::chrono::seconds>(now);
      clock_.sleepUntil(second + std::chrono::seconds(1));
    }
  }
  throw FileWriteError("no free file name in " + folder_.string());
}

}  // namespace zw::wallet
