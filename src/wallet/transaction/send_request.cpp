/*
 * Combines a gas calculation with the coin, gas price and entered recipient into one request,
 * where the presence of call data decides the destination.
 */
#include "wallet/transaction/send_request.h"

#include "common/hex_prefix.h"

namespace zw::wallet {

SendRequest SendRequest::fromCalculation(const data::CoinServiceInfo& coin, const CalcResult& calc,
                                         const std::string& recipient,
                                         const chain::BigInt& gasPrice) {
  SendRequest request;
  request.coin = coin;
  request.data = calc.data.value_or(chain::Bytes{});
  request.gasLimit = calc.gasLimit;
  request.gasPrice = gasPrice;
  request.recipient = recipient;
  const bool contractCall = !request.data.empty();
  // Stripping before adding the prefix keeps a contract stored as "0xab" from becoming "0x0xab".
  request.destination =
      contractCall ? "0x" + std::string(stripHexPrefix(coin.contract.value_or(""))) : recipient;
  request.txType = calc.txType;
  request.value = calc.value;
  return request;
}

}  // namespace zw::wallet
