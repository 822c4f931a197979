#pragma once

#include <string_view>

#include "chain_client/core/model/contract.h"
#include "chain_client/core/response/g_zor_response.h"

namespace zw::chain {

// Reply of "ztk_getContract".
class GetContractResponse : public GZorResponse<Contract> {
 public:
  static GetContractResponse fromJsonString(std::string_view text) {
    GetContractResponse reply;
    reply.parse(text);
    return reply;
  }

  // The record, or the record of defaults for an error reply (check hasError()).
  Contract getContract() const {
    return fallsBack() ? Contract::fromJson(nlohmann::json::object()) : *result();
  }
};

}  // namespace zw::chain
