#include "network/updater/balance_updater.h"

#include <algorithm>
#include <exception>
#include <future>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <utility>

#include "chain_client/eth/abi/erc_function.h"
#include "chain_client/eth/abi/erc_function_coder.h"
#include "chain_client/eth/abi/utf8_string.h"
#include "chain_client/eth/abi/zor_receipt_account_of.h"
#include "chain_client/eth/protocol/web3_service.h"
#include "chain_client/protocol/web3_service.h"
#include "chain_client/utils/number_text.h"
#include "data/bitcoin_balance.h"
#include "data/coin_service_info.h"
#include "database/batch.h"
#include "keystore/keystore_addresses.h"
#include "network/updater/bounded_pool.h"
#include "network/updater/updater_support.h"
#include "network/updater/whole_coins.h"

namespace zw::net {
namespace {

using chain::BigInt;
using chain::eth::ErcFunction;
using chain::eth::ErcFunctionCoder;
using updater::CoinFamily;
using updater::logLazy;
using updater::requireGoodReply;
// A quantity that does not read must never become a stored zero.
using chain::parseQuantity;

constexpr unsigned kChainDecimals = 18;
constexpr unsigned kBitcoinDecimals = 8;

using Coin = updater::CoinRef;

// One pair's outcome: a row to store, nothing (the pair failed and was
// logged), or a failure that ends the run here.
struct Outcome {
  std::optional<db::BalanceData> row;
  std::exception_ptr fatal;
};

Outcome fatal() { return Outcome{std::nullopt, std::current_exception()}; }

db::BalanceData makeRow(const std::string& pubHash, const Coin& coin, double balance,
                        double lockBalance, double chargeBalance, std::string body) {
  return db::BalanceData(pubHash, coin.currencyId, balance, 0.0, lockBalance, chargeBalance,
                         std::move(body));
}

using Wallet = keystore::KeystoreAddresses;

// A wallet of the run, read once: its addresses, or why its body did not read.
struct WalletEntry {
  std::optional<Wallet> addresses;
  std::exception_ptr unreadable;
};

std::vector<WalletEntry> readWallets(const std::vector<db::KeystoreData>& rows) {
  std::vector<WalletEntry> entries(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    try {
      entries[i].addresses = Wallet::fromJson(json::parse<Json>(rows[i].body));
    } catch (...) {
      entries[i].unreadable = std::current_exception();
    }
  }
  return entries;
}

db::BalanceData zorvaneRow(const chain::Web3Service& client, const Coin& coin,
                           const Wallet& wallet) {
  if (!coin.contract) {
    const auto reply = client.zor().getDeposit(wallet.getZorId());
    requireGoodReply(reply);
    const chain::Deposit& deposit = *reply.result();
    return makeRow(wallet.pubHash, coin, wholeCoins(parseQuantity(deposit.balance()), kChainDecimals),
                   0.0, wholeCoins(parseQuantity(deposit.deposit()), kChainDecimals),
                   reply.toJson().dump());
  }
  const auto reply = client.ztk().getContractAccount(*coin.contract, wallet.getZorId());
  requireGoodReply(reply);
  const chain::ContractAccount& account = *reply.result();
  // Every token of the chain counts in 18 decimals, whatever the coin list says.
  return makeRow(wallet.pubHash, coin, wholeCoins(parseQuantity(account.balance()), kChainDecimals),
                 wholeCoins(parseQuantity(account.lockBalance()), kChainDecimals), 0.0,
                 reply.toJson().dump());
}

db::BalanceData etherRow(const chain::eth::Web3Service& client, const Coin& coin,
                         const Wallet& wallet) {
  const std::string address = wallet.ethereum ? wallet.ethereum->getAddress() : std::string();
  const auto reply = client.eth().getBalance(address);
  requireGoodReply(reply);
  return makeRow(wallet.pubHash, coin, wholeCoins(parseQuantity(*reply.result()), kChainDecimals),
                 0.0, 0.0, reply.toJson().dump());
}

// A string output's bytes read one character per byte (as Latin-1), so that
// no byte sequence fails before the JSON reader sees it.
std::string textOfBytes(const chain::Bytes& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const uint8_t byte : bytes) {
    if (byte < 0x80) {
      text += static_cast<char>(byte);
    } else {
      text += static_cast<char>(0xc0 | (byte >> 6));
      text += static_cast<char>(0x80 | (byte & 0x3f));
    }
  }
  return text;
}

BigInt decimalAmount(const std::string& text, const char* name) {
  const std::optional<BigInt> value = chain::tryParseInteger(text);
  if (!value) throw std::runtime_error(std::string(name) + " is not a number: \"" + chain::clippedForMessage(text) + "\"");
  return *value;
}

db::BalanceData receiptRow(const chain::eth::Web3Service& client, const Coin& coin,
                           const Wallet& wallet, const std::string& owner,
                           const std::string& receiptContract, const BigInt& decimals) {
  const ErcFunction function = ErcFunction::receiptAccountOf(owner);
  const auto reply = client.eth().call(owner, receiptContract, ErcFunctionCoder::encode(function));
  logLazy(LogChannel::Web3Eth,
          [&] { return "erc call [receiptAccountOf] response : " + reply.toJson().dump(); });
  requireGoodReply(reply);
  const chain::eth::ErcValues outputs =
      ErcFunctionCoder::decode(function, chain::hex::decode(stripHexPrefix(*reply.result())));
  if (outputs.empty()) throw std::runtime_error("receiptAccountOf answered no value");
  const auto* text = dynamic_cast<const chain::eth::Utf8String*>(outputs.front().get());
  if (text == nullptr) throw std::runtime_error("receiptAccountOf answered no text");
  const nlohmann::json object = json::parse(textOfBytes(text->value()));
  if (!object.is_object()) throw std::runtime_error("receiptAccountOf answered no JSON object");
  const auto receipt = chain::eth::ZorReceiptAccountOf::fromJson(object);

  const double available = wholeCoins(decimalAmount(receipt.availableBalance(), "availableBalance"), decimals);
  const double charge = wholeCoins(decimalAmount(receipt.chargeAmount(), "chargeAmount"), decimals);
  const double unlock = wholeCoins(decimalAmount(receipt.unlockAmount(), "unlockAmount"), decimals);
  return makeRow(wallet.pubHash, coin, available, charge - unlock, charge, reply.toJson().dump());
}

db::BalanceData tokenRow(const UpdaterContext& context, const chain::eth::Web3Service& client,
                         const Coin& coin, const Wallet& wallet) {
  std::string token = *coin.contract;
  std::string receiptContract = token;
  if (token == context.receiptTokenContract) receiptContract = context.receiptAccountContract;
  const std::string owner = wallet.getEthereum();

  const auto decimalsReply =
      client.eth().call(owner, token, ErcFunctionCoder::encode(ErcFunction::decimals()));
  logLazy(LogChannel::Web3Eth,
          [&] { return "erc call [decimals] response : " + decimalsReply.toJson().dump(); });
  requireGoodReply(decimalsReply);
  const std::string_view decimalDigits = stripHexPrefix(*decimalsReply.result());
  const BigInt decimals = decimalDigits.empty() ? BigInt(0) : chain::parseHexBigInt(decimalDigits);

  try {
    return receiptRow(client, coin, wallet, owner, receiptContract, decimals);
  } catch (const std::exception& e) {
    logPrint(LogChannel::Web3Eth, e.what());
  }

  const auto reply =
      client.eth().call(owner, token, ErcFunctionCoder::encode(ErcFunction::balanceOf(owner)));
  logLazy(LogChannel::Web3Eth,
          [&] { return "erc call [balanceOf] response : " + reply.toJson().dump(); });
  requireGoodReply(reply);
  // The token answered: a result that is no number reads as 0.
  BigInt held = 0;
  try {
    const std::string_view digits = stripHexPrefix(*reply.result());
    if (!digits.empty()) held = chain::parseHexBigInt(digits);
  } catch (const chain::FormatError&) {
    held = 0;
  }
  return makeRow(wallet.pubHash, coin, wholeCoins(held, decimals), 0.0, 0.0, reply.toJson().dump());
}

std::optional<db::BalanceData> bitcoinRow(const UpdaterContext& context, chain::HttpClient& http,
                                          const Coin& coin, const Wallet& wallet) {
  const std::string address = wallet.getBitcoin(true);
  const chain::HttpResponse response = http.get(
      context.bitcoinBalanceOrigin + "/balance?active=" + updater::encodeQueryValue(address));
  logLazy(LogChannel::Btc, [&] { return "getBalanceResponse : " + response.body; });
  if (response.status != 200) return std::nullopt;
  const data::BitcoinBalance reply =
      data::BitcoinBalance::fromJson(json::parse<Json>(response.body));
  const std::optional<data::Balance> entry = reply.getBalance(address);
  if (!entry) throw std::runtime_error("no balance for the address " + address);
  return makeRow(wallet.pubHash, coin, wholeCoins(BigInt(entry->finalBalance.value_or(0)), kBitcoinDecimals),
                 0.0, 0.0, entry->toJson().dump());
}

// One wallet in one coin. The failures that end the whole run (a body that
// does not read, no client in the registry) come back as `fatal`; every
// failure of the query itself is logged on the family's channel and gives
// no row.
Outcome pairBalance(const UpdaterContext& context, const Coin& coin, const WalletEntry& entry,
                    chain::HttpClient& bitcoinHttp) {
  if (entry.unreadable) return Outcome{std::nullopt, entry.unreadable};
  const Wallet& wallet = *entry.addresses;

  switch (coin.family) {
    case CoinFamily::Zorvane: {
      std::shared_ptr<chain::Web3Service> client;
      try {
        client = context.web3->anyZorWeb3Service();
      } catch (...) {
        return fatal();
      }
      try {
        return Outcome{zorvaneRow(*client, coin, wallet), nullptr};
      } catch (const std::exception& e) {
        logPrint(LogChannel::Web3Zor, e.what());
        return {};
      }
    }
    case CoinFamily::Ethereum: {
      std::shared_ptr<chain::eth::Web3Service> client;
      try {
        client = context.web3->ethWeb3Service();
      } catch (...) {
        return fatal();
      }
      try {
        return Outcome{coin.contract ? tokenRow(context, *client, coin, wallet)
                                     : etherRow(*client, coin, wallet),
                       nullptr};
      } catch (const std::exception& e) {
        logPrint(LogChannel::Web3Eth, e.what());
        return {};
      }
    }
    case CoinFamily::Bitcoin:
      try {
        return Outcome{bitcoinRow(context, bitcoinHttp, coin, wallet), nullptr};
      } catch (const std::exception& e) {
        logPrint(LogChannel::Btc, e.what());
        return {};
      }
    case CoinFamily::Other:
      break;
  }
  return {};
}

// How many replies a pair waits for, one after the other: an ERC-20 token
// asks its decimals, its receipt and, unless the receipt answers, its
// balance; every other coin asks once.
int repliesOf(const Coin& coin, const UpdaterContext& context) {
  if (coin.family != CoinFamily::Ethereum || !coin.contract) return 1;
  return *coin.contract == context.receiptTokenContract ? 2 : 3;
}

bool isQueried(const Coin& coin, Network network) {
  switch (coin.family) {
    case CoinFamily::Zorvane:
    case CoinFamily::Ethereum:
      return true;
    case CoinFamily::Bitcoin:
      return network == Network::MAIN_NET;
    case CoinFamily::Other:
      return false;
  }
  return false;
}

// Closes the run's client however the run ends.
struct ClientCloser {
  std::shared_ptr<chain::HttpClient> client;
  ~ClientCloser() {
    if (client) client->close();
  }
};

}  // namespace

