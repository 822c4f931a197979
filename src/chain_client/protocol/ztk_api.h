#pragma once

#include <string>

#include "chain_client/core/request/rpc_answer.h"
#include "chain_client/core/response/get_contract_account_response.h"
#include "chain_client/core/response/get_contract_response.h"
#include "chain_client/protocol/service_api.h"

namespace zw::chain {

// Token contracts and token holdings of the chain.
class ZtkAPI : public ServiceAPI {
 public:
  using ServiceAPI::ServiceAPI;

  // [contract, "latest"]
  GetContractResponse getContract(const std::string& contract) const;
  // [contract, account, "latest"]
  GetContractAccountResponse getContractAccount(const std::string& contract,
                                                const std::string& account) const;
  // The same without waiting: `done` runs on the HTTP client's thread.
  void startGetContractAccount(const std::string& contract, const std::string& account,
                               RpcDone<GetContractAccountResponse> done) const;
};

}  // namespace zw::chain
