/*
 * Compares whole locale names, so a device name that shares only its language with an entry still
 * gets "en_KR".
 */
#include "network/config/current_locale.h"

#include <algorithm>

#include "common/locale_platform.h"

namespace zw::config {

std::string currentLocale(const std::vector<std::string>& available) {
  std::string device = LocalePlatform::formedLocaleName();
  if (std::find(available.begin(), available.end(), device) != available.end()) return device;
  return "en_KR";
}

}  // namespace zw::config
