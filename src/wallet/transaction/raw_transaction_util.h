#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "chain_client/crypto/ec_key_pair.h"
#include "chain_client/utils/hex.h"
#include "common/network_type.h"
#include "data/coin_service_info.h"
#include "keystore/keystore.h"
#include "wallet/transaction/calc_result.h"

namespace zw::wallet {

// A node refused the signed transaction. The message is the JSON of the
// node's error object ({"code":…,"message":…}), or "null" when the reply had
// neither an error nor a result.
class TransactionRejected : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The node could not price a token transfer (an error reply to the gas
// estimate). Nothing is signed.
class GasEstimateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The token's number of decimals could not be read. Nothing is signed.
class TokenDecimalsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Turns a confirmed send into a signed transaction on the wire: prices it,
// builds it from the keystore's key, signs it, sends it through the node
// registry (or the coin's own gateway) and remembers the recipient in the
// address book. The send sheet calls, in this order: amountDecimals and
// ValueConverter for the typed amount, calcZorGas or calcEthGas, then
// sendZorTransaction or sendEthTransaction.
//
// Synchronous: every call waits for its requests, so it runs on a worker.
// Sends from one account on one chain are serialised from the nonce request
// to the node's answer, so two sends started together never take the same
// nonce.
class RawTransactionUtil {
 public:
  static constexpr int64_t kZorCoinGasLimit = 49000;
  static constexpr int64_t kEthCoinGasLimit = 29000;
  // Address-book currency ids: one entry per chain, whatever coin was sent.
  static constexpr const char* kZorAddressBookId = "000000000001";
  static constexpr const char* kEthAddressBookId = "010000000002";

  // How many decimals the coin's amounts have: 18 for ZOR, ZTK tokens and
  // Ether; an ERC-20 token's own decimals(), read from its contract.
  // TokenDecimalsError when the token does not answer with a sane number.
  static unsigned amountDecimals(const data::CoinServiceInfo& coin);

  // A coin transfer: type 0, 49,000 gas, the amount as value, no request.
  // A ZTK20 or ZTK21 token: type 1, the TRANSFER payload as data, its gas,
  // value 0. Any other token type: "not support operation.".
  static CalcResult calcZorGas(const data::CoinServiceInfo& coin, const std::string& recipient,
                               const std::optional<chain::BigInt>& amount);

  // Ether: 29,000 gas and the amount as value, no request. An ERC-20 token:
  // transfer(recipient, amount) as data and the node's gas estimate;
  // GasEstimateError when the node answers the estimate with an error.
  static CalcResult calcEthGas(const data::CoinServiceInfo& coin,
                               const keystore::Keystore& keystore, const std::string& recipient,
                               const std::optional<chain::BigInt>& amount);

  // Signs with SHA3-256 over the materials of the gateway (or, failing
  // that, of the node and the local node table) and sends; the hash.
  static std::string sendZorTransaction(const data::CoinServiceInfo& coin, const chain::Bytes& data,
                                        const chain::BigInt& gasLimit,
                                        const chain::BigInt& gasPrice,
                                        const chain::ECKeyPair& keyPair,
                                        const keystore::Keystore& keystore,
                                        const std::string& recipient,
                                        const std::string& destination, int txType,
                                        const std::optional<chain::BigInt>& value);

  // Signs with Keccak-256 and the EIP-155 chain id of the selected network
  // and sends through the registry's Ethereum client; the hash.
  static std::string sendEthTransaction(const data::CoinServiceInfo& coin, const chain::Bytes& data,
                                        const chain::BigInt& gasLimit,
                                        const chain::BigInt& gasPrice,
                                        const chain::ECKeyPair& keyPair,
                                        const keystore::Keystore& keystore,
                                        const std::string& recipient,
                                        const std::string& destination,
                                        const std::optional<chain::BigInt>& value);

  // Chain ids of the selected network.
  static int64_t zorChainId(Network network);
  static int64_t ethChainId(Network network);

 private:
  // The recipient (without "0x") as used once more with this chain; true
  // when the address book took the row.
  static bool updateAddressBook(const std::string& currencyId, const std::string& recipient,
                                const std::string& rawHex, const std::string& hash);
};

}  // namespace zw::wallet
