#include "network/explorer/zor_scan_api_bridge_response.h"

namespace zw::net {

namespace {
constexpr std::string_view kRecord = "ZorScanApiBridgeResponse";
}

ZorScanApiBridgeResponse ZorScanApiBridgeResponse::fromJson(const data::Json& json) {
  const data::Json& object = data::requireObject(json, kRecord);
  std::vector<MainTxContent> txs;
  if (const data::Json* list = data::readArray(object, "txs")) {
    txs.reserve(list->size());
    for (const data::Json& element : *list) txs.push_back(MainTxContent::fromJson(element));
  }
  return ZorScanApiBridgeResponse(data::readInteger(object, "count"),
                                  data::readText(object, "working_time"),
                                  data::readInteger(object, "request_count"), std::move(txs));
}

data::Json ZorScanApiBridgeResponse::toJson(const Clock& clock) const {
  data::Json json = data::Json::object();
  json["count"] = count();
  json["working_time"] = workingTime();
  json["request_count"] = requestCount();
  data::Json txs = data::Json::array();
  for (const MainTxContent& tx : txs_) txs.push_back(tx.toJson(clock));
  json["txs"] = std::move(txs);
  return json;
}

}  // namespace zw::net
