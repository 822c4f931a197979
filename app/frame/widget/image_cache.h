#pragma once

#include <qcoro/qcorotask.h>

#include <QCache>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <variant>
#include <vector>

#include "frame/widget/completion.h"

namespace zw::frame {

// An image that could not be had: an address refused, a fetch that failed
// or answered another status than 200, or data that is not an image.
class ImageCacheError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Images from the network (coin icons), kept in memory and on disk, each
// bounded in size: the least recently used go first. Only https addresses
// are fetched (certificates verified, as every request of the program), and
// plain http only from the loopback host, where the local test network
// serves. A reply larger than maxImageBytes, or an image with a side longer
// than maxSide, is refused. Fetching, decoding and the disk run on a worker;
// loads of one address at the same time share one fetch. GUI thread.
class ImageCache : public QObject {
  Q_OBJECT

 public:
  struct Limits {
    Limits() = default;
    qint64 diskBytes = 32 * 1024 * 1024;
    qint64 memoryBytes = 8 * 1024 * 1024;
    qint64 maxImageBytes = 2 * 1024 * 1024;
    int maxSide = 2048;
  };

  static ImageCache& instance();

  // The folder of the disk cache: "image_cache" in the application-support
  // folder unless set (an empty path restores that).
  void setFolder(std::filesystem::path folder);
  std::filesystem::path folder() const;
  void setLimits(Limits limits);
  const Limits& limits() const { return limits_; }

  static bool isAllowed(const QUrl& url);

  // The image at `url`. Throws ImageCacheError.
  QCoro::Task<QImage> load(QUrl url);

  // Bytes the disk cache holds now.
  qint64 diskUsage() const;
  void clearMemory() { memory_.clear(); }

 private:
  using Outcome = std::variant<QImage, QString>;
  ImageCache();
  QCoro::Task<QImage> fetch(QString key, QUrl url);

  std::filesystem::path folder_;
  Limits limits_;
  QCache<QString, QImage> memory_;
  std::map<QString, std::vector<std::shared_ptr<Completion<Outcome>>>> waiting_;
};

}  // namespace zw::frame
