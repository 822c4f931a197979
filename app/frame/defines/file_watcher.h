#pragma once

#include <sys/stat.h>

#include <QObject>
#include <QTimer>
#include <chrono>
#include <filesystem>

namespace zw::frame {

// Watches one file by looking at it every `interval`: its creation, each
// change of its content or identity (a write, or a file renamed over it),
// and its removal. The first look is taken when the watcher is made, so a
// file as it already is reports nothing. Lives on the thread that made it.
class FileWatcher : public QObject {
  Q_OBJECT

 public:
  enum class Event { Created, Modified, Removed };
  Q_ENUM(Event)

  FileWatcher(std::filesystem::path path, std::chrono::milliseconds interval,
              QObject* parent = nullptr);

  const std::filesystem::path& path() const { return path_; }

  // Looks at the file now; what changed is reported at once.
  void poll();

 signals:
  void changed(zw::frame::FileWatcher::Event event);

 private:
  struct Look {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec statusChanged{};
    bool operator==(const Look& other) const;
  };
  Look look() const;

  std::filesystem::path path_;
  QTimer timer_;
  Look last_;
};

}  // namespace zw::frame
