/*
 * Compares name endings with ICU, lowercasing both sides as Unicode text and stopping at the first
 * extension that matches.
 */
#include "common/end_with_checker.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace zw {
namespace {

icu::UnicodeString lowered(std::string_view text) {
  icu::UnicodeString unicode =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  // The root locale keeps the result independent of the device language; Turkish rules would lower
  // "I" to a dotless i.
  unicode.toLower(icu::Locale::getRoot());
  return unicode;
}

}  // namespace

bool EndWithChecker::checkEndWith(const std::optional<std::string_view>& name,
                                  const std::vector<std::string>& extensions) {
  if (!name || name->empty()) return false;
  const icu::UnicodeString subject = lowered(*name);
  for (const std::string& extension : extensions) {
    std::string_view bare = extension;
    if (!bare.empty() && bare.front() == '.') bare.remove_prefix(1);
    if (bare.empty()) continue;
    if (subject.endsWith(lowered(bare))) return true;
  }
  return false;
}

}  // namespace zw
