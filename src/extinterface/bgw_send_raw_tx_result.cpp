/*
 * Reads reqNo and txHash from a JSON object into two optional members, and writes them back under
 * the same two keys, with null for an absent one.
 */
#include "extinterface/bgw_send_raw_tx_result.h"

namespace zw::extinterface {

BgwSendRawTxResult BgwSendRawTxResult::fromJson(const Json& json) {
  json::requireObject(json, "send result");
  auto reqNo = json::readInteger(json, "reqNo");
  auto txHash = json::readText(json, "txHash");
  return BgwSendRawTxResult(reqNo, std::move(txHash));
}

Json BgwSendRawTxResult::toJson() const {
  Json out = Json::object();
  out["reqNo"] = json::orNull(reqNo_);
  out["txHash"] = json::orNull(txHash_);
  return out;
}

}  // namespace zw::extinterface
