/*
 * Builds the URL and JSON form of a single-transaction lookup; the channel overload finds the
 * origin and leaves the path to the other one.
 */
#include "network/explorer/main_tx_request.h"

#include "network/explorer/explorer_origin.h"
#include "network/explorer/percent_encode.h"

namespace zw::net {

std::string MainTxRequest::toRequestUrl(std::string_view origin) const {
  return std::string(origin) + "/main/txs/" + percentEncode(txHash_);
}

std::string MainTxRequest::toRequestUrl(NetworkChannel channel) const {
  return toRequestUrl(explorerOrigin(channel));
}

Json MainTxRequest::toJson() const {
  Json json = Json::object();
  json["txHash"] = txHash_;
  return json;
}

}  // namespace zw::net
