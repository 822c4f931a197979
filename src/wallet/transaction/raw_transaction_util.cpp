/*
 * Prices transfers on the zorvane chain and Ethereum, and signs and broadcasts them with the key
 * the password unlocks. Pricing yields a type, gas limit, value and data; a send takes such
 * figures from its request and does not price again. Each send checks its input, then reads the
 * nonce, signs and broadcasts while holding one lock for the account, and judges the node's answer
 * after releasing it. An accepted send, or one whose outcome is unclear, is noted in the address
 * book; a refused one, or one that never left, is not.
 */
#include "wallet/transaction/raw_transaction_util.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "chain_client/core/response/transaction_hash.h"
#include "chain_client/eth/abi/erc_function.h"
#include "chain_client/eth/abi/erc_function_coder.h"
#include "chain_client/eth/abi/uint.h"
#include "chain_client/ztk/ztk_calls.h"
#include "chain_client/ztk/ztk_gas.h"
#include "chain_client/ztk/ztk_standard_struct.h"
#include "common/hex_prefix.h"
#include "common/log.h"
#include "common/secure_memory.h"
#include "wallet/transaction/account_send_lock.h"
#include "wallet/transaction/broadcast_failure.h"
#include "wallet/transaction/gateway_client.h"
#include "wallet/transaction/transaction_assembler.h"
#include "wallet/transaction/value_converter.h"

namespace zw::wallet {
namespace {

using chain::BigInt;
using chain::Bytes;

// The sender named in the read-only decimals call, which needs no account of the wallet.
constexpr const char* kZeroAddress = "0x0000000000000000000000000000000000000000";

// The first two characters of the currency id tell the chain. A coin without an id belongs to
// neither chain, so a send of it is refused.
bool isEthereumCoin(const data::CoinServiceInfo& coin) {
  return coin.currencyId && coin.currencyId->rfind("01", 0) == 0;
}

bool isZorvaneCoin(const data::CoinServiceInfo& coin) {
  return coin.currencyId && coin.currencyId->rfind("00", 0) == 0;
}

WalletError nonceUnavailable(const std::string& account) {
  return WalletError(WalletError::Kind::NonceUnavailable,
                     "can not get to tx count from " + account + ".");
}

// The prefix is dropped first, so an id matches with or without 0x. A missing id is compared as
// empty text.
bool isChainCoin(const data::CoinServiceInfo& coin, std::string_view chainCoinId) {
  return stripHexPrefix(coin.currencyId.value_or("")) == chainCoinId;
}

// Bare hex, empty without a contract. Callers that need the 0x put it back themselves, so it
// cannot appear twice.
std::string contractOf(const data::CoinServiceInfo& coin) {
  return std::string(stripHexPrefix(coin.contract.value_or("")));
}

// What the node said when it refused a send.
template <class Reply>
std::string rejectionText(const Reply& reply) {
  // An error that is absent or only marks an empty result carries no words of the node, so the
  // text is "null".
  if (!reply.error() || *reply.error() == chain::JsonRpcError::emptyResult()) return "null";
  return reply.error()->toJson().dump();
}

// Logs the failure and builds the exception for the caller to throw. It carries the wallet's own
// hash, by which the transaction can still be looked up on the chain.
SendOutcomeUnknown outcomeUnknown(const std::exception_ptr& failure, const std::string& ownHash) {
  logCaughtFailure(LogChannel::Main,
                   "the transaction " + ownHash + " went out without a usable answer: ", failure,
                   LogWhen::Always);
  std::string cause = "no usable answer";
  // Rethrowing is the way to read the text of an exception held by pointer. One not derived from
  // std::exception has no text to read and keeps the default cause.
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    cause = error.what();
  } catch (...) {
  }
  return SendOutcomeUnknown(ownHash, cause);
}

// The hash of an accepted send: the wallet's own, of what it signed. The
// node's answer is only held against it; a node that names no hash, or
// another transaction's, is logged, and nothing it wrote there is stored
// or shown as the person's transaction.
template <class Reply>
std::string acceptedHash(const Reply& reply, const std::string& ownHash) {
  const std::optional<std::string> named = chain::transactionHashOf(reply.result());
  if (!named) {
    logAlways(LogChannel::Main, "the node answered no transaction hash; this one is " + ownHash);
  } else if (chain::transactionHashBytes(*named) != chain::transactionHashBytes(ownHash)) {
    // The comparison is between decoded bytes, not texts. A mismatch is only logged: the send was
    // accepted, and failing here could lead to paying twice.
    logAlways(LogChannel::Main, "the node answered another transaction's hash " + *named +
                                    "; this one is " + ownHash);
  }
  return ownHash;
}

}  // namespace

