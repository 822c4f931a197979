#include "frame/defines/display_currency.h"

#include <gtest/gtest.h>

#include "frame/defines/translations.h"
#include "support/app_test_support.h"

namespace zw::frame {
namespace {

db::ExchangeRatioData ratio(const char* currency, const std::string& body) {
  return db::ExchangeRatioData("ethereum", "ETH", "ETH", currency, body);
}

TEST(DisplayCurrencyTest, OnlyAPriceInTheDisplayCurrencyIsShown) {
  Translations::initialize(apptest::sourceDir() / "resources/languages", "en_US");
  const std::string usd = R"({"id":"ethereum","current_price":2250})";
  const std::string krw = R"({"id":"ethereum","current_price":2925000})";
  struct Case {
    const char* lang;
    std::optional<db::ExchangeRatioData> row;
    double price;
    QString value;  // of 1.75 coins
  };
  const std::vector<Case> table = {
      {"ko_KR.UTF-8", ratio("KRW", krw), 2925000, "5,118,750 KRW"},
      {"ko_KR.UTF-8", ratio("USD", usd), 0, "0 KRW"},
      {"en_US.UTF-8", ratio("USD", usd), 2250, "3,937.5 USD"},
      {"en_US.UTF-8", ratio("KRW", krw), 0, "0 USD"},
      {"de_CH.UTF-8", ratio("USD", usd), 2250, "3,937.5 USD"},  // CHF is not offered
      {"ko_KR.UTF-8", std::nullopt, 0, "0 KRW"},
      {"ko_KR.UTF-8", ratio("KRW", "{not json"), 0, "0 KRW"},
      {"ko_KR.UTF-8", ratio("KRW", R"({"id":"ethereum"})"), 0, "0 KRW"},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(std::string(c.lang) + " " + (c.row ? c.row->toCurrencySymbol : "no row"));
    apptest::ScopedLocale locale(c.lang);
    EXPECT_EQ(DisplayCurrency::priceOf(c.row), c.price);
    EXPECT_EQ(DisplayCurrency::valueText(1.75 * DisplayCurrency::priceOf(c.row)), c.value);
  }
  apptest::ScopedLocale korean("ko_KR.UTF-8");
  EXPECT_TRUE(DisplayCurrency::isShown(ratio("KRW", krw)));
  EXPECT_FALSE(DisplayCurrency::isShown(ratio("USD", usd)));
  EXPECT_EQ(DisplayCurrency::priceLine("ETH", 2925000), "1 ETH ≒ 2,925,000 KRW");
}

}  // namespace
}  // namespace zw::frame
