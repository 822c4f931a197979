/*
 * Converts the explorer client's result between JSON and its record. Reading keeps absent counters
 * absent, while writing goes through accessors that fill in defaults.
 */
#include "network/explorer/zor_scan_api_bridge_response.h"

namespace zw::net {

namespace {
constexpr std::string_view kBridgeReplyRecord = "ZorScanApiBridgeResponse";
}

ZorScanApiBridgeResponse ZorScanApiBridgeResponse::fromJson(const Json& json) {
  const Json& object = json::requireObject(json, kBridgeReplyRecord);
  std::vector<MainTxContent> txs;
  // A missing list leaves txs empty, and an element that throws discards the whole result.
  if (const Json* list = json::readArray(object, "txs")) {
    txs.reserve(list->size());
    for (const Json& element : *list) txs.push_back(MainTxContent::fromJson(element));
  }
  return ZorScanApiBridgeResponse(json::readInteger(object, "count"),
                                  json::readText(object, "working_time"),
                                  json::readInteger(object, "request_count"), std::move(txs));
}

Json ZorScanApiBridgeResponse::toJson(const Clock& clock) const {
  Json json = Json::object();
  // An absent count is written as 0 and an absent working time as "0 ms", so after a round trip
  // they can no longer be told from real values.
  json["count"] = count();
  json["working_time"] = workingTime();
  json["request_count"] = requestCount();
  Json txs = Json::array();
  for (const MainTxContent& tx : txs_) txs.push_back(tx.toJson(clock));
  json["txs"] = std::move(txs);
  return json;
}

}  // namespace zw::net