int64_t RawTransactionUtil::zorChainId(Network network) {
  switch (network) {
    case Network::MAIN_NET:
      return 1;
    case Network::TEST_NET:
      return 2;
    case Network::DEV_NET:
      return 3;
  }
  // Reached only by a value outside the three enumerators, which is treated as the main network.
  return 1;
}

int64_t RawTransactionUtil::ethChainId(Network network) {
  return network == Network::MAIN_NET ? 1 : 3;
}

// Asks the token contract itself for its decimals. Coins of other chains and Ether get the default
// without any request. An error reply, undecodable data or a number out of range is a
// TokenDecimalsError, while an exception thrown by the call itself passes through unchanged.
unsigned RawTransactionUtil::amountDecimals(const WalletContext& context,
                                            const data::CoinServiceInfo& coin) {
  if (!isEthereumCoin(coin) || !coin.hasContract()) return ValueConverter::kDefaultDecimals;
  const std::string contract = "0x" + contractOf(coin);
  const chain::eth::ErcFunction decimals = chain::eth::ErcFunction::decimals();
  const auto reply = context.ethWeb3Service()->eth().call(
      kZeroAddress, contract, chain::eth::ErcFunctionCoder::encode(decimals));
  const std::string failure = "can not read decimals of " + contract + ".";
  if (reply.hasError()) throw TokenDecimalsError(failure);
  chain::eth::ErcValues values;
  try {
    values = chain::eth::ErcFunctionCoder::decode(
        decimals, chain::hex::decode(stripHexPrefix(reply.getData())));
  } catch (const std::exception&) {
    throw TokenDecimalsError(failure);
  }
  // The decoded answer must be exactly one unsigned integer; any other shape leaves the pointer
  // null and is refused below.
  const auto* number =
      values.size() == 1 ? dynamic_cast<const chain::eth::Uint*>(values[0].get()) : nullptr;
  // The limit is checked on the big integer, before the conversion to unsigned, because a contract
  // may answer any 256-bit number. An answer of 6 passes through as 6.
  if (number == nullptr || number->toBigInt() > ValueConverter::kMaxDecimals) {
    throw TokenDecimalsError(failure);
  }
  return number->toBigInt().convert_to<unsigned>();
}

// The coin gets a fixed gas limit and carries the amount as its value. For a token the contract's
// reported standard picks the payload, and the gas is worked out from that payload here, not
// estimated by the node. A missing amount is priced as 0.
CalcResult RawTransactionUtil::calcZorGas(const WalletContext& context,
                                          const data::CoinServiceInfo& coin,
                                          const std::string& recipient,
                                          const std::optional<BigInt>& amount) {
  const BigInt units = amount.value_or(0);
  if (!coin.hasContract()) {
    if (!isChainCoin(coin, kZorCoinId)) {
      throw WalletError(WalletError::Kind::UnsupportedOperation, "not support operation.");
    }
    return CalcResult(0, kZorCoinGasLimit, units, std::nullopt);
  }

  const auto client = context.anyZorWeb3Service();
  // A node that could not answer (busy, not caught up) says nothing of the
  // token: read as no standard, it would be refused for good where a later
  // try may price it.
  const auto reply = client->ztk().getContract("0x" + contractOf(coin));
  if (reply.hasError()) {
    throw GasEstimateError("can not read the token's contract: " + rejectionText(reply));
  }
  const chain::Contract contract = reply.getContract();
  // The match is exact and case-sensitive; any type other than these two ends in the refusal
  // below.
  if (contract.type() == "ztk20") {
    const chain::Ztk20Struct payload(chain::Ztk20Transfer(recipient, units));
    // Recipient and amount travel inside the payload, so the value is 0. Sending 5 units of a
    // token gives type 1, value 0 and a payload naming 5.
    return CalcResult(1, chain::calcZtkNeedGas(payload), 0, payload.encodeParameters());
  }
  if (contract.type() == "ztk21") {
    const chain::Ztk21Struct payload(chain::Ztk21Transfer(recipient, units));
    return CalcResult(1, chain::calcZtkNeedGas(payload), 0, payload.encodeParameters());
  }
  throw WalletError(WalletError::Kind::UnsupportedOperation, "not support operation.");
}

