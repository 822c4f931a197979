#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "common/private_folder.h"
#include "frame/defines/file_watcher.h"

namespace zw::frame {

// The lock could not be tried at all (the file cannot be opened, the lock
// call failed for another reason than another holder). Its message says
// which file and why. To the person the data folder cannot be used (it is
// read-only, say): a folder error naming it, so the start's failure says
// which folder, as it does for the folder checks.
class GuardError : public PrivateFolderError {
 public:
  GuardError(std::filesystem::path folder, const std::string& message)
      : PrivateFolderError(Kind::Unusable, std::move(folder), message) {}
};

// The exclusive lock on "app.exc" that makes a process the primary
// instance. Held while this object lives; the start-up keeps it for the
// whole run. The file descriptor is not passed to programs the wallet starts
// (a browser must not keep the lock alive).
class InstanceLock {
 public:
  explicit InstanceLock(int fd) : fd_(fd) {}
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

 private:
  int fd_;
};

// One running instance per user on a desktop: the first process holds the
// lock; a later one hands its deep link over through "app.ipc" and leaves.
class SingleInstanceGuard {
 public:
  static constexpr const char* kLockFileName = "app.exc";
  static constexpr const char* kHandOverFileName = "app.ipc";

  // Creates `dir` (mode 0700) and an empty "app.ipc" when missing, then opens
  // "app.exc" and tries its lock without waiting. The lock when this process
  // is the primary; nothing when another process holds it. Any other failure
  // is a GuardError.
  static std::unique_ptr<InstanceLock> tryLock(const std::filesystem::path& dir);

  // Writes "tag:link" as the whole content of "app.ipc": a temporary file
  // renamed over it, so the primary never reads half a line. A link holding
  // a control character is not one line: it is refused (logged, redacted)
  // and nothing is written; false then.
  static bool handOver(const std::filesystem::path& dir, const QString& tag, const QString& link);

  // The link a primary takes from the content of "app.ipc": its one line,
  // unless it is empty or was written by the primary itself (its tag); the
  // leading "digits:" tag removed; then only if findScheme accepts it.
  // Content of more than one line, or holding any other control character
  // (a final line end included), is refused whole: no writer of the file
  // writes it, and no one of its lines can be told to be the link meant.
  static std::optional<QString> linkFromHandOver(const QString& content, const QString& ownTag);
};

// In the primary: looks at "app.ipc" every 100 ms and reports each link a
// later instance hands over (once per write).
class HandOverWatcher : public QObject {
  Q_OBJECT

 public:
  HandOverWatcher(const std::filesystem::path& dir, QString ownTag, QObject* parent = nullptr);

  const std::filesystem::path& path() const { return watcher_.path(); }

 signals:
  void linkReceived(const QString& link);

 private:
  void onChanged(FileWatcher::Event event);

  FileWatcher watcher_;
  QString ownTag_;
  QString lastContent_;
};

}  // namespace zw::frame