BalanceMap runBalanceUpdate(const UpdaterContext& context,
                            const std::vector<db::KeystoreData>& wallets,
                            const std::vector<db::CoinInfoData>& coins) {
  const ClientCloser bitcoinHttp{context.newHttpClient()};
  // Each body is read once per run, for its addresses only.
  const std::vector<WalletEntry> walletEntries = readWallets(wallets);
  std::vector<std::future<Outcome>> pending;
  std::exception_ptr failure;
  BalanceMap map;
  std::vector<db::BalanceData> rows;
  {
    // Coins are read in order; a coin that does not read ends the run after
    // the pairs of the coins before it.
    std::vector<Coin> queried;
    std::exception_ptr coinFailure;
    for (const db::CoinInfoData& coinRow : coins) {
      try {
        Coin coin = updater::readCoinRow(coinRow);
        if (isQueried(coin, context.network)) queried.push_back(std::move(coin));
      } catch (...) {
        coinFailure = std::current_exception();
        break;
      }
    }

    // The pairs in the sequential order (coin by coin, wallet by wallet),
    // started longest first so that no long pair is left to run alone at the
    // end.
    struct Pair {
      const Coin* coin;
      const WalletEntry* wallet;
      int replies;
    };
    std::vector<Pair> pairs;
    for (const Coin& coin : queried) {
      for (const WalletEntry& wallet : walletEntries) {
        pairs.push_back({&coin, &wallet, repliesOf(coin, context)});
      }
    }
    std::vector<std::size_t> startOrder(pairs.size());
    std::iota(startOrder.begin(), startOrder.end(), std::size_t{0});
    std::stable_sort(startOrder.begin(), startOrder.end(), [&](std::size_t a, std::size_t b) {
      return pairs[a].replies > pairs[b].replies;
    });
    BoundedPool pool(context.balanceConcurrency);
    pending.resize(pairs.size());
    for (const std::size_t i : startOrder) {
      pending[i] = pool.submit([&context, pair = pairs[i], &bitcoinHttp] {
        return pairBalance(context, *pair.coin, *pair.wallet, *bitcoinHttp.client);
      });
    }

    // Outcomes are taken in the sequential order, up to the first that ends
    // the run; the pairs after it are dropped or left to finish unheard.
    for (auto& outcomeFuture : pending) {
      Outcome outcome = outcomeFuture.get();
      if (outcome.fatal) {
        failure = outcome.fatal;
        pool.cancel();
        break;
      }
      if (outcome.row) {
        map.put(BalanceMap::keyOf(outcome.row->currencyId, outcome.row->pubHash), *outcome.row);
        rows.push_back(std::move(*outcome.row));
      }
    }
    if (!failure) failure = coinFailure;
  }

  if (!rows.empty()) {
    const auto personalizeDb = context.personalizeDb;
    personalizeDb->batch([&](db::Batch& batch) {
      batch.insertOrUpdateAll(personalizeDb->balance(), rows);
    });
  }
  if (failure) std::rethrow_exception(failure);

  logLazy(LogChannel::Main, [&] { return "balance map : " + map.toJson().dump(); });
  return map;
}

BalanceUpdater::BalanceUpdater(std::shared_ptr<const UpdaterContext> context)
    : context_(std::move(context)) {}

BalanceMap BalanceUpdater::allUpdateBalance() {
  return allFlight_.run("all", [this] {
    const std::vector<db::KeystoreData> wallets = context_->servicesDb->allKeystoreList().get();
    const std::vector<db::CoinInfoData> coins = context_->servicesDb->selectedCoinInfoList().get();
    return updateBalance(wallets, coins);
  });
}

BalanceMap BalanceUpdater::updateBalance(const std::vector<db::KeystoreData>& wallets,
                                         const std::vector<db::CoinInfoData>& coins) {
  return pairFlight_.run(updater::argumentKey(wallets, coins),
                         [&] { return runBalanceUpdate(*context_, wallets, coins); });
}

}  // namespace zw::net