// Ether gets a fixed gas limit and no request is made. For a token the node estimates the encoded
// transfer call, made from the keystore's address to the contract; the recipient appears only
// inside the data. The type is 0 in both cases.
CalcResult RawTransactionUtil::calcEthGas(const WalletContext& context,
                                          const data::CoinServiceInfo& coin,
                                          const keystore::Keystore& keystore,
                                          const std::string& recipient,
                                          const std::optional<BigInt>& amount) {
  const BigInt units = amount.value_or(0);
  if (!coin.hasContract()) {
    if (!isChainCoin(coin, kEtherCoinId)) {
      throw WalletError(WalletError::Kind::UnsupportedOperation, "not support operation.");
    }
    return CalcResult(0, kEthCoinGasLimit, units, std::nullopt);
  }

  const Bytes data =
      chain::eth::ErcFunctionCoder::encode(chain::eth::ErcFunction::transfer(recipient, units));
  const auto reply = context.ethWeb3Service()->eth().estimateGas("0x" + contractOf(coin), data,
                                                                 keystore.getEthereum());
  // A gas limit of zero would be signed and burn the fee for nothing.
  if (reply.hasError()) {
    throw GasEstimateError("can not estimate gas: " + rejectionText(reply));
  }
  // A quantity that does not read is the node's fault (QuantityError); no
  // gas at all is no estimate, and would be signed to burn the fee.
  const BigInt gas = reply.quantity();
  if (gas <= 0) throw GasEstimateError("can not estimate gas.");
  return CalcResult(0, gas, 0, data);
}

// Checks the chain first, so an unsupported coin is refused before the password is used. The key
// is restored once and lent to the chain's own send; an exception on the way still runs the
// wiping.
std::string RawTransactionUtil::sendTransaction(const WalletContext& context,
                                                const SendRequest& request,
                                                const keystore::Keystore& keystore,
                                                const std::string& password,
                                                const std::function<void()>& unlocked) {
  const bool zorvane = isZorvaneCoin(request.coin);
  if (!zorvane && !isEthereumCoin(request.coin)) {
    throw WalletError(WalletError::Kind::UnsupportedOperation, "not support operation.");
  }
  Bytes privateKey = keystore.crypto.restoreKey(password);
  // Declared after the key bytes and so destroyed before them: the wipe runs while the buffer
  // still exists.
  WipeOnExit wipeKey(privateKey);
  // ECKeyPair wipes its own copies when it goes.
  const chain::ECKeyPair keyPair(privateKey);
  // Reports that the password has opened the key, before any network request. If restoreKey
  // throws, this is not reached.
  if (unlocked) unlocked();
  return zorvane ? sendZorTransaction(context, request, keyPair, keystore)
                 : sendEthTransaction(context, request, keyPair, keystore);
}

