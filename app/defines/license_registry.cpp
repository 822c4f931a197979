/*
 * Keeps a process-wide list of licence texts, one entry per package name, behind a single mutex.
 * An entry holds a function rather than the text, so the font's licence file is read only when
 * that function is called.
 */
#include "defines/license_registry.h"

#include <QFile>
#include <algorithm>
#include <mutex>

namespace zw::frame {
namespace {

std::mutex gMutex;
std::vector<LicenseEntry> gEntries;

}  // namespace

void LicenseRegistry::add(QString package, std::function<QString()> text) {
  std::lock_guard lock(gMutex);
  const bool known = std::any_of(gEntries.begin(), gEntries.end(),
                                 [&](const LicenseEntry& e) { return e.package == package; });
  // The first registration of a package stays; a repeated one is ignored.
  if (!known) gEntries.push_back({std::move(package), std::move(text)});
}

std::vector<LicenseEntry> LicenseRegistry::entries() {
  std::lock_guard lock(gMutex);
  // Returns a copy made under the lock, so callers can run the text functions without holding it.
  return gEntries;
}

void LicenseRegistry::clear() {
  std::lock_guard lock(gMutex);
  gEntries.clear();
}

void registerFontLicense() {
  LicenseRegistry::add(QString::fromLatin1(kFontPackage), [] {
    QFile file(QString::fromLatin1(kFontLicenseFile));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
  });
}

}  // namespace zw::frame
