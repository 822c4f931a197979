#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace zw::frame {

// The licences of what the program ships or uses beyond its own code, for
// the settings screen's licence list. A text is read only when the list is
// collected.
struct LicenseEntry {
  QString package;
  std::function<QString()> text;
};

class LicenseRegistry {
 public:
  // A package registered twice keeps its first entry.
  static void add(QString package, std::function<QString()> text);
  static std::vector<LicenseEntry> entries();
  static void clear();
};

// The application's font: Noto Sans CJK of the system's fonts-noto-cjk
// package, under the licence text the package installs.
inline constexpr const char* kFontPackage = "Noto Sans CJK";
inline constexpr const char* kFontLicenseFile = "/usr/share/doc/fonts-noto-cjk/copyright";
void registerFontLicense();

// The libraries the program links, each under the copyright file its Debian
// package installs (/usr/share/doc/<package>/copyright).
struct LibraryLicense {
  const char* name;
  const char* debianPackage;
};
extern const std::vector<LibraryLicense> kLibraryLicenses;
QString debianCopyrightFile(const char* debianPackage);
void registerLibraryLicenses();

}  // namespace zw::frame
