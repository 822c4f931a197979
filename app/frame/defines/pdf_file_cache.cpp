#include "frame/defines/pdf_file_cache.h"

#include <QCryptographicHash>
#include <fstream>
#include <mutex>
#include <system_error>

#include "bridge/tasks.h"
#include "common/log.h"
#include "common/loopback_http.h"
#include "database/app_support_dir.h"
#include "frame/defines/desktop_opener.h"
#include "network/config/atomic_file.h"
#include "services/download_service.h"

namespace zw::frame {
namespace {

namespace fs = std::filesystem;

std::mutex& folderMutex() {
  static std::mutex mutex;
  return mutex;
}
fs::path& folderSetting() {
  static fs::path folder;
  return folder;
}
class XdgDocumentOpener : public DocumentOpener {
 public:
  void open(const QString& path, std::function<void()> failed) override {
    openWithDesktop(path, std::move(failed));
  }
};

bool cachedPdf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char head[5] = {};
  in.read(head, sizeof head);
  return in.gcount() == sizeof head && PdfFileCache::isPdf(QByteArray(head, sizeof head));
}

// The document's own name first, so that a person shown the file (when no
// viewer opened it) knows which it is, then a key of its whole address, so
// that two documents of one name stay apart. The name comes from a remote
// address: only its letters and digits (of any script, a Korean name
// included), "-", "_" and "." are written.
std::string cacheName(const QUrl& url) {
  const QString key = QString::fromLatin1(
      QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha256).toHex().left(16));
  QString name = url.fileName(QUrl::FullyDecoded);
  if (name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) name.chop(4);
  QString kept;
  for (const QChar c : name.left(48)) {
    const bool plain = c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.';
    kept += plain ? c : u'_';
  }
  // Never a hidden file, nor one named by dots alone.
  while (kept.startsWith(u'.')) kept.remove(0, 1);
  return (kept.isEmpty() ? key : kept + u'-' + key).toStdString() + ".pdf";
}

fs::path fetch(const QUrl& url, const fs::path& folder) {
  const fs::path file = folder / cacheName(url);
  if (cachedPdf(file)) return file;

  const services::DownloadService::Reply response = services::DownloadService::fetchNow(
      url.toString(QUrl::FullyEncoded).toStdString(), PdfFileCache::kMaxDocumentBytes);
  if (response.status != 200) {
    throw PdfCacheError("document download failed with status " + std::to_string(response.status));
  }
  if (!PdfFileCache::isPdf(QByteArray::fromStdString(response.body.substr(0, 5)))) {
    throw PdfCacheError("downloaded document is not a PDF");
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
  if (ec) throw PdfCacheError("document cache folder unusable: " + ec.message());
  config::writeFileAtomically(file, response.body);
  return file;
}

}  // namespace

void PdfFileCache::setFolder(fs::path folder) {
  std::lock_guard lock(folderMutex());
  folderSetting() = std::move(folder);
}

fs::path PdfFileCache::folder() {
  std::lock_guard lock(folderMutex());
  return folderSetting().empty() ? db::applicationSupportDirectory() / "pdf_cache"
                                 : folderSetting();
}

bool PdfFileCache::isAllowed(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty()) return false;
  return isAllowedWebScheme(url.scheme().toLower().toStdString(), url.host().toStdString());
}

bool PdfFileCache::isPdf(const QByteArray& bytes) { return bytes.startsWith("%PDF-"); }

QCoro::Task<fs::path> PdfFileCache::getSingleFile(QUrl url) {
  if (!isAllowed(url)) throw PdfCacheError("refused document address");
  auto work = [url, folder = folder()] { return fetch(url, folder); };
  co_return co_await bridge::Tasks::run(bridge::Lane::Network, work);
}

std::shared_ptr<DocumentOpener> systemDocumentOpener() {
  return std::make_shared<XdgDocumentOpener>();
}

}  // namespace zw::frame
