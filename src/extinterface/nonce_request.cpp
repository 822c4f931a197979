/*
 * Builds the JSON body of the nonce request from the fixed service id and the message.
 */
#include "extinterface/nonce_request.h"

namespace zw::extinterface {

Json NonceRequest::toJson() const {
  Json out = Json::object();
  out["serviceId"] = kCommonServiceId;
  out["message"] = message_.toJson();
  return out;
}

}  // namespace zw::extinterface
