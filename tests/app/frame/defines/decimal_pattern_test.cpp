#include "frame/defines/decimal_pattern.h"

#include <gtest/gtest.h>

#include <limits>

#include "frame/defines/translations.h"
#include "support/app_test_support.h"

namespace zw::frame {
namespace {

DecimalPattern pattern(int digits, char decimal = '.', char group = ',') {
  DecimalFormat format;
  format.decimalSeparator = QLatin1Char(decimal);
  format.groupSeparator = QLatin1Char(group);
  format.maxFractionDigits = digits;
  return DecimalPattern(format);
}

TEST(DecimalPatternTest, GroupsRoundsHalfAwayFromZeroAndDropsTrailingZeros) {
  struct Case {
    const char* text;
    int digits;
    std::optional<QString> shown;
  };
  const Case cases[] = {
      {"1234567.891", 3, "1,234,567.891"},
      {"1.23456", 3, "1.235"},
      {"0.0005", 3, "0.001"},
      {"0.00049", 3, "0"},
      {"999.9996", 3, "1,000"},
      {"-1234.5", 3, "-1,234.5"},
      {"-0.0001", 3, "0"},
      {"0.000021", 9, "0.000021"},
      {"12.500", 9, "12.5"},
      {"007", 3, "7"},
      {".5", 3, "0.5"},
      {"100", 0, "100"},
      {"2.5", 0, "3"},
      {"", 3, std::nullopt},
      {"-", 3, std::nullopt},
      {"1e3", 3, std::nullopt},
      {" 1", 3, std::nullopt},
      {"1,000", 3, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(pattern(c.digits).formatDecimal(c.text), c.shown);
  }
  EXPECT_EQ(pattern(3, ',', '.').formatDecimal("1234.5"), QStringLiteral("1.234,5"));
}

TEST(DecimalPatternTest, DoublesAndUnitsAreWrittenFromTheirExactDigits) {
  EXPECT_EQ(pattern(3).formatDouble(0.0001), QStringLiteral("0"));
  EXPECT_EQ(pattern(9).formatDouble(0.000021), QStringLiteral("0.000021"));
  EXPECT_EQ(pattern(3).formatDouble(1e21), QStringLiteral("1,000,000,000,000,000,000,000"));
  EXPECT_EQ(pattern(3).formatDouble(-2.5), QStringLiteral("-2.5"));
  EXPECT_EQ(pattern(3).formatDouble(std::numeric_limits<double>::infinity()),
            QStringLiteral("inf"));
  EXPECT_EQ(pattern(3).formatUnits(chain::BigInt("1500000000000000000"), 18),
            QStringLiteral("1.5"));
  EXPECT_EQ(pattern(3).formatUnits(chain::BigInt(-1), 0), QStringLiteral("-1"));
  EXPECT_EQ(pattern(3).formatUnits(chain::BigInt(5), 4), QStringLiteral("0.001"));
}

// A balance an amount is chosen against is cut, never rounded up: 1,150.4878
// read "1,150.488", and that less the fee was refused as more than held.
TEST(DecimalPatternTest, ABalanceCutToItsDigitsNeverReadsAsMore) {
  const struct {
    double value;
    int digits;
    const char* shown;
  } cases[] = {
      {1150.4878, 3, "1,150.487"},
      {2600.992768, 3, "2,600.992"},
      {0.0009, 3, "0"},
      {2.5, 3, "2.5"},
      {-1.2345, 3, "-1.234"},
      {1250.4999, 0, "1,250"},
      {1e21, 3, "1,000,000,000,000,000,000,000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(pattern(c.digits).formatDoubleDown(c.value), QString::fromLatin1(c.shown));
  }
}

// What every screen writes coins with: three fraction digits in the shown
// locale.
TEST(DecimalPatternTest, AmountsOfTheScreens) {
  Translations::initialize(apptest::sourceDir() / "resources/languages", "en_US");
  struct Case {
    double value;
    const char* amount;
  };
  for (const Case& c : {Case{3.75, "3.75"}, Case{0.0001, "0"}, Case{1234.5678, "1,234.568"},
                        Case{0, "0"}, Case{7.5, "7.5"}}) {
    EXPECT_EQ(DecimalPattern::amount(c.value), QString::fromLatin1(c.amount)) << c.amount;
  }
}

}  // namespace
}  // namespace zw::frame
