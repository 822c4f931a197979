#include "network/explorer/main_tx_request.h"

#include "network/explorer/percent_encode.h"

namespace zw::net {

std::string MainTxRequest::toRequestUrl(std::string_view origin) const {
  return std::string(origin) + "/main/txs/" + percentEncode(txHash_);
}

Json MainTxRequest::toJson() const {
  Json json = Json::object();
  json["txHash"] = txHash_;
  return json;
}

}  // namespace zw::net
