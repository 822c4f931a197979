/*
 * Detects file changes by comparing stat snapshots: the constructor takes the first, and each
 * timer tick or direct poll() call takes another and emits at most one event. What happens between
 * two looks is merged, so a file removed and recreated in that time reports Modified.
 */
#include "frame/defines/file_watcher.h"

namespace zw::frame {

bool FileWatcher::Look::operator==(const Look& other) const {
  if (exists != other.exists) return false;
  // Two absent looks are equal whatever their other fields hold.
  if (!exists) return true;
  return device == other.device && inode == other.inode && size == other.size &&
         modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
         statusChanged.tv_sec == other.statusChanged.tv_sec &&
         statusChanged.tv_nsec == other.statusChanged.tv_nsec;
}

FileWatcher::FileWatcher(std::filesystem::path path, std::chrono::milliseconds interval,
                         QObject* parent)
    : QObject(parent), path_(std::move(path)), last_(look()) {
  connect(&timer_, &QTimer::timeout, this, &FileWatcher::poll);
  timer_.start(interval);
}

FileWatcher::Look FileWatcher::look() const {
  struct stat st {};
  Look now;
  // Any stat failure counts as absent.
  if (::stat(path_.c_str(), &st) != 0) return now;
  now.exists = true;
  now.device = st.st_dev;
  now.inode = st.st_ino;
  now.size = st.st_size;
  now.modified = st.st_mtim;
  now.statusChanged = st.st_ctim;
  return now;
}

void FileWatcher::poll() {
  const Look now = look();
  if (now == last_) return;
  const bool existed = last_.exists;
  // Stored before emitting, so a slot that calls poll() again doesn't get the same change twice.
  last_ = now;
  if (!existed) {
    emit changed(Event::Created);
  } else if (!now.exists) {
    emit changed(Event::Removed);
  } else {
    emit changed(Event::Modified);
  }
}

}  // namespace zw::frame