// Materials and broadcast use the same client, so the nonce comes from the service that receives
// the transaction. Only an answer without an error leads to a returned hash; every other outcome
// is an exception.
std::string RawTransactionUtil::sendZorTransaction(const WalletContext& context,
                                                   const SendRequest& request,
                                                   const chain::ECKeyPair& keyPair,
                                                   const keystore::Keystore& keystore) {
  TransactionAssembler::checkGasLimit(request.gasLimit);
  // Must come before the cast to uint64_t below, where -1 would turn into 18446744073709551615.
  if (request.txType < 0) throw std::invalid_argument("negative transaction type.");
  // A key that is not the keystore's would sign for another account.
  keystore.checkPrivateKey(keyPair.privateKey32());
  const data::CoinServiceInfo& coin = request.coin;
  // A coin with its own gateway is sent there, by a client for this send
  // alone; every other coin through a random node of the registry.
  const std::shared_ptr<chain::Web3Service> client = coin.bgwUrl && !coin.bgwUrl->empty()
                                                         ? gatewayClient(*coin.bgwUrl, "0x")
                                                         : context.anyZorWeb3Service();
  const std::string account = keystore.getZorId();

  // Both outlive the inner block, because the answer is judged and the address book written after
  // the lock is released.
  Bytes signedTransaction;
  std::optional<chain::SendTransactionResponse> reply;
  {
    // Held from reading the nonce until the broadcast has been answered or has failed. Released
    // earlier, a second send of this account could read the same nonce.
    const AccountSendLock sendSlot("zor", account);
    const ZorSigningMaterials materials = zorMaterials(context, *client, account);
    // A type 1 transaction is addressed to the token contract, since the payload already names the
    // recipient. Without a contract it goes to "0x"; the other types use the destination as given.
    const std::string to = request.txType == 1
                               ? (coin.hasContract() ? contractOf(coin) : std::string("0x"))
                               : request.destination;
    const auto transaction = TransactionAssembler::zorTransaction(
        account, materials, request.gasPrice, request.gasLimit, to, request.value.value_or(0),
        request.data.empty() ? std::nullopt : std::optional<Bytes>(request.data),
        static_cast<uint64_t>(request.txType));
    signedTransaction = TransactionAssembler::signZor(transaction, materials, keyPair);
    // Only the broadcast is guarded. A failure while reading materials or signing happened before
    // anything was sent and passes to the caller as it is.
    try {
      reply.emplace(client->zor().sendRawTransaction(signedTransaction));
      requireAnswer(*reply);
    } catch (...) {
      broadcastFailed(context, kZorAddressBookId, request.recipient, signedTransaction,
                      chain::zorTransactionHash(signedTransaction));
    }
  }
  // The node answered with a real error, as an empty result has already been thrown by
  // requireAnswer. This is a plain refusal, so the recipient is not remembered.
  if (reply->hasError()) throw TransactionRejected(rejectionText(*reply));
  const std::string hash = acceptedHash(*reply, chain::zorTransactionHash(signedTransaction));
  rememberRecipient(context, kZorAddressBookId, request.recipient, signedTransaction, hash);
  return hash;
}

// Follows the same course as the zorvane send, but the nonce comes straight from the node's
// transaction count and the destination is used as given, with no contract put in its place.
std::string RawTransactionUtil::sendEthTransaction(const WalletContext& context,
                                                   const SendRequest& request,
                                                   const chain::ECKeyPair& keyPair,
                                                   const keystore::Keystore& keystore) {
  TransactionAssembler::checkGasLimit(request.gasLimit);
  keystore.checkPrivateKey(keyPair.privateKey32());
  const auto client = context.ethWeb3Service();
  const int64_t chainId = ethChainId(context.network);
  logPrint(LogChannel::Main,
           "chainId : " + std::to_string(chainId) + " / forkId : " + std::to_string(0));
  const std::string sender = keystore.getEthereum();

  Bytes signedTransaction;
  std::optional<chain::eth::SendTransactionResponse> reply;
  {
    // Covers the count, the signing and the broadcast together, so that the nonce is not read
    // again before this transaction is handed over.
    const AccountSendLock sendSlot("eth", sender);
    const auto count = client->eth().getTransactionCount(sender);
    if (count.hasError()) throw nonceUnavailable(sender);
    const chain::EthTransaction transaction{
        .nonce = count.quantity(),
        .gasPrice = request.gasPrice,
        .gasLimit = request.gasLimit,
        .to = request.destination,
        .value = request.value.value_or(0),
        .data = request.data.empty() ? std::nullopt : std::optional<Bytes>(request.data),
    };
    signedTransaction = TransactionAssembler::signEth(transaction, chainId, keyPair);
    try {
      reply.emplace(client->eth().sendRawTransaction(signedTransaction));
      requireAnswer(*reply);
    } catch (...) {
      // Always throws, so the code after the block can rely on a filled reply.
      broadcastFailed(context, kEthAddressBookId, request.recipient, signedTransaction,
                      chain::ethTransactionHash(signedTransaction));
    }
  }
  if (reply->hasError()) throw TransactionRejected(rejectionText(*reply));
  const std::string hash = acceptedHash(*reply, chain::ethTransactionHash(signedTransaction));
  rememberRecipient(context, kEthAddressBookId, request.recipient, signedTransaction, hash);
  return hash;
}

