#pragma once

#include <string>

namespace zw::net {

// The application's package: its name, version text and build number, as
// the build stamps them.
struct PackageInfo {
  std::string appName;
  std::string version;
  std::string buildNumber;

  static PackageInfo current();
};

}  // namespace zw::net
