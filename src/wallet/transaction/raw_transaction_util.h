#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "chain_client/crypto/ec_key_pair.h"
#include "chain_client/utils/hex.h"
#include "common/network_type.h"
#include "data/coin_service_info.h"
#include "keystore/keystore.h"
#include "wallet/transaction/calc_result.h"
#include "wallet/transaction/send_request.h"
#include "wallet/transaction/transaction_assembler.h"
#include "wallet/wallet_context.h"
#include "wallet/wallet_error.h"

namespace zw::wallet {

// A node refused the signed transaction. The message is the JSON of the
// node's error object ({"code":…,"message":…}), or "null" when the reply had
// neither an error nor a result.
class TransactionRejected : public WalletError {
 public:
  explicit TransactionRejected(const std::string& message)
      : WalletError(Kind::TransactionRejected, message) {}
};

// The signed transaction went to the network, but what came back does not
// tell whether it was taken: no answer in time, a connection that closed, an
// error page of a gateway, or a reply that does not read. It may still be
// mined, so this is never "not sent": `hash` is the wallet's own hash of the
// transaction, for looking it up before anything is sent again.
class SendOutcomeUnknown : public WalletError {
 public:
  SendOutcomeUnknown(std::string hash, const std::string& cause)
      : WalletError(Kind::OutcomeUnknown, cause), hash_(std::move(hash)) {}
  const std::string& hash() const { return hash_; }

 private:
  std::string hash_;
};

// The node could not price a token transfer (an error reply to the gas
// estimate). Nothing is signed.
class GasEstimateError : public WalletError {
 public:
  explicit GasEstimateError(const std::string& message)
      : WalletError(Kind::GasEstimateFailed, message) {}
};

// The token's number of decimals could not be read. Nothing is signed.
class TokenDecimalsError : public WalletError {
 public:
  explicit TokenDecimalsError(const std::string& message)
      : WalletError(Kind::TokenDecimalsUnreadable, message) {}
};

// Turns a confirmed send into a signed transaction on the wire: prices it,
// builds it from the keystore's key, signs it, sends it through the node
// registry (or the coin's own gateway) and remembers the recipient in the
// address book. The send sheet calls, in this order: amountDecimals and
// ValueConverter for the typed amount, calcZorGas or calcEthGas, then
// sendTransaction with SendRequest::fromCalculation and the password.
//
// Every call takes the world it works in from its WalletContext and looks
// nothing up elsewhere. Synchronous: every call waits for its requests, so
// it runs on a worker. Sends from one account on one chain are serialised
// from the nonce request to the node's answer, so two sends started together
// never take the same nonce. Failures are WalletError (kinds in
// wallet_error.h), keystore::KeystoreError for a keystore that does not open,
// chain::NoClientError for an empty registry, chain::HttpError for a node
// that could not be reached, SendOutcomeUnknown for a broadcast whose answer
// was lost.
class RawTransactionUtil {
 public:
  static constexpr int64_t kZorCoinGasLimit = 49000;
  static constexpr int64_t kEthCoinGasLimit = 29000;
  // The chains' own coins. Only these are sent without a contract: a token's
  // id without one is refused, or a transfer of the chain's coin would be
  // signed while the person confirmed the token.
  static constexpr const char* kZorCoinId = "000000000001";
  static constexpr const char* kEtherCoinId = "010000000002";
  // Address-book currency ids: one entry per chain, whatever coin was sent.
  static constexpr const char* kZorAddressBookId = "000000000001";
  static constexpr const char* kEthAddressBookId = "010000000002";

  // How many decimals the coin's amounts have: 18 for ZOR, ZTK tokens and
  // Ether; an ERC-20 token's own decimals(), read from its contract.
  // TokenDecimalsError when the token does not answer with a sane number.
  static unsigned amountDecimals(const WalletContext& context, const data::CoinServiceInfo& coin);

