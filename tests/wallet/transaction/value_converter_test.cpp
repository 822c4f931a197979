#include "wallet/transaction/value_converter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

namespace zw::wallet {
namespace {

using chain::BigInt;

BigInt units(const char* digits) { return BigInt(digits); }

struct TypedCase {
  const char* text;
  unsigned decimals;
  const char* locale;
  const char* expected;  // decimal digits of the result
};

TEST(ValueConverterTest, TypedAmountsAreReadExactly) {
  const TypedCase cases[] = {
      {"1,234.5", 18, "en_US", "1234500000000000000000"},
      {"1.5", 18, "en_US", "1500000000000000000"},
      {"1.5", 6, "en_US", "1500000"},  // an ERC-20 token of 6 decimals
      {"1000.5", 18, "en_US", "1000500000000000000000"},
      {"0.1", 18, "en_US", "100000000000000000"},
      {".5", 18, "en_US", "500000000000000000"},
      {"7.", 18, "en_US", "7000000000000000000"},
      {"  42 ", 0, "en_US", "42"},
      {"1.234,5", 18, "de_DE", "1234500000000000000000"},
      {"1,5", 6, "de_DE", "1500000"},
      {"1\u202f234,5", 2, "fr_FR", "123450"},  // the locale's own narrow space
      {"1 234,5", 2, "fr_FR", "123450"},       // and the space a keyboard types
      {"1'234.5", 1, "de_CH", "12345"},
      // Digits a double cannot hold survive untouched.
      {"123456789.123456789123456789", 18, "en_US", "123456789123456789123456789"},
      {"9007199254740993", 0, "en_US", "9007199254740993"},
      // Beyond the decimals: rounded half away from zero.
      {"0.0000000000000000005", 18, "en_US", "1"},
      {"0.00000000000000000049", 18, "en_US", "0"},
      {"1.0000005", 6, "en_US", "1000001"},
      {"1.0000004999", 6, "en_US", "1000000"},
      {"-0", 18, "en_US", "0"},
      // Digits of other scripts count as digits.
      {"\u0661\u066b\u0665", 1, "ar_EG", "15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.locale);
    EXPECT_EQ(ValueConverter::decimalStringToBigInt(c.text, c.decimals, c.locale),
              units(c.expected));
  }
}

TEST(ValueConverterTest, TextThatIsNoAmountFails) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "en_US"},        {"   ", "en_US"},   {"abc", "en_US"},  {"1.2.3", "en_US"},
      {"1e5", "en_US"},     {",5", "en_US"},    {"1,", "en_US"},   {"1.5,0", "en_US"},
      {"12 34", "en_US"},   {"0x10", "en_US"},  {"1.5 ZOR", "en_US"},
      {"1,234.5", "de_DE"},  // the English form is no German number
      {"\xff\xfe", "en_US"},
      {"-1", "en_US"},      {"-0.5", "en_US"},  {"\u22121", "en_US"},
  };
  for (const auto& [text, locale] : cases) {
    SCOPED_TRACE(std::string(text) + " / " + locale);
    EXPECT_THROW(ValueConverter::decimalStringToBigInt(text, 18, locale), AmountFormatError);
  }
}

TEST(ValueConverterTest, NumbersLoseTheirBinaryNoise) {
  const std::pair<double, const char*> cases[] = {
      {0.1, "100000000000000000"},
      {1e-7, "100000000000"},  // 100 GHUG, the single fee option
      {0.0049, "4900000000000000"},
      {0.3, "300000000000000000"},
      {0.0, "0"},
      {1.5e-18, "2"},
      {123456.789, "123456789000000000000000"},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(ValueConverter::doubleToBigInt(value), units(expected));
  }
  EXPECT_EQ(ValueConverter::doubleToBigInt(0.1, 6), BigInt(100000));
  EXPECT_THROW(ValueConverter::doubleToBigInt(-0.1), AmountFormatError);
  EXPECT_THROW(ValueConverter::doubleToBigInt(std::nan("")), AmountFormatError);
  EXPECT_THROW(ValueConverter::doubleToBigInt(std::numeric_limits<double>::infinity()),
               AmountFormatError);
}

TEST(ValueConverterTest, PlainDecimalsScaleAndUnreadableGivesZero) {
  const std::pair<const char*, const char*> cases[] = {
      {"1.5", "1500000000000000000"}, {"5e-19", "1"},   {"4.9e-19", "0"},
      {"-1.5", "-1500000000000000000"}, {"2E+2", "200000000000000000000"},
      {"abc", "0"},                   {"1.5x", "0"},   {"", "0"},
      {"1e", "0"},                    {"1e99999", "0"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ValueConverter::decimalToBigInt(text), units(expected));
  }
}

TEST(ValueConverterTest, TheTryingReaderTellsZeroFromUnreadable) {
  const std::pair<const char*, std::optional<BigInt>> cases[] = {
      {"0", BigInt(0)},       {"0.0", BigInt(0)},
      {"4.9e-19", BigInt(0)}, {"1.5", units("1500000000000000000")},
      {"abc", std::nullopt},  {"", std::nullopt},
      {"1e", std::nullopt},   {" 1", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ValueConverter::tryDecimalToBigInt(text), expected);
  }
}

// An explorer's record is outside text: a "gas" or "value" of a megabyte of
// digits is refused at once instead of holding the window for minutes, while
// the widest real amount (78 digits) still reads.
TEST(ValueConverterTest, AMegabyteOfDigitsIsRefusedAtOnce) {
  const std::string widest(78, '9');
  EXPECT_EQ(ValueConverter::tryDecimalToBigInt(widest),
            units((widest + std::string(18, '0')).c_str()));
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(ValueConverter::tryDecimalToBigInt(std::string(1000000, '9')), std::nullopt);
  // Zeros in front change nothing, and digits past the eighteenth place only
  // round: both read, and at once.
  EXPECT_EQ(ValueConverter::tryDecimalToBigInt(std::string(1000000, '0') + "1"),
            units("1000000000000000000"));
  EXPECT_EQ(ValueConverter::tryDecimalToBigInt("0." + std::string(1000000, '9')),
            units("1000000000000000000"));
  // The fault took minutes. Here it takes a tenth of a second, a second
  // under the thread sanitizer, and nearly four with four tests to a core:
  // the bound leaves room for a loaded machine and still tells minutes.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
}

TEST(ValueConverterTest, DecimalTextForDisplay) {
  EXPECT_EQ(ValueConverter::toDecimalString(units("1500000000000000000")), "1.5");
  EXPECT_EQ(ValueConverter::toDecimalString(BigInt(49000) * BigInt(100000000000)), "0.0049");
  EXPECT_EQ(ValueConverter::toDecimalString(units("1000500000000000000000")), "1000.5");
  EXPECT_EQ(ValueConverter::toDecimalString(0), "0");
  EXPECT_EQ(ValueConverter::toDecimalString(1), "0.000000000000000001");
  EXPECT_EQ(ValueConverter::toDecimalString(1500000, 6), "1.5");
  EXPECT_EQ(ValueConverter::toDecimalString(12, 0), "12");
}

TEST(ValueConverterTest, AbsurdDecimalsAreRefused) {
  EXPECT_THROW(ValueConverter::decimalStringToBigInt("1", 1000, "en_US"), AmountFormatError);
}

}  // namespace
}  // namespace zw::wallet
