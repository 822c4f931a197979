/*
 * Settles which process using a folder is the primary and carries links from later ones to it.
 * tryLock prepares the folder and its files, then takes a non-blocking flock whose descriptor the
 * returned InstanceLock owns. A process left without the lock can call handOver to replace the
 * hand-over file. The primary's HandOverWatcher reads that file on a change and passes new content
 * through linkFromHandOver before it emits linkReceived.
 */
#include "frame/defines/single_instance_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/atomic_file_writer.h"
#include "common/log.h"
#include "common/log_redaction.h"
#include "frame/defines/find_scheme.h"
#include "network/config/atomic_file.h"

namespace zw::frame {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::string describe(const fs::path& path, const char* what, int error) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

// Tries mkdir first and asks why only when it fails. An existing directory, or a symbolic link to
// one, is accepted with its mode unchanged; missing parents are created and mkdir is tried once
// more. The error reported is that of the first attempt.
void ensureFolder(const fs::path& dir) {
  if (::mkdir(dir.c_str(), 0700) == 0) return;
  const int error = errno;
  struct stat st {};
  if (error == EEXIST && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
  if (error == ENOENT) {
    std::error_code ec;
    fs::create_directories(dir.parent_path(), ec);
    if (!ec && ::mkdir(dir.c_str(), 0700) == 0) return;
  }
  throw GuardError(dir, describe(dir, "cannot create the folder", error));
}

// Opened without O_TRUNC, so a line that another process wrote since the caller's check survives.
// O_NOFOLLOW makes a symbolic link at this path an error.
void ensureFile(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) throw GuardError(path.parent_path(), describe(path, "cannot create", errno));
  ::close(fd);
}

qsizetype leadingDigits(const QString& text) {
  qsizetype n = 0;
  while (n < text.size() && text[n] >= u'0' && text[n] <= u'9') ++n;
  return n;
}

}  // namespace

// flock belongs to the open file, so closing its only descriptor releases the lock for the next
// process.
InstanceLock::~InstanceLock() { ::close(fd_); }

std::unique_ptr<InstanceLock> SingleInstanceGuard::tryLock(const fs::path& dir) {
  ensureFolder(dir);
  const fs::path handOverFile = dir / kHandOverFileName;
  if (!fs::exists(handOverFile)) {
    logPrint(LogChannel::Main, "[FileWatcher] create ipc");
    ensureFile(handOverFile);
  }
  const fs::path lockFile = dir / kLockFileName;
  if (!fs::exists(fs::symlink_status(lockFile)))
    logPrint(LogChannel::Main, "[FileWatcher] create exclusive");
  // Opening for writing empties the file; its content plays no part.
  const int fd =
      ::open(lockFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) throw GuardError(dir, describe(lockFile, "cannot open the lock file", errno));
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return std::make_unique<InstanceLock>(fd);
    // Saved at once, because close may overwrite errno before it is examined.
    const int error = errno;
    if (error == EINTR) continue;
    ::close(fd);
    if (error == EWOULDBLOCK) return nullptr;
    throw GuardError(dir, describe(lockFile, "cannot lock", error));
  }
}

bool SingleInstanceGuard::handOver(const fs::path& dir, const QString& tag, const QString& link) {
  const QString line = tag + QLatin1Char(':') + link;
  if (hasControlCharacter(line)) {
    logCaughtFailure(LogChannel::Main,
                     "[FileWatcher] not handed over, a control character in : ", line.toStdString(),
                     LogWhen::Always);
    return false;
  }
  const QByteArray bytes = line.toUtf8();
  AtomicFileWriter::write(dir / kHandOverFileName, std::string_view(bytes.data(), bytes.size()));
  return true;
}

std::optional<QString> SingleInstanceGuard::linkFromHandOver(const QString& content,
                                                             const QString& ownTag) {
  if (content.isEmpty()) return std::nullopt;
  if (hasControlCharacter(content)) {
    logCaughtFailure(LogChannel::Main,
                     "[FileWatcher] refused, a control character in : ", content.toStdString(),
                     LogWhen::Always);
    return std::nullopt;
  }
  const qsizetype digits = leadingDigits(content);
  // The digit counts must match as well as the prefix: with the own tag "171", content starting
  // "1712:" has four leading digits and so counts as another process's.
  if (!ownTag.isEmpty() && digits == ownTag.size() && content.startsWith(ownTag)) {
    logPrint(LogChannel::Main, "[FileWatcher] self call");
    return std::nullopt;
  }
  logPrint(LogChannel::Main,
           "[FileWatcher] receive scheme : [" + redactForLog(content.toStdString()) + "]");
  // "1712:abc" is cut to "abc", while content without digits followed by a colon, such as "1712"
  // alone, goes to findScheme whole.
  const bool tagged = digits > 0 && digits < content.size() && content[digits] == u':';
  return findScheme({tagged ? content.mid(digits + 1) : content});
}

HandOverWatcher::HandOverWatcher(const fs::path& dir, QString ownTag, QObject* parent)
    : QObject(parent),
      watcher_(dir / SingleInstanceGuard::kHandOverFileName, 100ms),
      ownTag_(std::move(ownTag)) {
  logPrint(LogChannel::Main, "watchFile.path : " + watcher_.path().string());
  connect(&watcher_, &FileWatcher::changed, this, &HandOverWatcher::onChanged);
}

void HandOverWatcher::onChanged(FileWatcher::Event event) {
  // lastContent_ outlives a removal, so a file that returns with the same line is not reported
  // again.
  if (event == FileWatcher::Event::Removed) return;
  if (event == FileWatcher::Event::Created) logPrint(LogChannel::Main, "[FileWatcher] create ipc");
  std::string bytes;
  try {
    if (!config::readWholeFile(watcher_.path(), bytes)) return;
  } catch (const std::exception&) {
    // Qt does not support exceptions leaving a slot, so the failure ends here. lastContent_ stays
    // as it was, and the next change reads the file afresh.
    logCaughtFailure(LogChannel::Main, "");
    return;
  }
  const QString content = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  // Each write replaces the whole file, and one write can be seen by more
  // than one look: a line is handled once.
  if (content == lastContent_) return;
  // Stored before the line is judged, so refused content is not judged and logged again either.
  // The same link under another tag still counts as new: "1712:abc" and then "1893:abc" are both
  // handled.
  lastContent_ = content;
  if (auto link = SingleInstanceGuard::linkFromHandOver(content, ownTag_)) emit linkReceived(*link);
}

}  // namespace zw::frame
