/*
 * Serves network images from memory, then from disk, then from the network. load() runs on the GUI
 * thread and decides between a held image, joining a fetch already under way and starting one;
 * fetch() sends the disk and network work to a worker and settles everyone waiting when it
 * returns. One hash of the address serves as memory key, waiting-list key and file name. The
 * memory cache and waiting list are used without a lock and so belong to the GUI thread, while the
 * folder is shared with workers under diskMutex().
 */
#include "frame/widget/image_cache.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QSaveFile>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

#include "bridge/tasks.h"
#include "common/loopback_http.h"
#include "database/app_support_dir.h"
#include "frame/defines/image_header.h"
#include "services/download_service.h"

namespace zw::frame {
namespace {

namespace fs = std::filesystem;
using bridge::Lane;
using bridge::Tasks;

std::mutex& diskMutex() {
  static std::mutex mutex;
  return mutex;
}

// The hash gives 64 hex digits, a valid file name whatever characters or length the address has.
QString keyOf(const QUrl& url) {
  return QString::fromLatin1(
      QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha256).toHex());
}

QImage decode(const QByteArray& data, int maxSide) {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  // A GIF's whole screen, not only its first frame: 35 bytes asked for an
  // image of 60000 x 500 (114 MB). The image read is checked too.
  const QSize size = announcedSize(reader, data);
  // The announced size is checked before read() so that a small file cannot make the reader
  // allocate a huge image. A null image stands for every failure here.
  if (!size.isValid() || size.width() > maxSide || size.height() > maxSide) return {};
  QImage image = reader.read();
  if (image.width() > maxSide || image.height() > maxSide) return {};
  return image;
}

// Oldest first out until the folder holds at most `limit` bytes.
void trim(const fs::path& folder, qint64 limit) {
  struct File {
    fs::path path;
    fs::file_time_type used;
    uintmax_t size;
  };
  std::vector<File> files;
  uintmax_t total = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    File file{entry.path(), entry.last_write_time(ec), entry.file_size(ec)};
    total += file.size;
    files.push_back(std::move(file));
  }
  std::sort(files.begin(), files.end(),
            [](const File& a, const File& b) { return a.used < b.used; });
  // The caller must hold diskMutex(). With a limit of 100 and three files of 40, the total of 120
  // drops to 80 after the oldest goes, and the loop stops. A file that cannot be removed stays in
  // the total, so the next one is tried.
  for (const File& file : files) {
    if (total <= static_cast<uintmax_t>(limit)) break;
    if (fs::remove(file.path, ec)) total -= file.size;
  }
}

struct Fetched {
  QImage image;
  QString error;
};

Fetched fetchOnWorker(const QUrl& url, const fs::path& file, const ImageCache::Limits& limits) {
  {
    // The lock covers only the disk read and is released before the download, so a slow server
    // does not hold up other users of the folder.
    std::lock_guard lock(diskMutex());
    std::ifstream in(file, std::ios::binary);
    if (in) {
      const QByteArray data = QByteArray::fromStdString(
          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
      QImage image = decode(data, limits.maxSide);
      std::error_code ec;
      if (!image.isNull()) {
        // trim() sorts by write time, so touching the file on each hit is what makes the order
        // least recently used.
        fs::last_write_time(file, fs::file_time_type::clock::now(), ec);  // recently used
        return {std::move(image), {}};
      }
      fs::remove(file, ec);  // damaged: fetched again below
    }
  }
  services::DownloadService::Reply response;
  try {
    response = services::DownloadService::fetchNow(url.toString(QUrl::FullyEncoded).toStdString(),
                                                   static_cast<size_t>(limits.maxImageBytes));
  } catch (const std::exception& e) {
    return {{}, QString::fromUtf8(e.what())};
  }
  if (response.status != 200) {
    return {{}, QStringLiteral("status %1").arg(response.status)};
  }
  const QByteArray data = QByteArray::fromStdString(response.body);
  // Decoding comes before saving, so a reply that is not an acceptable image is not written to
  // disk. A failed save is ignored, as the image can still be returned.
  QImage image = decode(data, limits.maxSide);
  if (image.isNull()) return {{}, QStringLiteral("not an image")};
  std::lock_guard lock(diskMutex());
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // QSaveFile replaces the target only on commit(), so an interrupted write leaves no partial
  // image under the final name.
  QSaveFile out(QString::fromStdString(file.string()));
  if (out.open(QIODevice::WriteOnly) && out.write(data) == data.size() && out.commit()) {
    trim(file.parent_path(), limits.diskBytes);
  }
  return {std::move(image), {}};
}

}  // namespace

