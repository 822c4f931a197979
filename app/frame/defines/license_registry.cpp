/*
 * Keeps a process-wide list of packages, each with a function that fetches its licence text.
 * Registering stores only the function; the file is read when a caller of entries() runs it. One
 * mutex guards the list in add, entries and clear.
 */
#include "frame/defines/license_registry.h"

#include <QFile>
#include <algorithm>
#include <mutex>

namespace zw::frame {
namespace {

std::mutex gLicenceMutex;
std::vector<LicenseEntry> gEntries;

}  // namespace

void LicenseRegistry::add(QString package, std::function<QString()> text) {
  std::lock_guard lock(gLicenceMutex);
  // Search and insertion share one lock, so two threads cannot both add the same package.
  const bool known = std::any_of(gEntries.begin(), gEntries.end(),
                                 [&](const LicenseEntry& e) { return e.package == package; });
  if (!known) gEntries.push_back({std::move(package), std::move(text)});
}

std::vector<LicenseEntry> LicenseRegistry::entries() {
  std::lock_guard lock(gLicenceMutex);
  // Returns a copy, so the text functions run after the lock is released and may use the registry
  // themselves.
  return gEntries;
}

void LicenseRegistry::clear() {
  std::lock_guard lock(gLicenceMutex);
  gEntries.clear();
}

namespace {

QString readText(const QString& path) {
  QFile file(path);
  // A file that cannot be opened gives a null text, not an error.
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

}  // namespace

void registerFontLicense() {
  LicenseRegistry::add(QString::fromLatin1(kFontPackage),
                       [] { return readText(QString::fromLatin1(kFontLicenseFile)); });
}

// Built during static initialisation, so registerLibraryLicenses must not run from another source
// file's static initialiser.
const std::vector<LibraryLicense> kLibraryLicenses = {
    {"Boost", "libboost1.74-dev"},
    {"Crypto++", "libcrypto++8"},
    {"libcurl", "libcurl4"},
    {"libqrencode", "libqrencode4"},
    {"libsecp256k1", "libsecp256k1-1"},
    {"nlohmann-json", "nlohmann-json3-dev"},
    {"OpenSSL", "libssl3"},
    {"QCoro", "libqcoro6core0"},
    {"Qt 6", "libqt6core6"},
    {"Qt 6 Multimedia", "libqt6multimedia6"},
    {"Qt 6 Svg", "libqt6svg6"},
    {"Qt 6 WebEngine", "libqt6webenginecore6"},
    {"SQLite", "libsqlite3-0"},
    {"ZXing-C++", "libzxing2"},
};

QString debianCopyrightFile(const char* debianPackage) {
  return QStringLiteral("/usr/share/doc/%1/copyright").arg(QString::fromLatin1(debianPackage));
}

void registerLibraryLicenses() {
  for (const LibraryLicense& library : kLibraryLicenses) {
    const QString file = debianCopyrightFile(library.debianPackage);
    // Captured by value because the function outlives this loop.
    LicenseRegistry::add(QString::fromUtf8(library.name), [file] { return readText(file); });
  }
}

}  // namespace zw::frame
