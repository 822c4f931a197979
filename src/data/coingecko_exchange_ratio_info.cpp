/*
 * Maps one market item to a flat record and back, key by key. Figures go through JsonNumber, which
 * keeps integers and fractions apart, while texts stay optional and the nested "roi" object is
 * handed to Roi. Absence survives a round trip for texts and for "roi", but not for figures, which
 * come back as zero. Reading order has no effect on the result; the order of assignments in toJson
 * is the order in which keys are added to the output.
 */
#include "data/coingecko_exchange_ratio_info.h"

namespace zw::data {

CoingeckoExchangeRatioInfo CoingeckoExchangeRatioInfo::fromJson(const Json& json) {
  json::requireObject(json, "market item");
  CoingeckoExchangeRatioInfo r;
  // A missing or null figure becomes integer zero, so a record can't tell "no value" from a real
  // 0, and the two compare equal.
  r.ath = JsonNumber::read(json, "ath");
  r.ath_change_percentage = JsonNumber::read(json, "ath_change_percentage");
  r.ath_date = json::readText(json, "ath_date");
  r.atl = JsonNumber::read(json, "atl");
  r.atl_change_percentage = JsonNumber::read(json, "atl_change_percentage");
  r.atl_date = json::readText(json, "atl_date");
  r.circulating_supply = JsonNumber::read(json, "circulating_supply");
  r.current_price = JsonNumber::read(json, "current_price");
  r.fully_diluted_valuation = JsonNumber::read(json, "fully_diluted_valuation");
  r.high_24h = JsonNumber::read(json, "high_24h");
  r.id = json::readText(json, "id");
  r.image = json::readText(json, "image");
  r.last_updated = json::readText(json, "last_updated");
  r.low_24h = JsonNumber::read(json, "low_24h");
  r.market_cap = JsonNumber::read(json, "market_cap");
  r.market_cap_change_24h = JsonNumber::read(json, "market_cap_change_24h");
  r.market_cap_change_percentage_24h = JsonNumber::read(json, "market_cap_change_percentage_24h");
  // The rank is a plain integer, not a JsonNumber: a fraction is not accepted here, and an item
  // without a rank gets 0.
  r.market_cap_rank = json::readInteger(json, "market_cap_rank").value_or(0);
  r.max_supply = JsonNumber::read(json, "max_supply");
  r.name = json::readText(json, "name");
  r.price_change_24h = JsonNumber::read(json, "price_change_24h");
  r.price_change_percentage_24h = JsonNumber::read(json, "price_change_percentage_24h");
  // Without a "roi" object the member stays empty, which toJson relies on to leave the key out.
  // The pointer is used only within this statement; the record keeps its own Roi.
  if (const Json* roi = json::readObject(json, "roi")) r.roi = Roi::fromJson(*roi);
  r.symbol = json::readText(json, "symbol");
  r.total_supply = JsonNumber::read(json, "total_supply");
  r.total_volume = JsonNumber::read(json, "total_volume");
  return r;
}

Json CoingeckoExchangeRatioInfo::toJson() const {
  Json out = Json::object();
  // The kind read is the kind written: 3 goes out as an integer and 3.0 as a fraction. A figure
  // that was missing goes out as 0, not null.
  out["ath"] = ath.toJson();
  out["ath_change_percentage"] = ath_change_percentage.toJson();
  out["ath_date"] = json::orNull(ath_date);
  out["atl"] = atl.toJson();
  out["atl_change_percentage"] = atl_change_percentage.toJson();
  out["atl_date"] = json::orNull(atl_date);
  out["circulating_supply"] = circulating_supply.toJson();
  out["current_price"] = current_price.toJson();
  out["high_24h"] = high_24h.toJson();
  out["id"] = json::orNull(id);
  out["image"] = json::orNull(image);
  out["last_updated"] = json::orNull(last_updated);
  out["low_24h"] = low_24h.toJson();
  out["market_cap"] = market_cap.toJson();
  out["market_cap_change_24h"] = market_cap_change_24h.toJson();
  out["market_cap_change_percentage_24h"] = market_cap_change_percentage_24h.toJson();
  out["market_cap_rank"] = market_cap_rank;
  out["name"] = json::orNull(name);
  out["price_change_24h"] = price_change_24h.toJson();
  out["price_change_percentage_24h"] = price_change_percentage_24h.toJson();
  out["symbol"] = json::orNull(symbol);
  out["total_volume"] = total_volume.toJson();
  // These last keys stand apart from the alphabetical run above; moving them into it would change
  // the written key order.
  out["fully_diluted_valuation"] = fully_diluted_valuation.toJson();
  out["max_supply"] = max_supply.toJson();
  // Unlike the optional texts, which are written as null when empty, an empty roi adds no key at
  // all.
  if (roi) out["roi"] = roi->toJson();
  out["total_supply"] = total_supply.toJson();
  return out;
}

}  // namespace zw::data
