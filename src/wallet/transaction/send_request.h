#pragma once

#include <optional>
#include <string>

#include "chain_client/utils/hex.h"
#include "data/coin_service_info.h"
#include "wallet/transaction/calc_result.h"

namespace zw::wallet {

// One confirmed send, as the send sheet hands it over.
struct SendRequest {
  data::CoinServiceInfo coin;
  // The call data: the ZTK payload or the ERC-20 call; empty for a coin.
  chain::Bytes data;
  chain::BigInt gasLimit;
  chain::BigInt gasPrice;
  // The address the user entered; the address book remembers it.
  std::string recipient;
  // Where the transaction goes: "0x" and the coin's contract for a token
  // call, the recipient otherwise.
  std::string destination;
  // Zorvane only: 0 for a coin transfer, 1 for a ZTK token-contract call.
  int txType = 0;
  // What the transaction itself carries; zero when absent.
  std::optional<chain::BigInt> value;

  // The request the send sheet makes from its gas calculation: the
  // calculation's type, gas limit, value and call data (empty when it gave
  // none), and as destination "0x" followed by the coin's contract when it
  // gave call data, the recipient otherwise.
  static SendRequest fromCalculation(const data::CoinServiceInfo& coin, const CalcResult& calc,
                                     const std::string& recipient, const chain::BigInt& gasPrice);
};

}  // namespace zw::wallet