  // The gas of a transfer is decided here and nowhere else: the fee step
  // asks these two for the transfer it prices (the widest one of a ZTK
  // token, a transfer of nothing to the sender of an ERC-20 token), and the
  // send for the transfer entered, whose gas the fee list then shows and the
  // transaction is signed with.
  //
  // A coin transfer: type 0, 49,000 gas, the amount as value, no request.
  // A ZTK20 or ZTK21 token: type 1, the TRANSFER payload as data, its gas,
  // value 0. Any other token type: "not support operation.".
  static CalcResult calcZorGas(const WalletContext& context, const data::CoinServiceInfo& coin,
                               const std::string& recipient,
                               const std::optional<chain::BigInt>& amount);

  // Ether: 29,000 gas and the amount as value, no request. An ERC-20 token:
  // transfer(recipient, amount) as data and the node's gas estimate;
  // GasEstimateError when the node answers the estimate with an error or
  // with no gas at all.
  static CalcResult calcEthGas(const WalletContext& context, const data::CoinServiceInfo& coin,
                               const keystore::Keystore& keystore, const std::string& recipient,
                               const std::optional<chain::BigInt>& amount);

  // The send the application makes: opens the keystore with the password
  // (a wrong one: keystore::KeystoreError kind WrongPassword), checks the key
  // against the keystore's public-key hash, and signs and sends on the coin's
  // chain (zorvane or Ethereum; any other: "not support operation."). The
  // private key stays inside this call and is wiped before it returns.
  // `unlocked`, when given, is called on this thread once the keystore has
  // opened and before anything is signed, so a caller can say that the
  // password was right and the transaction is on its way.
  // The transaction hash; empty when the node accepted the transaction but
  // answered something other than a hash ("0x" and 64 hex digits), which is
  // then neither stored in the address book nor returned.
  static std::string sendTransaction(const WalletContext& context, const SendRequest& request,
                                     const keystore::Keystore& keystore,
                                     const std::string& password,
                                     const std::function<void()>& unlocked = {});

  // The two halves sendTransaction ends in, for a key already open.
  // Zorvane: signs with SHA3-256 over the materials of the gateway (or,
  // failing that, of the node and the local node table) and sends.
  static std::string sendZorTransaction(const WalletContext& context, const SendRequest& request,
                                        const chain::ECKeyPair& keyPair,
                                        const keystore::Keystore& keystore);
  // Ethereum: signs with Keccak-256 and the EIP-155 chain id of the
  // context's network and sends through the registry's Ethereum client.
  static std::string sendEthTransaction(const WalletContext& context, const SendRequest& request,
                                        const chain::ECKeyPair& keyPair,
                                        const keystore::Keystore& keystore);

  // Chain ids of the selected network.
  static int64_t zorChainId(Network network);
  static int64_t ethChainId(Network network);

 private:
  // The signing materials of a zorvane send: the gateway's, or else the
  // node table's node, the network's chain id and the pending count.
  static ZorSigningMaterials zorMaterials(const WalletContext& context,
                                          const chain::Web3Service& client,
                                          const std::string& account);
  // Called inside the handler of a broadcast that failed: rethrows the
  // failure when the transaction never left; otherwise it may have been
  // taken, so it is remembered as a sent one and SendOutcomeUnknown is thrown
  // under `ownHash`.
  [[noreturn]] static void broadcastFailed(const WalletContext& context,
                                           const std::string& currencyId,
                                           const std::string& recipient,
                                           const chain::Bytes& signedTransaction,
                                           const std::string& ownHash);
  // updateAddressBook after an accepted send; its failure is logged and
  // never fails the send.
  static void rememberRecipient(const WalletContext& context, const std::string& currencyId,
                                const std::string& recipient, const chain::Bytes& signedTransaction,
                                const std::string& hash);
  // The recipient (without "0x") as used once more with this chain; true
  // when the address book took the row.
  static bool updateAddressBook(const WalletContext& context, const std::string& currencyId,
                                const std::string& recipient, const std::string& rawHex,
                                const std::string& hash);
};

}  // namespace zw::wallet
