#include "common/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace zw {
namespace {

TEST(Utf8TextTest, TakesOnlyWellFormedText) {
  using namespace std::string_literals;
  const struct {
    const char* name;
    std::string text;
    bool valid;
  } cases[] = {
      {"empty", "", true},
      {"ASCII with a NUL", "a\0b"s, true},
      {"Korean", "비밀-Pass", true},
      {"the last code point", "\xF4\x8F\xBF\xBF", true},
      {"two bytes, smallest", "\xC2\x80", true},
      {"a stray continuation byte", "a\x80", false},
      {"a sequence cut short", "\xE4\xBD", false},
      {"a lead byte at the end", "abc\xC3", false},
      {"an overlong slash", "\xC0\xAF", false},
      {"an overlong three-byte NUL", "\xE0\x80\x80", false},
      {"a surrogate", "\xED\xA0\x80", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false},
      {"a five-byte lead", "\xF8\x88\x80\x80\x80", false},
      {"a lead followed by ASCII", "\xC3(", false},
      {"bytes FF FE", "\xFF\xFE", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8Text::isValid(c.text), c.valid) << c.name;
  }
}

}  // namespace
}  // namespace zw
