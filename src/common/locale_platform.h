#pragma once

#include <string>
#include <string_view>

namespace zw {

// The device locale as the wallet uses it: a two-letter language, "_", and a
// two-letter country ("ko_KR", "en_US"). Servers receive it and the display
// currency is chosen from it.
class LocalePlatform {
 public:
  // Reads the operating system's locale name (LC_ALL, then LC_MESSAGES, then
  // LANG; the first that is set and not empty) and forms it. Never fails.
  static std::string formedLocaleName();

  // Forms a raw locale name such as "en_US.UTF-8", "ko-KR" or "C": a leading
  // lower-case language pair, an optional "_", then an upper-case country
  // pair; "en" and "US" stand in for a missing part. Never fails.
  static std::string formLocaleName(std::string_view osLocaleName);

  // The raw name formedLocaleName() starts from; empty when nothing is set.
  static std::string osLocaleName();
};

}  // namespace zw
