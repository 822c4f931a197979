#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>

namespace zw::frame {

class PdfCacheError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Documents fetched once and then read from the disk: the white paper and
// the user guide. Only https addresses are fetched (plain http from this
// machine's loopback address too, while a test allows it), and only a reply
// that is a PDF is kept. Files are written 0600 into a folder of 0700, one
// per address.
class PdfFileCache {
 public:
  static constexpr size_t kMaxDocumentBytes = 64 * 1024 * 1024;

  // Where the files go; the application-support folder's "pdf_cache"
  // unless set (tests).
  static void setFolder(std::filesystem::path folder);
  static std::filesystem::path folder();
  // https, or http on the loopback host under the developer test switch
  // (isAllowedWebScheme).
  static bool isAllowed(const QUrl& url);
  // True when `bytes` begin with the PDF signature "%PDF-".
  static bool isPdf(const QByteArray& bytes);
  // The cached file of `url`, fetched first when the cache lacks it.
  // Throws PdfCacheError (a refused address, a failed download, a reply
  // that is no PDF) or the HTTP client's error.
  static QCoro::Task<std::filesystem::path> getSingleFile(QUrl url);
};

// The person-facing port that shows a downloaded document in the system's
// viewer, provided on the window (see Ports); tests provide a fake.
class DocumentOpener {
 public:
  virtual ~DocumentOpener() = default;
  // Hands `path` to the viewer and returns at once, never waiting for the
  // viewer to close. `failed` runs later, on the GUI thread, when no viewer
  // could be started or the system said it has none for the file; once a
  // viewer took the file it never runs.
  virtual void open(const QString& path, std::function<void()> failed) = 0;
};

// The desktop's opener (openWithDesktop) with the path: it fails when the
// program is missing or soon ends in failure (it found no program for PDF
// documents, or the one it started could not show the file).
std::shared_ptr<DocumentOpener> systemDocumentOpener();

}  // namespace zw::frame
