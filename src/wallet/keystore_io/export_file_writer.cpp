#include "wallet/keystore_io/export_file_writer.h"

#include <sys/stat.h>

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

std::filesystem::path ExportFileWriter::write(std::string_view prefix,
                                              std::string_view text) const {
  ensureFolder();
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
