#pragma once

#include <optional>
#include <string>

#include "chain_client/core/request/rpc_answer.h"
#include "chain_client/core/response/call_response.h"
#include "chain_client/core/response/get_balance_response.h"
#include "chain_client/core/response/get_deposit_response.h"
#include "chain_client/core/response/get_transaction_count_response.h"
#include "chain_client/core/response/send_transaction_response.h"
#include "chain_client/protocol/service_api.h"
#include "chain_client/utils/hex.h"

namespace zw::chain {

// Named arguments of ZorAPI::call.
struct ZorCallOptions {
  std::string defaultBlockParameter = "latest";
  // Written as "0x0" when absent; no caller passes them today.
  std::optional<BigInt> gas = std::nullopt;
  std::optional<BigInt> gasPrice = std::nullopt;
  std::optional<BigInt> value = std::nullopt;
  uint64_t type = 1;
};

// Coin balance, nonce, deposit, contract call and sending of the chain.
// Addresses are passed through exactly as given.
class ZorAPI : public ServiceAPI {
 public:
  using ServiceAPI::ServiceAPI;

  // [address, "latest"]
  GetBalanceResponse getBalance(const std::string& address) const;
  // [address, "pending"]
  GetTransactionCountResponse getTransactionCount(const std::string& address) const;
  // [address, "latest"]
  GetDepositResponse getDeposit(const std::string& address) const;
  // The same without waiting: `done` runs on the HTTP client's thread.
  void startGetDeposit(const std::string& address, RpcDone<GetDepositResponse> done) const;
  // [{"from","to","gas","gasPrice","value","data","type"}, defaultBlockParameter]
  CallResponse call(const std::string& from, const std::string& to, const Bytes& data,
                    const ZorCallOptions& options = {}) const;
  // ["0x" + lower-case hex of the signed transaction]
  SendTransactionResponse sendRawTransaction(const Bytes& signedTransaction) const;
};

}  // namespace zw::chain
