#include "wallet/transaction/raw_transaction_util.h"

#include <nlohmann/json.hpp>

#include <mutex>

#include "chain_client/eth/abi/erc_function.h"
#include "chain_client/eth/abi/erc_function_coder.h"
#include "chain_client/eth/abi/uint.h"
#include "chain_client/protocol/web3_provider.h"
#include "chain_client/ztk/ztk_calls.h"
#include "chain_client/ztk/ztk_gas.h"
#include "chain_client/ztk/ztk_standard_struct.h"
#include "common/app_config.h"
#include "common/log.h"
#include "database/db_config.h"
#include "wallet/transaction/account_send_lock.h"
#include "wallet/transaction/transaction_assembler.h"
#include "wallet/transaction/value_converter.h"

namespace zw::wallet {
namespace {

using chain::BigInt;
using chain::Bytes;

constexpr const char* kZeroAddress = "0x0000000000000000000000000000000000000000";

bool isEthereumCoin(const data::CoinServiceInfo& coin) {
  return coin.currencyId && coin.currencyId->rfind("01", 0) == 0;
}

std::string contractOf(const data::CoinServiceInfo& coin) {
  return std::string(stripHexPrefix(coin.contract.value_or("")));
}

// What the node said when it refused a send.
template <class Reply>
std::string rejectionText(const Reply& reply) {
  if (!reply.error() || *reply.error() == chain::JsonRpcError::emptyResult()) return "null";
  return reply.error()->toJson().dump();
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
  return 1;
}

int64_t RawTransactionUtil::ethChainId(Network network) {
  return network == Network::MAIN_NET ? 1 : 3;
}

unsigned RawTransactionUtil::amountDecimals(const data::CoinServiceInfo& coin) {
  if (!isEthereumCoin(coin) || !coin.hasContract()) return ValueConverter::kDefaultDecimals;
  const std::string contract = "0x" + contractOf(coin);
  const chain::eth::ErcFunction decimals = chain::eth::ErcFunction::decimals();
  const auto reply = chain::Web3Provider::ethWeb3Service()->eth().call(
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
  const auto* number =
      values.size() == 1 ? dynamic_cast<const chain::eth::Uint*>(values[0].get()) : nullptr;
  if (number == nullptr || number->toBigInt() > ValueConverter::kMaxDecimals) {
    throw TokenDecimalsError(failure);
  }
  return number->toBigInt().convert_to<unsigned>();
}

CalcResult RawTransactionUtil::calcZorGas(const data::CoinServiceInfo& coin,
                                          const std::string& recipient,
                                          const std::optional<BigInt>& amount) {
  const BigInt units = amount.value_or(0);
  if (!coin.hasContract()) return CalcResult(0, kZorCoinGasLimit, units, std::nullopt);

  const auto client = chain::Web3Provider::anyZorWeb3Service();
  // An error reply gives a record of defaults, whose type is no standard.
  const chain::Contract contract = client->ztk().getContract("0x" + contractOf(coin)).getContract();
  if (contract.type() == "ztk20") {
    const chain::Ztk20Struct payload(chain::Ztk20Transfer(recipient, units));
    return CalcResult(1, chain::calcZtkNeedGas(payload), 0, payload.encodeParameters());
  }
  if (contract.type() == "ztk21") {
    const chain::Ztk21Struct payload(chain::Ztk21Transfer(recipient, units));
    return CalcResult(1, chain::calcZtkNeedGas(payload), 0, payload.encodeParameters());
  }
  throw std::runtime_error("not support operation.");
}

CalcResult RawTransactionUtil::calcEthGas(const data::CoinServiceInfo& coin,
                                          const keystore::Keystore& keystore,
                                          const std::string& recipient,
                                          const std::optional<BigInt>& amount) {
  const BigInt units = amount.value_or(0);
  if (!coin.hasContract()) return CalcResult(0, kEthCoinGasLimit, units, std::nullopt);

  const Bytes data =
      chain::eth::ErcFunctionCoder::encode(chain::eth::ErcFunction::transfer(recipient, units));
  const auto reply = chain::Web3Provider::ethWeb3Service()->eth().estimateGas(
      "0x" + contractOf(coin), data, keystore.getEthereum());
  // A gas limit of zero would be signed and burn the fee for nothing.
  if (reply.hasError()) {
    throw GasEstimateError("can not estimate gas: " + rejectionText(reply));
  }
  return CalcResult(0, reply.quantity(), 0, data);
}

std::string RawTransactionUtil::sendZorTransaction(
    const data::CoinServiceInfo& coin, const Bytes& data, const BigInt& gasLimit,
    const BigInt& gasPrice, const chain::ECKeyPair& keyPair, const keystore::Keystore& keystore,
    const std::string& recipient, const std::string& destination, int txType,
    const std::optional<BigInt>& value) {
  TransactionAssembler::checkGasLimit(gasLimit);
  if (txType < 0) throw std::invalid_argument("negative transaction type.");
  // A key that is not the keystore's would sign for another account.
  keystore.checkPrivateKey(keyPair.privateKey32());
  // A coin with its own gateway is sent there, by a client for this send
  // alone; every other coin through a random node of the registry.
  const std::shared_ptr<chain::Web3Service> client =
      coin.bgwUrl && !coin.bgwUrl->empty()
          ? std::make_shared<chain::Web3Service>(*coin.bgwUrl, "0x")
          : chain::Web3Provider::anyZorWeb3Service();
  const std::string account = keystore.getZorId();

  Bytes signedTransaction;
  std::optional<chain::SendTransactionResponse> reply;
  {
    const AccountSendLock sendSlot("zor", account);
    ZorSigningMaterials materials;
    const auto materialsReply = client->bgw().getMaterials(account);
    if (!materialsReply.hasError()) {
      const chain::Materials given = materialsReply.getMaterials();
      materials = {given.chainId(), given.forkId(), given.nodeId(), given.requireNonce()};
    } else {
      const auto node = db::memoryDb()->findNode(client->nodeZorId()).get();
      materials.nodeId = !node.empty() && node.front().zorId ? *node.front().zorId : "0x";
      materials.chainId = zorChainId(config::network());
      materials.forkId = 0;
      const auto count = client->zor().getTransactionCount(account);
      if (count.hasError()) {
        throw std::runtime_error("can not get to tx count from " + account + ".");
      }
      materials.nonce = count.quantity();
    }
    const std::string to =
        txType == 1 ? (coin.hasContract() ? contractOf(coin) : std::string("0x")) : destination;
    const auto transaction = TransactionAssembler::zorTransaction(
        account, materials, gasPrice, gasLimit, to, value.value_or(0),
        data.empty() ? std::nullopt : std::optional<Bytes>(data), static_cast<uint64_t>(txType));
    signedTransaction = TransactionAssembler::signZor(transaction, materials, keyPair);
    reply.emplace(client->zor().sendRawTransaction(signedTransaction));
  }
  if (reply->hasError()) throw TransactionRejected(rejectionText(*reply));
  const std::string hash = reply->getTransactionHash();

  try {
    updateAddressBook(kZorAddressBookId, std::string(stripHexPrefix(recipient)),
                      chain::hex::encode(signedTransaction), hash);
  } catch (const std::exception& error) {
    logPrint(LogChannel::Main, std::string("address book not updated: ") + error.what());
  }
  return hash;
}

std::string RawTransactionUtil::sendEthTransaction(
    const data::CoinServiceInfo& /*coin*/, const Bytes& data, const BigInt& gasLimit,
    const BigInt& gasPrice, const chain::ECKeyPair& keyPair, const keystore::Keystore& keystore,
    const std::string& recipient, const std::string& destination,
    const std::optional<BigInt>& value) {
  TransactionAssembler::checkGasLimit(gasLimit);
  keystore.checkPrivateKey(keyPair.privateKey32());
  const auto client = chain::Web3Provider::ethWeb3Service();
  const int64_t chainId = ethChainId(config::network());
  logPrint(LogChannel::Main,
           "chainId : " + std::to_string(chainId) + " / forkId : " + std::to_string(0));
  const std::string sender = keystore.getEthereum();

  Bytes signedTransaction;
  std::optional<chain::eth::SendTransactionResponse> reply;
  {
    const AccountSendLock sendSlot("eth", sender);
    const auto count = client->eth().getTransactionCount(sender);
    if (count.hasError()) {
      throw std::runtime_error("can not get to tx count from " + sender + ".");
    }
    const chain::EthTransaction transaction{
        .nonce = count.quantity(),
        .gasPrice = gasPrice,
        .gasLimit = gasLimit,
        .to = destination,
        .value = value.value_or(0),
        .data = data.empty() ? std::nullopt : std::optional<Bytes>(data),
    };
    signedTransaction = TransactionAssembler::signEth(transaction, chainId, keyPair);
    reply.emplace(client->eth().sendRawTransaction(signedTransaction));
  }
  if (reply->hasError()) throw TransactionRejected(rejectionText(*reply));
  const std::string hash = reply->getTransactionHash();

  try {
    updateAddressBook(kEthAddressBookId, std::string(stripHexPrefix(recipient)),
                      chain::hex::encode(signedTransaction), hash);
  } catch (const std::exception& error) {
    logPrint(LogChannel::Main, std::string("address book not updated: ") + error.what());
  }
  return hash;
}

bool RawTransactionUtil::updateAddressBook(const std::string& currencyId,
                                           const std::string& recipient,
                                           const std::string& rawHex, const std::string& hash) {
  // The count is read and written back: two sends finishing together must
  // not both write the same count.
  static std::mutex addressBookMutex;
  const std::lock_guard lock(addressBookMutex);
  const auto personal = db::personalizeDb();
  const auto now = std::chrono::system_clock::now();
  const auto stored = personal->findAddress(currencyId, recipient).get();
  const db::AddressBookData row =
      stored.empty() ? db::AddressBookData(currencyId, recipient, "no_name", 0, now, std::nullopt, "")
                     : stored.front();
  nlohmann::ordered_json body;
  body["raw"] = rawHex;
  body["hash"] = hash;
  // The name and the favourite mark stay as the row has them.
  db::AddressBookChanges changes;
  changes.useCount = row.useCount.value_or(0) + 1;
  changes.updateDt = now;
  changes.body = body.dump();
  const db::AddressBookData updated = row.copyWith(changes);
  personal->addressBook().insertOrUpdate(updated);
  return true;
}

}  // namespace zw::wallet