ImageCache& ImageCache::instance() {
  static ImageCache* cache = new ImageCache;
  return *cache;
}

ImageCache::ImageCache() { memory_.setMaxCost(limits_.memoryBytes); }

void ImageCache::setFolder(fs::path folder) { folder_ = std::move(folder); }

fs::path ImageCache::folder() const {
  return folder_.empty() ? db::applicationSupportDirectory() / "image_cache" : folder_;
}

void ImageCache::setLimits(Limits limits) {
  limits_ = limits;
  memory_.setMaxCost(limits_.memoryBytes);
}

bool ImageCache::isAllowed(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty()) return false;
  return isAllowedWebScheme(url.scheme().toLower().toStdString(), url.host().toStdString());
}

qint64 ImageCache::diskUsage() const {
  std::lock_guard lock(diskMutex());
  qint64 total = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder(), ec)) {
    if (entry.is_regular_file(ec)) total += static_cast<qint64>(entry.file_size(ec));
  }
  return total;
}

QCoro::Task<QImage> ImageCache::load(QUrl url) {
  if (!isAllowed(url)) {
    throw ImageCacheError("refused image address " + url.toString().toStdString());
  }
  const QString key = keyOf(url);
  if (const QImage* held = memory_.object(key)) co_return *held;

  auto it = waiting_.find(key);
  if (it != waiting_.end()) {
    // Another load of the same address is under way: share its outcome.
    auto done = std::make_shared<Completion<Outcome>>();
    it->second.push_back(done);
    auto wait = done->wait();
    const Outcome outcome = co_await wait;
    if (const auto* error = std::get_if<QString>(&outcome)) {
      throw ImageCacheError(error->toStdString());
    }
    co_return std::get<QImage>(outcome);
  }
  // The empty entry marks the fetch as under way and must exist before fetch() suspends. Of three
  // simultaneous loads, the first creates it and the other two add their completions to it.
  waiting_[key];
  co_return co_await fetch(key, url);
}

QCoro::Task<QImage> ImageCache::fetch(QString key, QUrl url) {
  // Folder and limits are copied here so that the worker does not read members the GUI thread may
  // change.
  const fs::path file = folder() / (key.toStdString() + ".img");
  const Limits limits = limits_;
  auto work = [url, file, limits] { return fetchOnWorker(url, file, limits); };
  Fetched fetched = co_await Tasks::run(Lane::Network, work);

  // The list is taken out and erased before anyone is completed, so a load started by a resumed
  // waiter cannot join a fetch that has already ended.
  auto waiters = std::move(waiting_[key]);
  waiting_.erase(key);
  if (fetched.image.isNull()) {
    for (auto& waiter : waiters) waiter->complete(Outcome(fetched.error));
    throw ImageCacheError("image " + url.toString().toStdString() + ": " +
                          fetched.error.toStdString());
  }
  // The cost is the decoded size, and QCache deletes at once an object that costs more than its
  // maximum. A 2048 × 2048 image at 4 bytes a pixel takes 16 MiB, over the default 8 MiB, so it is
  // not held in memory; hence the code goes on using fetched.image, not the inserted pointer.
  memory_.insert(key, new QImage(fetched.image), static_cast<qint64>(fetched.image.sizeInBytes()));
  for (auto& waiter : waiters) waiter->complete(Outcome(fetched.image));
  co_return fetched.image;
}

}  // namespace zw::frame
