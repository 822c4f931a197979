#include "common/locale_platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace zw {
namespace {

TEST(LocalePlatform, FormsLanguageAndCountryWithDefaults) {
  struct Case {
    const char* raw;
    const char* formed;
  };
  const Case cases[] = {
      {"ko_KR", "ko_KR"},       {"en_US.UTF-8", "en_US"}, {"ko-KR", "ko_US"},
      {"C", "en_US"},           {"de", "de_US"},          {"", "en_US"},
      {"POSIX", "en_PO"},       {"_KR", "en_KR"},         {"KR", "en_KR"},
      {"deCH", "de_CH"},        {"de__CH", "de_US"},      {"eng_GB", "en_US"},
      {"de_ch", "de_US"},       {"Ko_KR", "en_US"},       {"zh_Hant_TW", "zh_US"},
      {"sr_RS@latin", "sr_RS"},
  };
  for (const Case& c : cases) EXPECT_EQ(LocalePlatform::formLocaleName(c.raw), c.formed) << c.raw;
}

TEST(LocalePlatform, ReadsLcAllThenLcMessagesThenLang) {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string kept[3];
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(names[i]);
    had[i] = v != nullptr;
    if (had[i]) kept[i] = v;
  }

  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANG");
  EXPECT_EQ(LocalePlatform::formedLocaleName(), "en_US");
  setenv("LANG", "ko_KR.UTF-8", 1);
  EXPECT_EQ(LocalePlatform::formedLocaleName(), "ko_KR");
  setenv("LC_MESSAGES", "de_DE", 1);
  EXPECT_EQ(LocalePlatform::formedLocaleName(), "de_DE");
  setenv("LC_ALL", "", 1);  // set but empty: skipped
  EXPECT_EQ(LocalePlatform::formedLocaleName(), "de_DE");
  setenv("LC_ALL", "ja_JP", 1);
  EXPECT_EQ(LocalePlatform::osLocaleName(), "ja_JP");
  EXPECT_EQ(LocalePlatform::formedLocaleName(), "ja_JP");

  for (int i = 0; i < 3; ++i) {
    if (had[i]) {
      setenv(names[i], kept[i].c_str(), 1);
    } else {
      unsetenv(names[i]);
    }
  }
}

}  // namespace
}  // namespace zw
