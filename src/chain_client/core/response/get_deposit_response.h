#pragma once

#include <string_view>

#include "chain_client/core/model/deposit.h"
#include "chain_client/core/response/g_zor_response.h"

namespace zw::chain {

// Reply of "zor_getDeposit".
class GetDepositResponse : public GZorResponse<Deposit> {
 public:
  static GetDepositResponse fromJsonString(std::string_view text) {
    GetDepositResponse reply;
    reply.parse(text);
    return reply;
  }

  // The record, or the record of defaults for an error reply (check hasError()).
  Deposit getDeposit() const {
    return fallsBack() ? Deposit::fromJson(nlohmann::json::object()) : *result();
  }
};

}  // namespace zw::chain
