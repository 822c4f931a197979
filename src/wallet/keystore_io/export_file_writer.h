#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace zw::wallet {

// Writes export and backup files into one folder under names of the form
// <prefix>yyyyMMddHHmmss.zorkey (local time). A name is never reused: when
// the file of this second exists, the writer waits for the next second, so
// two exports within one second give two files and both keep the form.
class ExportFileWriter {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  // The time source behind the names; tests pass a fake one.
  struct Clock {
    std::function<TimePoint()> now;
    std::function<void(TimePoint)> sleepUntil;
    static Clock system();
  };

  static constexpr std::string_view kExportPrefix = "export_";
  static constexpr std::string_view kBackupPrefix = "backup_";
  static constexpr std::string_view kExtension = ".zorkey";

  explicit ExportFileWriter(std::filesystem::path folder, Clock clock = Clock::system());

  // Creates the folder (mode 0700) when missing, then writes text
  // atomically with mode 0600. Returns the written file's path.
  // FileWriteError on failure.
  //
  // Writers of one folder (threads or processes) take turns on a lock of the
  // folder. Whoever holds it first removes the temporary files that writers
  // killed before their rename left behind (only those named for a file of
  // this form), so a folder never keeps a torn or hidden copy of a keystore.
  std::filesystem::path write(std::string_view prefix, std::string_view text) const;

  const std::filesystem::path& folder() const { return folder_; }

  // "yyyyMMddHHmmss" in local time.
  static std::string timeStamp(TimePoint time);
  static std::string fileName(std::string_view prefix, TimePoint time);
  // Whether a file name has the form of this writer's files: an export or
  // backup prefix, fourteen digits and the extension.
  static bool isFileName(std::string_view name);

 private:
  void ensureFolder() const;
  void removeStaleTemporaries() const;

  std::filesystem::path folder_;
  Clock clock_;
};

}  // namespace zw::wallet
