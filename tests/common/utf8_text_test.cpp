#include "common/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace zw {
namespace {

TEST(Utf8TextTest, TakesOnlyWellFormedText) {
  using namespace std::string_literals;
  // Several cases sit on a limit: F4 8F BF BF is U+10FFFF, while F4 90 80 80 would be U+110000. C0
  // AF would decode to 2F, a slash, which already has a one-byte form.
  const struct {
    const char* name;
    // A std::string, so that `"a\0b"s` keeps its three bytes instead of ending at the NUL.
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

// What a token call's text parameter can hold (each byte read as U+0000 to
// U+00FF) and what any text from outside can: nothing in it may break the
// line it is shown on, fake another, reorder it or hide between letters.
TEST(Utf8TextTest, EscapedWritesOutWhatWouldChangeHowTheTextReads) {
  using namespace std::string_literals;
  const struct {
    const char* name;
    std::string text;
    std::string shown;
  } cases[] = {
      {"a line break faking a line", "x\nRecipient 0xGOOD", R"(x\nRecipient 0xGOOD)"},
      {"carriage return, tab, NUL, escape, DEL", "a\r\t\0\x1b\x7f"s, R"(a\r\t\x00\x1b\x7f)"},
      {"C1 controls, as a byte of a text parameter reads", "a\u0085b\u009b", R"(a\u0085b\u009b)"},
      {"a soft hyphen", "0x0b\u00ad0b", R"(0x0b\u00ad0b)"},
      {"a right-to-left override", "x\u202egpj.exe", R"(x\u202egpj.exe)"},
      {"zero-width space, joiner and byte-order mark", "a\u200bb\u200dc\ufeffd",
       R"(a\u200bb\u200dc\ufeffd)"},
      {"a word joiner and an isolate", "a\u2060b\u2066c", R"(a\u2060b\u2066c)"},
      {"line and paragraph separators", "a\u2028b\u2029c", R"(a\u2028b\u2029c)"},
      {"a byte that is not UTF-8",
       "a\xff"
       "b",
       R"(a\xffb)"},
      {"a backslash, doubled", R"(a\nb)", R"(a\\nb)"},
      {"letters of any script and a no-break space", "지갑 é\u00a0ü", "지갑 é\u00a0ü"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8Text::escaped(c.text), c.shown) << c.name;
  }
}

}  // namespace
}  // namespace zw
