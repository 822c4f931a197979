#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/json_number.h"
#include "data/roi.h"

namespace zw::data {

// One market item of the exchange-rate service. Members carry the service's
// own key names. Numbers keep the kind they arrived in; missing ones are the
// integer zero.
struct CoingeckoExchangeRatioInfo {
  JsonNumber ath;
  JsonNumber ath_change_percentage;
  std::optional<std::string> ath_date;
  JsonNumber atl;
  JsonNumber atl_change_percentage;
  std::optional<std::string> atl_date;
  JsonNumber circulating_supply;
  JsonNumber current_price;
  JsonNumber fully_diluted_valuation;
  JsonNumber high_24h;
  std::optional<std::string> id;
  std::optional<std::string> image;
  std::optional<std::string> last_updated;
  JsonNumber low_24h;
  JsonNumber market_cap;
  JsonNumber market_cap_change_24h;
  JsonNumber market_cap_change_percentage_24h;
  int64_t market_cap_rank = 0;
  JsonNumber max_supply;
  std::optional<std::string> name;
  JsonNumber price_change_24h;
  JsonNumber price_change_percentage_24h;
  std::optional<Roi> roi;
  std::optional<std::string> symbol;
  JsonNumber total_supply;
  JsonNumber total_volume;

  static CoingeckoExchangeRatioInfo fromJson(const Json& json);
  // The service's order of keys; "roi" only when there is one.
  Json toJson() const;

  bool operator==(const CoingeckoExchangeRatioInfo&) const = default;
};

}  // namespace zw::data
