#include "extinterface/bgw_send_raw_tx_result.h"

namespace zw::extinterface {

BgwSendRawTxResult BgwSendRawTxResult::fromJson(const Json& json) {
  data::requireObject(json, "send result");
  auto reqNo = data::readInteger(json, "reqNo");
  auto txHash = data::readText(json, "txHash");
  return BgwSendRawTxResult(reqNo, std::move(txHash));
}

Json BgwSendRawTxResult::toJson() const {
  Json out = Json::object();
  out["reqNo"] = data::orNull(reqNo_);
  out["txHash"] = data::orNull(txHash_);
  return out;
}

}  // namespace zw::extinterface
