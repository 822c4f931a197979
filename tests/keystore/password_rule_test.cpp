#include "keystore/password_rule.h"

#include <gtest/gtest.h>

#include <string>

namespace zw::keystore {
namespace {

// Each password is given in both forms the wallet holds one in (UTF-16 from
// the fields, UTF-8 in the flows); both must count the same characters.
TEST(PasswordRule, FourCharactersAsAPersonCountsThemInEitherForm) {
  const struct {
    const char* what;
    std::u16string utf16;
    std::string utf8;
    bool meets;
  } rows[] = {
      {"four letters", u"abcd", "abcd", true},
      {"three letters", u"abc", "abc", false},
      {"nothing", u"", "", false},
      {"three Korean letters: nine bytes", u"가나다", "\xea\xb0\x80\xeb\x82\x98\xeb\x8b\xa4",
       false},
      {"four Korean letters", u"가나다라", "\xea\xb0\x80\xeb\x82\x98\xeb\x8b\xa4\xeb\x9d\xbc",
       true},
      {"two emoji: four UTF-16 units, eight bytes", u"\U0001F600\U0001F600",
       "\xf0\x9f\x98\x80\xf0\x9f\x98\x80", false},
      {"four emoji", u"\U0001F600\U0001F600\U0001F600\U0001F600",
       "\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80", true},
      {"three letters and a blank", u"abc ", "abc ", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(meetsPasswordRule(std::u16string_view(row.utf16)), row.meets);
    EXPECT_EQ(meetsPasswordRule(std::string_view(row.utf8)), row.meets);
  }
}

// A lone surrogate is not half of a pair: three letters and one make four.
TEST(PasswordRule, ALoneSurrogateCountsAsOneCharacter) {
  const std::u16string text{u'a', u'b', u'c', char16_t(0xD800)};
  EXPECT_TRUE(meetsPasswordRule(std::u16string_view(text)));
}

}  // namespace
}  // namespace zw::keystore
