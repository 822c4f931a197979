// Text from outside on its way to the log: whatever it holds, redaction ends
// without a fault, and a private key written after it, by its name, never
// comes through, however the text before it opens quotes, brackets or links.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/log_redaction.h"

namespace {

constexpr std::string_view kKey =
    "4c0883a69102937d6231471b5dbb6204fe5129617082792ae468d01a3f362318";

void require(bool condition) {
  if (!condition) __builtin_trap();
}

size_t count(std::string_view text, std::string_view part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  zw::redactForLog(text);
  std::string planted(text);
  planted += " privateKey=";
  planted += kKey;
  planted += " done";
  // The text itself may hold the key where nothing marks it as one (inside
  // a longer word): only the planted one must go.
  require(count(zw::redactForLog(planted), kKey) <= count(text, kKey));
  return 0;
}
