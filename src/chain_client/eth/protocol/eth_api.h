#pragma once

#include <optional>
#include <string>

#include "chain_client/core/request/rpc_answer.h"
#include "chain_client/eth/core/response/call_response.h"
#include "chain_client/eth/core/response/estimate_response.h"
#include "chain_client/eth/core/response/get_balance_response.h"
#include "chain_client/eth/core/response/get_gas_price_response.h"
#include "chain_client/eth/core/response/get_transaction_count_response.h"
#include "chain_client/eth/core/response/send_transaction_response.h"
#include "chain_client/eth/protocol/service_api.h"
#include "chain_client/utils/hex.h"

namespace zw::chain::eth {

// The six standard Ethereum methods the wallet uses. Addresses are
// "0x"-prefixed and passed through exactly as given.
class EthAPI : public ServiceAPI {
 public:
  using ServiceAPI::ServiceAPI;

  // [address, "latest"]
  GetBalanceResponse getBalance(const std::string& address) const;
  // The same without waiting: `done` runs on the HTTP client's thread.
  void startGetBalance(const std::string& address, RpcDone<GetBalanceResponse> done) const;
  // [address, "pending"]
  GetTransactionCountResponse getTransactionCount(const std::string& address) const;
  // []
  GetGasPriceResponse gasPrice() const;
  // [{"to", "from", "data"}, "latest"]: note the member order differs from
  // the argument order.
  EstimateResponse estimateGas(const std::string& to, const Bytes& data,
                               const std::string& from) const;
  // [{"from", "to", "data"}, defaultBlockParameter]; no data sends "0x".
  CallResponse call(const std::string& from, const std::string& to,
                    const std::optional<Bytes>& data = std::nullopt,
                    const std::string& defaultBlockParameter = "latest") const;
  // The same at the latest block without waiting: `done` runs on the HTTP
  // client's thread.
  void startCall(const std::string& from, const std::string& to, const std::optional<Bytes>& data,
                 RpcDone<CallResponse> done) const;
  // ["0x" + lower-case hex of the signed transaction]
  SendTransactionResponse sendRawTransaction(const Bytes& signedTransaction) const;
};

}  // namespace zw::chain::eth
