/*
 * Builds the JSON body of the send-sign request from the fixed service id, message and signature.
 */
#include "extinterface/send_sign_request.h"

namespace zw::extinterface {

Json SendSignRequest::toJson() const {
  Json out = Json::object();
  out["serviceId"] = kCommonServiceId;
  out["message"] = message_.toJson();
  out["sign"] = sign_.toJson();
  return out;
}

}  // namespace zw::extinterface
