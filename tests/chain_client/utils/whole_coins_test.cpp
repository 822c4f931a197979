#include "chain_client/utils/whole_coins.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace zw::chain {
namespace {


struct ScaleCase {
  const char* amount;
  unsigned decimals;
  double expected;
};

// Expected values are the correctly rounded quotients; the first rows with
// large amounts are ones where converting both integers to double and
// dividing would land one step off.
const ScaleCase kScaleCases[] = {
    {"73076516004765501361123140", 18, 73076516.0047655},
    {"41212753914269209721969240", 18, 41212753.91426921},
    {"64400819904227705549195737", 18, 64400819.904227704},
    {"9007199254740993", 0, 9007199254740992.0},  // above 2^53: ties to even
    {"1000000000000000000", 18, 1.0},
    {"1500000000000000000", 18, 1.5},
    {"1", 18, 1e-18},
    {"2500000", 6, 2.5},
    {"123456789", 8, 1.23456789},
    {"5", 0, 5.0},
    {"-4", 0, -4.0},
    {"-1500000000000000000", 18, -1.5},
    {"0", 18, 0.0},
    {"0", 100000000, 0.0},
    {"1", 320, 1e-320},  // subnormal, still exact to the last bit
    {"1", 400, 0.0},     // below the smallest double
    {"115792089237316195423570985008687907853269984665640564039457584007913129639935", 77,
     1.1579208923731619},
};

TEST(WholeCoins, QuotientIsCorrectlyRounded) {
  for (const auto& c : kScaleCases) {
    SCOPED_TRACE(std::string(c.amount) + " / 10^" + std::to_string(c.decimals));
    EXPECT_EQ(wholeCoins(BigInt(c.amount), c.decimals), c.expected);
    EXPECT_EQ(wholeCoins(BigInt(c.amount), BigInt(c.decimals)), c.expected);
  }
}

TEST(WholeCoins, DecimalsBeyondAnyDoubleGiveZero) {
  const BigInt huge("1000000000000000000000000000000");
  EXPECT_EQ(wholeCoins(BigInt(7), huge), 0.0);
  EXPECT_FALSE(std::signbit(wholeCoins(BigInt(7), huge)));
}

TEST(WholeCoins, NegativeDecimalsAreRefused) {
  EXPECT_THROW(wholeCoins(BigInt(1), BigInt(-1)), FormatError);
}

struct TextCase {
  const char* text;
  std::optional<double> expected;
};

const TextCase kTextCases[] = {
    {"1.25", 1.25},   {"0", 0.0},         {"-3", -3.0},        {"2e-3", 0.002},
    {"0.1", 0.1},     {"100", 100.0},     {"", std::nullopt},  {" 1", std::nullopt},
    {"1 ", std::nullopt}, {"0x10", std::nullopt}, {"inf", std::nullopt},
    {"nan", std::nullopt}, {"1.5abc", std::nullopt}, {".", std::nullopt},
    {"1..2", std::nullopt}, {"--1", std::nullopt},
    // past a double: no amount rather than infinity
    {"1e400", std::nullopt}, {"-1e400", std::nullopt}, {"1e-400", 0.0},
};

TEST(WholeCoins, WholeCoinTextReadsOnlyDecimalNumbers) {
  for (const auto& c : kTextCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseWholeCoinText(c.text), c.expected);
  }
  EXPECT_EQ(parseWholeCoinText(std::string(400, '9')), std::nullopt);
}

// Expected sums are the decimals the amounts are written as, added by hand.
TEST(WholeCoins, ASumIsTheSumOfTheDecimalsTheAmountsWereReadFrom) {
  const struct {
    std::vector<double> amounts;
    double sum;
  } cases[] = {
      {{0.7, 0.1}, 0.8},          {{0.3, 0.6}, 0.9},
      {{0.1, 0.2}, 0.3},          {{1250.5, 2501}, 3751.5},
      {{-0.1, 0.3}, 0.2},         {{}, 0.0},
      {{0.0, -0.0}, 0.0},         {{1e21, 0.001}, 1e21},
      {{1e-300, 2e-300}, 3e-300}, {{0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.amounts));
    EXPECT_EQ(sumWholeCoins(c.amounts), c.sum);
  }
  EXPECT_TRUE(std::isinf(sumWholeCoins({1e308, 1e308})));
  EXPECT_TRUE(std::isnan(sumWholeCoins({1.0, std::nan("")})));
}

// The numeric part of a locale that writes decimals with a comma, compiled
// from the system's locale sources into a folder of the test's own, in
// force while the object lives.
class CommaDecimalLocale {
 public:
  CommaDecimalLocale() {
    std::filesystem::create_directories(dir_);
    const std::string command = "localedef -i de_DE -f UTF-8 '" + dir_ + "/de_DE.UTF-8' 2>&1";
    compiled_ = std::system(command.c_str()) == 0;
    ::setenv("LOCPATH", dir_.c_str(), 1);
    before_ = ::setlocale(LC_NUMERIC, nullptr);
    active_ = compiled_ && ::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr &&
              std::string(::localeconv()->decimal_point) == ",";
  }
  ~CommaDecimalLocale() {
    ::setlocale(LC_NUMERIC, before_.c_str());
    ::unsetenv("LOCPATH");
    std::filesystem::remove_all(dir_);
  }
  bool active() const { return active_; }

 private:
  const std::string dir_ = ::testing::TempDir() + "zw-locales-" + std::to_string(::getpid());
  bool compiled_ = false;
  bool active_ = false;
  std::string before_;
};

// An explorer's "12.5" reads as 12.5 for a person whose locale writes
// "12,5": the application takes the environment's locale at start.
TEST(WholeCoins, WholeCoinTextReadsTheSameUnderACommaLocale) {
  CommaDecimalLocale comma;
  ASSERT_TRUE(comma.active()) << "no comma locale: the package locales provides its sources";
  for (const auto& c : kTextCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseWholeCoinText(c.text), c.expected);
  }
  EXPECT_EQ(parseWholeCoinText("12,5"), std::nullopt);
}

}  // namespace
}  // namespace zw::chain
