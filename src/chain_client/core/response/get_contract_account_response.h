#pragma once

#include <string_view>

#include "chain_client/core/model/contract_account.h"
#include "chain_client/core/response/g_zor_response.h"

namespace zw::chain {

// Reply of "ztk_getContractAccount".
class GetContractAccountResponse : public GZorResponse<ContractAccount> {
 public:
  static GetContractAccountResponse fromJsonString(std::string_view text) {
    GetContractAccountResponse reply;
    reply.parse(text);
    return reply;
  }

  // The record, or the record of defaults for an error reply (check hasError()).
  ContractAccount getContractAccount() const {
    return fallsBack() ? ContractAccount::fromJson(nlohmann::json::object()) : *result();
  }
};

}  // namespace zw::chain
