/*
 * Reads and writes the small "roi" object nested in a market item. An absent currency stays empty,
 * while absent figures become integer zero.
 */
#include "data/roi.h"

namespace zw::data {

Roi Roi::fromJson(const Json& json) {
  json::requireObject(json, "roi");
  Roi roi;
  roi.currency = json::readText(json, "currency");
  roi.percentage = JsonNumber::read(json, "percentage");
  roi.times = JsonNumber::read(json, "times");
  return roi;
}

Json Roi::toJson() const {
  Json out = Json::object();
  out["currency"] = json::orNull(currency);
  out["percentage"] = percentage.toJson();
  out["times"] = times.toJson();
  return out;
}

}  // namespace zw::data
