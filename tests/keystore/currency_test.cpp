/*
 * Runs three separate groups of helpers through tables of inputs: which currency ids count as ZOR,
 * which display currency a locale gets, and how hex text becomes a big integer. The only state
 * they touch is the process environment, which the device locale test changes and puts back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "keystore/currency_id_ext.h"
#include "keystore/string_to_big_int.h"
#include "keystore/support_currency.h"

namespace zw::keystore {
namespace {

TEST(CurrencyIdExt, SinglesOutZorOnEitherChain) {
  struct Case {
    const char* id;
    bool mainZor;
    bool ercZor;
  };
  // One prefix is removed at most: "0x0x000000000001" still starts with 0x afterwards and matches
  // nothing.
  const Case cases[] = {
      {"000000000001", true, false},      {"0x000000000001", true, false},
      {"0X000000000001", false, false},  // only the lower-case prefix is dropped
      {"0x0x000000000001", false, false}, {"010000000003", false, true},
      {"0x010000000003", false, true},    {"010000000002", false, false},  // Ether
      {"00000000001", false, false},      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CurrencyIdExt::isMainZOR(c.id), c.mainZor) << c.id;
    EXPECT_EQ(CurrencyIdExt::isErcZOR(c.id), c.ercZor) << c.id;
  }
}

TEST(SupportCurrency, LocaleCurrencyWhenSupportedElseUsd) {
  struct Case {
    const char* locale;
    const char* currency;
  };
  // The region decides, not the language: ko_US gives USD although ko_KR gives KRW.
  const Case cases[] = {
      {"ko_KR", "KRW"}, {"en_US", "USD"}, {"vi_VN", "VND"}, {"zh_CN", "CNY"},
      {"ja_JP", "JPY"}, {"de_DE", "EUR"}, {"en_GB", "GBP"}, {"zh_HK", "HKD"},
      {"ko_US", "USD"}, {"de_CH", "USD"},  // Swiss franc: not shown
      {"en_IN", "USD"}, {"en_ZZ", "USD"},  // no currency at all
  };
  for (const Case& c : cases) EXPECT_EQ(supportCurrencyFor(c.locale), c.currency) << c.locale;
}

TEST(SupportCurrency, FollowsTheDeviceLocale) {
  // Later changes to the environment can invalidate these pointers, so the texts are copied at
  // once and the pointers serve afterwards only to tell unset from set.
  const char* saved[] = {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
  const std::string keep[] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "",
                              saved[2] ? saved[2] : ""};
  // Both rank above LANG and would hide the values set below.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", "ko_KR.UTF-8", 1);
  EXPECT_EQ(supportCurrency(), "KRW");
  setenv("LANG", "ja-JP", 1);  // forms ja_US
  EXPECT_EQ(supportCurrency(), "USD");
  setenv("LC_ALL", "en_GB.UTF-8", 1);
  EXPECT_EQ(supportCurrency(), "GBP");

  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (int i = 0; i < 3; ++i) {
    if (saved[i] != nullptr) {
      setenv(names[i], keep[i].c_str(), 1);
    } else {
      // A variable that was unset is removed again, not left as an empty string.
      unsetenv(names[i]);
    }
  }
}

TEST(StringToBigInt, ReadsHexAmountsLeniently) {
  struct Case {
    const char* text;
    int value;
  };
  // One bad character makes the whole text 0; "fg" does not become 15.
  const Case cases[] = {
      {"ff", 255}, {"FF", 255}, {"0xff", 255}, {"0x0", 0},  {"fg", 0},
      {"f f", 0},  {"0xg", 0},  {"-1", 0},     {"0Xff", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(StringToBigInt::toBigInt(c.text), c.value) << c.text;
  // A 1 and 24 zero digits of 4 bits each make 2^96, beyond any 64-bit integer.
  EXPECT_EQ(StringToBigInt::toBigInt("0x1000000000000000000000000"), chain::BigInt(1) << 96);
  // Text without digits throws, unlike text with bad ones.
  EXPECT_THROW(StringToBigInt::toBigInt("0x"), chain::FormatError);
  EXPECT_THROW(StringToBigInt::toBigInt(""), chain::FormatError);
}

TEST(StringToBigInt, RemovesOneLeadingPrefix) {
  EXPECT_EQ(StringToBigInt::removeHexHeading("0x0xab"), "0xab");
  EXPECT_EQ(StringToBigInt::removeHexHeading("ab0x"), "ab0x");
  EXPECT_EQ(hexStringRemoveHexHeading(std::string("0x12")), "12");
  // Absent text stays absent here, while the safe variant turns it into an empty string.
  EXPECT_EQ(hexStringRemoveHexHeading(std::nullopt), std::nullopt);
  EXPECT_EQ(safeHexStringRemoveHexHeading(std::nullopt), "");
  EXPECT_EQ(safeHexStringRemoveHexHeading(std::string("0x")), "");
}

}  // namespace
}  // namespace zw::keystore
