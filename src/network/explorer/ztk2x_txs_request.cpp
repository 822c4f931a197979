/*
 * Turns one page query for an account's token transfers into a request URL or a JSON object.
 */
#include "network/explorer/ztk2x_txs_request.h"

#include "network/explorer/explorer_origin.h"
#include "network/explorer/percent_encode.h"

namespace zw::net {

std::string Ztk2xTxsRequest::toRequestUrl(std::string_view origin) const {
  // Both texts are percent-encoded, so a reserved character in them cannot change the path or add
  // a query parameter.
  return std::string(origin) + "/ztk-20/" + percentEncode(ztkAddress_) +
         "/txs?zorId=" + percentEncode(zorId_) + "&page=" + std::to_string(page_) +
         "&size=" + std::to_string(kSize);
}

std::string Ztk2xTxsRequest::toRequestUrl(NetworkChannel channel) const {
  return toRequestUrl(explorerOrigin(channel));
}

Json Ztk2xTxsRequest::toJson() const {
  Json json = Json::object();
  json["ztk_address"] = ztkAddress_;
  json["zorId"] = zorId_;
  json["page"] = page_;
  json["size"] = kSize;
  return json;
}

}  // namespace zw::net