// Must be called from inside a catch block, since it reads and rethrows the exception in flight. A
// failure from before the connection goes on unchanged and may be retried; any other becomes
// SendOutcomeUnknown, after the recipient is remembered, because the transaction may already be on
// its way.
void RawTransactionUtil::broadcastFailed(const WalletContext& context,
                                         const std::string& currencyId,
                                         const std::string& recipient,
                                         const Bytes& signedTransaction,
                                         const std::string& ownHash) {
  const std::exception_ptr failure = std::current_exception();
  if (broadcastNeverLeft(failure)) throw;
  rememberRecipient(context, currencyId, recipient, signedTransaction, ownHash);
  throw outcomeUnknown(failure, ownHash);
}

// By now the transaction is out, so a failed address book update is logged and swallowed; passed
// on, it would make the send look failed. Dropping the 0x lets both spellings of an address share
// one row.
void RawTransactionUtil::rememberRecipient(const WalletContext& context,
                                           const std::string& currencyId,
                                           const std::string& recipient,
                                           const Bytes& signedTransaction,
                                           const std::string& hash) {
  try {
    updateAddressBook(context, currencyId, std::string(stripHexPrefix(recipient)),
                      chain::hex::encode(signedTransaction), hash);
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Main, "address book not updated: ");
  }
}

// Call it with the account's send lock held, as the nonce it returns is good for one transaction.
// Only an error reply from the gateway leads to the fallback; an exception thrown by the request
// leaves the method.
ZorSigningMaterials RawTransactionUtil::zorMaterials(const WalletContext& context,
                                                     const chain::Web3Service& client,
                                                     const std::string& account) {
  const auto given = client.bgw().getMaterials(account);
  if (!given.hasError()) {
    const chain::Materials materials = given.getMaterials();
    return {materials.requireChainId(), materials.forkId(), materials.nodeId(),
            materials.requireNonce()};
  }
  // No materials from the gateway: the node from the local node table, the
  // network's own chain id, the pending count as the nonce.
  ZorSigningMaterials materials;
  if (!context.memoryDb) throw std::runtime_error("not initialized.");
  const auto node = context.memoryDb->findNode(client.nodeZorId()).get();
  // A node missing from the table, or stored without an id, is written as "0x".
  materials.nodeId = !node.empty() && node.front().zorId ? *node.front().zorId : "0x";
  materials.chainId = zorChainId(context.network);
  materials.forkId = 0;
  const auto count = client.zor().getTransactionCount(account);
  if (count.hasError()) throw nonceUnavailable(account);
  materials.nonce = count.quantity();
  return materials;
}

// Finds or starts the recipient's row, raises its use count and replaces its body with the latest
// transaction. A first send stores a count of 1; a row at 4 goes to 5.
bool RawTransactionUtil::updateAddressBook(const WalletContext& context,
                                           const std::string& currencyId,
                                           const std::string& recipient, const std::string& rawHex,
                                           const std::string& hash) {
  // The count is read and written back: two sends finishing together must
  // not both write the same count.
  static std::mutex addressBookMutex;
  const std::lock_guard lock(addressBookMutex);
  const std::shared_ptr<db::PersonalizeDb>& personal = context.personalizeDb;
  if (!personal) throw std::runtime_error("not initialized.");
  const auto now = std::chrono::system_clock::now();
  const auto stored = personal->findAddress(currencyId, recipient).get();
  const db::AddressBookData row =
      stored.empty()
          ? db::AddressBookData(currencyId, recipient, "no_name", 0, now, std::nullopt, "")
          : stored.front();
  nlohmann::ordered_json body;
  body["raw"] = rawHex;
  body["hash"] = hash;
  // The name and the favourite mark stay as the row has them.
  db::AddressBookChanges changes;
  // A row without a count is taken as 0.
  changes.useCount = row.useCount.value_or(0) + 1;
  changes.updateDt = now;
  changes.body = body.dump();
  const db::AddressBookData updated = row.copyWith(changes);
  personal->addressBook().insertOrUpdate(updated);
  return true;
}

}  // namespace zw::wallet
