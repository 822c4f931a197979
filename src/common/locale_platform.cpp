#include "common/locale_platform.h"

#include <cstdlib>

namespace zw {
namespace {

bool isLowerPair(std::string_view s, size_t at) {
  return s.size() >= at + 2 && s[at] >= 'a' && s[at] <= 'z' && s[at + 1] >= 'a' && s[at + 1] <= 'z';
}

bool isUpperPair(std::string_view s, size_t at) {
  return s.size() >= at + 2 && s[at] >= 'A' && s[at] <= 'Z' && s[at + 1] >= 'A' && s[at + 1] <= 'Z';
}

}  // namespace

std::string LocalePlatform::formLocaleName(std::string_view name) {
  // Every part is optional and taken greedily from the start, so the first
  // reading is the only one: a hyphen or a third letter simply ends the match.
  std::string language = "en";
  std::string country = "US";
  size_t at = 0;
  if (isLowerPair(name, at)) {
    language = std::string(name.substr(at, 2));
    at += 2;
  }
  if (at < name.size() && name[at] == '_') ++at;
  if (isUpperPair(name, at)) country = std::string(name.substr(at, 2));
  return language + "_" + country;
}

std::string LocalePlatform::osLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

std::string LocalePlatform::formedLocaleName() { return formLocaleName(osLocaleName()); }

}  // namespace zw
