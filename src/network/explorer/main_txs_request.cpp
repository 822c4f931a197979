/*
 * Builds the URL and JSON form of a transaction list query, with both URL overloads sharing one
 * path builder.
 */
#include "network/explorer/main_txs_request.h"

#include "network/explorer/explorer_origin.h"
#include "network/explorer/percent_encode.h"

namespace zw::net {

std::string MainTxsRequest::toRequestUrl(std::string_view origin) const {
  // Address "ab" and page 1 give "/main/txs?address=ab&page=1&size=100".
  std::string params = address_.empty() ? "" : "address=" + percentEncode(address_);
  return std::string(origin) + "/main/txs?" + params + "&page=" + std::to_string(page_) +
         "&size=" + std::to_string(kSize);
}

std::string MainTxsRequest::toRequestUrl(NetworkChannel channel) const {
  return toRequestUrl(explorerOrigin(channel));
}

Json MainTxsRequest::toJson() const {
  Json json = Json::object();
  // The JSON form also carries blockNumber and txType, which the URL does not send.
  json["address"] = address_;
  json["blockNumber"] = json::orNull(blockNumber_);
  json["txType"] = kTxType;
  json["page"] = page_;
  json["size"] = kSize;
  return json;
}

}  // namespace zw::net
