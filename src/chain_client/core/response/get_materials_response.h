#pragma once

#include <string_view>

#include "chain_client/core/model/materials.h"
#include "chain_client/core/response/g_zor_response.h"

namespace zw::chain {

// Reply of "bgw_getMaterials".
class GetMaterialsResponse : public GZorResponse<Materials> {
 public:
  static GetMaterialsResponse fromJsonString(std::string_view text) {
    GetMaterialsResponse reply;
    reply.parse(text);
    return reply;
  }

  // The record, or the record of defaults (chain id 1, fork id 0, node id
  // "0x", nonce "0") for an error reply (check hasError()).
  Materials getMaterials() const {
    return fallsBack() ? Materials::fromJson(nlohmann::json::object()) : *result();
  }
};

}  // namespace zw::chain
