/*
 * Reads token contracts and an account's holdings under them, the holdings either blocking or by
 * callback. Both forms spell out the same method name and parameters, so a change to one has to be
 * made in the other.
 */
#include "chain_client/protocol/ztk_api.h"

namespace zw::chain {

GetContractResponse ZtkAPI::getContract(const std::string& contract) const {
  return GetContractResponse::fromJsonString(post("ztk_getContract", {contract, "latest"}));
}

GetContractAccountResponse ZtkAPI::getContractAccount(const std::string& contract,
                                                      const std::string& account) const {
  return GetContractAccountResponse::fromJsonString(
      post("ztk_getContractAccount", {contract, account, "latest"}));
}

void ZtkAPI::startGetContractAccount(const std::string& contract, const std::string& account,
                                     RpcDone<GetContractAccountResponse> done) const {
  start("ztk_getContractAccount", {contract, account, "latest"}, readInto(std::move(done)));
}

}  // namespace zw::chain
