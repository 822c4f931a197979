/*
 * Holds the parameters of one history query and renders them as JSON, without checking that type
 * and token contract agree.
 */
#include "network/explorer/client_request.h"

namespace zw::net {

ClientRequest::ClientRequest(std::optional<std::string> latestHash, std::string zorId,
                             std::string type, std::optional<std::string> ztkAddress)
    : type_(std::move(type)),
      zorId_(std::move(zorId)),
      ztkAddress_(std::move(ztkAddress)),
      latestHash_(std::move(latestHash)) {}

Json ClientRequest::toJson() const {
  Json json = Json::object();
  json["type"] = type_;
  json["zorId"] = zorId_;
  // Absent values stay in the output as null, so the set of keys is constant.
  json["ztkAddress"] = json::orNull(ztkAddress_);
  json["latestHash"] = json::orNull(latestHash_);
  json["size"] = size_;
  return json;
}

}  // namespace zw::net
