#pragma once

#include <string_view>

#include "chain_client/core/model/citizen.h"
#include "chain_client/core/response/g_zor_response.h"

namespace zw::chain {

// Reply of "citizen_getCitizenByZorID"; callers read result(), absent when the node sent none.
class GetCitizenResponse : public GZorResponse<Citizen> {
 public:
  static GetCitizenResponse fromJsonString(std::string_view text) {
    GetCitizenResponse reply;
    reply.parse(text);
    return reply;
  }
};

}  // namespace zw::chain
