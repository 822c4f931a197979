#include "network/updater/balance_updater.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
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
#include "chain_client/utils/whole_coins.h"
#include "common/ascii_case.h"
#include "data/bitcoin_balance.h"
#include "data/coin_service_info.h"
#include "database/batch.h"
#include "keystore/chain_address.h"
#include "keystore/keystore_addresses.h"
#include "network/updater/in_flight_window.h"
#include "network/updater/updater_support.h"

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

using updater::kChainDecimals;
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

// A wallet of the run, read once, by the first of its pairs to start: its
// addresses, or why its body did not read. Reading every body before the
// first request went out would hold the whole refresh back by all of them.
// A bounded run starts later pairs on the HTTP threads, hence the once_flag.
class WalletEntry {
 public:
  explicit WalletEntry(const db::KeystoreData& row) : row_(row) {}

  const WalletEntry& read() const {
    std::call_once(read_, [this] {
      try {
        addresses_ = Wallet::fromJson(json::parse<Json>(row_.body));
      } catch (...) {
        unreadable_ = std::current_exception();
      }
    });
    return *this;
  }
  // After read().
  const std::optional<Wallet>& addresses() const { return addresses_; }
  const std::exception_ptr& unreadable() const { return unreadable_; }

 private:
  const db::KeystoreData& row_;
  mutable std::once_flag read_;
  mutable std::optional<Wallet> addresses_;
  mutable std::exception_ptr unreadable_;
};

// One pair's query runs as a chain of replies: each reply's completion
// (on the HTTP client's thread) reads it and starts the next request, so no
// thread waits for a reply. `Finish` takes the pair's outcome; only its
// first call counts.
class Finish {
 public:
  explicit Finish(std::function<void(Outcome)> deliver)
      : state_(std::make_shared<State>(std::move(deliver))) {}
  void operator()(Outcome outcome) const {
    if (!state_->done.exchange(true)) state_->deliver(std::move(outcome));
  }

 private:
  struct State {
    explicit State(std::function<void(Outcome)> d) : deliver(std::move(d)) {}
    std::function<void(Outcome)> deliver;
    std::atomic<bool> done{false};
  };
  std::shared_ptr<State> state_;
};

// Runs one step of a pair that reads a reply: its row (if any), or what it
// throws logged on the family's channel as a pair without a row. Anything
// thrown that is not a std::exception ends the run, as it would have
// reached the caller.
template <class Step>
Outcome outcomeOf(LogChannel channel, Step&& step) {
  try {
    return Outcome{step(), nullptr};
  } catch (const std::exception&) {
    logCaughtFailure(channel, "");
    return Outcome{};
  } catch (...) {
    return fatal();
  }
}

template <class Step>
void finishWith(const Finish& finish, LogChannel channel, Step&& step) {
  finish(outcomeOf(channel, std::forward<Step>(step)));
}

// Runs a step of a pair that yields no row (reading a reply on the way,
// starting a request). True when it went through; when it throws, the pair
// ends as outcomeOf says and false comes back.
template <class Step>
bool attempt(const Finish& finish, LogChannel channel, Step&& step) {
  bool through = false;
  Outcome failed = outcomeOf(channel, [&]() -> std::optional<db::BalanceData> {
    step();
    through = true;
    return std::nullopt;
  });
  if (!through) finish(std::move(failed));
  return through;
}

db::BalanceData depositRow(const chain::GetDepositResponse& reply, const Coin& coin,
                           const Wallet& wallet) {
  requireGoodReply(reply);
  const chain::Deposit& deposit = *reply.result();
  return makeRow(wallet.pubHash, coin,
                 chain::wholeCoins(parseQuantity(deposit.balance()), kChainDecimals), 0.0,
                 chain::wholeCoins(parseQuantity(deposit.deposit()), kChainDecimals),
                 reply.toJson().dump());
}

db::BalanceData contractAccountRow(const chain::GetContractAccountResponse& reply,
                                   const Coin& coin, const Wallet& wallet) {
  requireGoodReply(reply);
  const chain::ContractAccount& account = *reply.result();
  // Every token of the chain counts in 18 decimals, whatever the coin list says.
  return makeRow(wallet.pubHash, coin,
                 chain::wholeCoins(parseQuantity(account.balance()), kChainDecimals),
                 chain::wholeCoins(parseQuantity(account.lockBalance()), kChainDecimals), 0.0,
                 reply.toJson().dump());
}

void queryZorvane(const std::shared_ptr<chain::Web3Service>& client, const Coin& coin,
                  const Wallet& wallet, const Finish& finish) {
  constexpr LogChannel channel = LogChannel::Web3Zor;
  attempt(finish, channel, [&] {
    if (!coin.contract) {
      client->zor().startGetDeposit(
          wallet.getZorId(), [&coin, &wallet, finish](chain::RpcAnswer<chain::GetDepositResponse> a) {
            finishWith(finish, channel, [&] { return depositRow(a.get(), coin, wallet); });
          });
      return;
    }
    client->ztk().startGetContractAccount(
        *coin.contract, wallet.getZorId(),
        [&coin, &wallet, finish](chain::RpcAnswer<chain::GetContractAccountResponse> a) {
          finishWith(finish, channel, [&] { return contractAccountRow(a.get(), coin, wallet); });
        });
  });
}

db::BalanceData etherRow(const chain::eth::GetBalanceResponse& reply, const Coin& coin,
                         const Wallet& wallet) {
  requireGoodReply(reply);
  return makeRow(wallet.pubHash, coin,
                 chain::wholeCoins(parseQuantity(*reply.result()), kChainDecimals), 0.0, 0.0,
                 reply.toJson().dump());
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

// What a token pair has learnt before its last reply.
struct TokenQuery {
  std::string token;
  std::string receiptContract;
  std::string owner;
  BigInt decimals;
};

BigInt decimalsOf(const chain::eth::CallResponse& reply) {
  logLazy(LogChannel::Web3Eth,
          [&] { return "erc call [decimals] response : " + reply.toJson().dump(); });
  requireGoodReply(reply);
  const std::string_view digits = stripHexPrefix(*reply.result());
  return digits.empty() ? BigInt(0) : chain::parseHexBigInt(digits);
}

db::BalanceData receiptRow(const chain::eth::CallResponse& reply, const Coin& coin,
                           const Wallet& wallet, const TokenQuery& query) {
  const ErcFunction function = ErcFunction::receiptAccountOf(query.owner);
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

  const BigInt& decimals = query.decimals;
  const double available =
      chain::wholeCoins(decimalAmount(receipt.availableBalance(), "availableBalance"), decimals);
  const BigInt chargeUnits = decimalAmount(receipt.chargeAmount(), "chargeAmount");
  const BigInt unlockUnits = decimalAmount(receipt.unlockAmount(), "unlockAmount");
  const double charge = chain::wholeCoins(chargeUnits, decimals);
  // Subtracted in the token's units, then turned into coins once: the
  // difference of two doubles, 2.3 - 2.1, would be 0.19999999999999973, which
  // the balance's three cut digits show as 0.199.
  const double lock = chain::wholeCoins(chargeUnits - unlockUnits, decimals);
  return makeRow(wallet.pubHash, coin, available, lock, charge, reply.toJson().dump());
}

db::BalanceData heldTokenRow(const chain::eth::CallResponse& reply, const Coin& coin,
                             const Wallet& wallet, const BigInt& decimals) {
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
  return makeRow(wallet.pubHash, coin, chain::wholeCoins(held, decimals), 0.0, 0.0,
                 reply.toJson().dump());
}

using EthClient = std::shared_ptr<chain::eth::Web3Service>;
using CallAnswer = chain::RpcAnswer<chain::eth::CallResponse>;

// The token's own balanceOf, when the receipt contract gave no balance.
void queryHeldToken(const EthClient& client, const Coin& coin, const Wallet& wallet,
                    std::shared_ptr<const TokenQuery> query, const Finish& finish) {
  constexpr LogChannel channel = LogChannel::Web3Eth;
  attempt(finish, channel, [&] {
    client->eth().startCall(
        query->owner, query->token, ErcFunctionCoder::encode(ErcFunction::balanceOf(query->owner)),
        [&coin, &wallet, query, finish](CallAnswer a) {
          finishWith(finish, channel,
                     [&] { return heldTokenRow(a.get(), coin, wallet, query->decimals); });
        });
  });
}

// A token's decimals, asked once per run: the first pair of the token sends
// the call and every pair of it reads that one reply. The answer does not
// depend on who asks, and twenty wallets would otherwise ask the node the
// same thing twenty times, in the first wave that carries every other
// pair's first request too. A reply that gives no decimals (a failed call, a
// node's error) is the first pair's alone: every other pair then asks for
// itself, as it would without the others, so one lost reply fails one
// wallet, not all of them.
class TokenDecimals {
 public:
  using Then = std::function<void(const CallAnswer&)>;

  // `then` runs with a reply: on the HTTP client's thread when it arrives,
  // or at once when the shared one already has.
  void ask(const EthClient& client, const std::string& from, const std::string& token, Then then) {
    std::shared_ptr<Entry> entry;
    bool first = false;
    {
      std::lock_guard lock(mutex_);
      // Per client too: the same contract address on another node is
      // another token.
      std::shared_ptr<Entry>& slot = entries_[{client.get(), token}];
      first = slot == nullptr;
      if (first) slot = std::make_shared<Entry>();
      entry = slot;
    }
    if (first) {
      // The reply reaches the entry only: the run may end, and this object
      // go, as soon as the last waiting pair has finished.
      auto deliver = [entry, client, token](CallAnswer answer) {
        const bool usable = givesDecimals(answer);
        std::vector<Waiting> waiting;
        {
          std::lock_guard lock(entry->mutex);
          entry->answer = answer;
          entry->usable = usable;
          waiting.swap(entry->waiting);
        }
        entry->first(answer);
        for (const Waiting& next : waiting) {
          if (usable) {
            next.then(answer);
          } else {
            askAlone(client, next.from, token, next.then);
          }
        }
      };
      entry->first = std::move(then);
      send(client, from, token, std::move(deliver));
      return;
    }
    std::optional<CallAnswer> answered;
    bool usable = false;
    {
      std::lock_guard lock(entry->mutex);
      if (entry->answer) {
        answered = entry->answer;
        usable = entry->usable;
      } else {
        entry->waiting.push_back(Waiting{from, std::move(then)});
      }
    }
    if (!answered) return;
    if (usable) {
      then(*answered);
    } else {
      askAlone(client, from, token, then);
    }
  }

 private:
  struct Waiting {
    std::string from;
    Then then;
  };
  struct Entry {
    Then first;  // set before the call goes out, read only by its reply
    std::mutex mutex;
    std::optional<CallAnswer> answer;
    bool usable = false;
    std::vector<Waiting> waiting;
  };

  static bool givesDecimals(const CallAnswer& answer) {
    try {
      (void)decimalsOf(answer.get());
      return true;
    } catch (...) {
      // The pair that sent the call reads the failure for itself.
      return false;
    }
  }

  static void send(const EthClient& client, const std::string& from, const std::string& token,
                   std::function<void(CallAnswer)> done) {
    try {
      client->eth().startCall(from, token, ErcFunctionCoder::encode(ErcFunction::decimals()), done);
    } catch (...) {
      done(CallAnswer::failed(std::current_exception()));
    }
  }

  static void askAlone(const EthClient& client, const std::string& from, const std::string& token,
                       const Then& then) {
    send(client, from, token, [then](CallAnswer answer) { then(answer); });
  }

  std::mutex mutex_;
  std::map<std::pair<const void*, std::string>, std::shared_ptr<Entry>> entries_;
};

// The two first answers of a token pair. The receipt call does not need the
// decimals, only reading its answer does, so both calls go out together and
// the pair reads them, decimals first, once both are in: one reply less on
// the chain a refresh waits for.
class TokenAnswers {
 public:
  using Read = std::function<void(const CallAnswer& decimals, const CallAnswer& receipt)>;
  explicit TokenAnswers(Read read) : read_(std::move(read)) {}

  void decimals(const CallAnswer& answer) {
    arrive([&] { decimals_ = answer; });
  }
  void receipt(CallAnswer answer) {
    arrive([&] { receipt_ = std::move(answer); });
  }

 private:
  template <class Store>
  void arrive(Store&& store) {
    {
      std::lock_guard lock(mutex_);
      store();
      if (!decimals_ || !receipt_) return;
    }
    // Both are in and neither changes again: the last to arrive reads them.
    read_(*decimals_, *receipt_);
  }

  Read read_;
  std::mutex mutex_;
  std::optional<CallAnswer> decimals_;
  std::optional<CallAnswer> receipt_;
};

// An ERC-20 token: its decimals and its receipt; the token's balanceOf only
// when the receipt gives no balance. A pair whose decimals fail ends there,
// whatever its receipt answered.
void queryToken(const UpdaterContext& context, TokenDecimals& decimals, const EthClient& client,
                const Coin& coin, const Wallet& wallet, const Finish& finish) {
  constexpr LogChannel channel = LogChannel::Web3Eth;
  attempt(finish, channel, [&] {
    auto query = std::make_shared<TokenQuery>();
    query->token = *coin.contract;
    query->receiptContract = query->token;
    if (query->token == context.receiptTokenContract) {
      query->receiptContract = context.receiptAccountContract;
    }
    query->owner = wallet.getEthereum();
    auto answers = std::make_shared<TokenAnswers>([client, &coin, &wallet, query, finish](
                                                      const CallAnswer& decimalsAnswer,
                                                      const CallAnswer& receipt) {
      if (!attempt(finish, channel, [&] { query->decimals = decimalsOf(decimalsAnswer.get()); })) {
        return;
      }
      const std::shared_ptr<const TokenQuery> known = query;
      Outcome outcome =
          outcomeOf(channel, [&] { return receiptRow(receipt.get(), coin, wallet, *known); });
      if (outcome.row || outcome.fatal) {
        finish(std::move(outcome));
        return;
      }
      queryHeldToken(client, coin, wallet, known, finish);
    });
    decimals.ask(client, query->owner, query->token,
                 [answers](const CallAnswer& a) { answers->decimals(a); });
    client->eth().startCall(query->owner, query->receiptContract,
                            ErcFunctionCoder::encode(ErcFunction::receiptAccountOf(query->owner)),
                            [answers](CallAnswer a) { answers->receipt(std::move(a)); });
  });
}

void queryEther(const EthClient& client, const Coin& coin, const Wallet& wallet,
                const Finish& finish) {
  constexpr LogChannel channel = LogChannel::Web3Eth;
  attempt(finish, channel, [&] {
    const std::string address = wallet.ethereum ? wallet.ethereum->getAddress() : std::string();
    client->eth().startGetBalance(
        address, [&coin, &wallet, finish](chain::RpcAnswer<chain::eth::GetBalanceResponse> a) {
          finishWith(finish, channel, [&] { return etherRow(a.get(), coin, wallet); });
        });
  });
}

std::optional<db::BalanceData> bitcoinRow(const chain::HttpResponse& response, const Coin& coin,
                                          const Wallet& wallet, const std::string& address) {
  logLazy(LogChannel::Btc, [&] { return "getBalanceResponse : " + response.body; });
  if (response.status != 200) return std::nullopt;
  const data::BitcoinBalance reply =
      data::BitcoinBalance::fromJson(json::parse<Json>(response.body));
  const std::optional<data::Balance> entry = reply.getBalance(address);
  if (!entry) throw std::runtime_error("no balance for the address " + address);
  return makeRow(wallet.pubHash, coin,
                 chain::wholeCoins(BigInt(entry->finalBalance.value_or(0)), kBitcoinDecimals), 0.0,
                 0.0, entry->toJson().dump());
}

void queryBitcoin(const UpdaterContext& context, chain::HttpClient& http, const Coin& coin,
                  const Wallet& wallet, const Finish& finish) {
  constexpr LogChannel channel = LogChannel::Btc;
  attempt(finish, channel, [&] {
    std::string address = wallet.getBitcoin(true);
    chain::HttpRequest request{
        "GET", context.bitcoinBalanceOrigin + "/balance?active=" + updater::encodeQueryValue(address),
        {}, {}};
    http.start(std::move(request), [&coin, &wallet, address, finish](chain::HttpResponse response,
                                                                      std::exception_ptr failure) {
      finishWith(finish, channel, [&] {
        if (failure) std::rethrow_exception(failure);
        return bitcoinRow(response, coin, wallet, address);
      });
    });
  });
}

// Starts one wallet's query in one coin. The failures that end the whole
// run (a body that does not read, no client in the registry) are the
// outcome's `fatal`, at once; every failure of the query itself is logged
// on the family's channel and gives no row.
void startPair(const UpdaterContext& context, TokenDecimals& decimals, const Coin& coin,
               const WalletEntry& entry, const Finish& finish) {
  if (entry.read().unreadable()) return finish(Outcome{std::nullopt, entry.unreadable()});
  const Wallet& wallet = *entry.addresses();

  switch (coin.family) {
    case CoinFamily::Zorvane: {
      std::shared_ptr<chain::Web3Service> client;
      try {
        client = context.web3->anyZorWeb3Service();
      } catch (...) {
        return finish(fatal());
      }
      return queryZorvane(client, coin, wallet, finish);
    }
    case CoinFamily::Ethereum: {
      EthClient client;
      try {
        client = context.web3->ethWeb3Service();
      } catch (...) {
        return finish(fatal());
      }
      if (coin.contract) return queryToken(context, decimals, client, coin, wallet, finish);
      return queryEther(client, coin, wallet, finish);
    }
    case CoinFamily::Bitcoin:
      return queryBitcoin(context, *context.http, coin, wallet, finish);
    case CoinFamily::Other:
      break;
  }
  finish(Outcome{});
}

// How many replies a pair may wait for, one after the other: an ERC-20
// token asks its decimals and its receipt together and, unless the receipt
// answers, its balance; every other coin asks once.
int repliesOf(const Coin& coin) {
  return coin.family == CoinFamily::Ethereum && coin.contract ? 2 : 1;
}

bool isQueried(updater::CoinFamily family, Network network) {
  switch (family) {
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

// The outcomes of a run's pairs, by their place in the sequential order, as
// the pairs finish (on the HTTP clients' threads).
class PairOutcomes {
 public:
  explicit PairOutcomes(std::size_t count) : outcomes_(count) {}

  void put(std::size_t index, Outcome outcome) {
    bool awaited = false;
    {
      std::lock_guard lock(mutex_);
      outcomes_[index] = std::move(outcome);
      awaited = awaited_ == index;
    }
    // Only the awaited one wakes the run's thread: the others would wake it
    // for nothing, hundreds of times a refresh, beside the HTTP threads.
    if (awaited) arrived_.notify_one();
  }

  // Pair `index`'s outcome if it is in.
  std::optional<Outcome> take(std::size_t index) {
    std::lock_guard lock(mutex_);
    return std::exchange(outcomes_[index], std::nullopt);
  }

  // Pair `index`'s outcome once it is in, or nothing after `patience`.
  std::optional<Outcome> wait(std::size_t index, std::chrono::milliseconds patience) {
    std::unique_lock lock(mutex_);
    awaited_ = index;
    arrived_.wait_for(lock, patience, [&] { return outcomes_[index].has_value(); });
    awaited_ = kNone;
    return std::exchange(outcomes_[index], std::nullopt);
  }

  Outcome wait(std::size_t index) {
    std::unique_lock lock(mutex_);
    awaited_ = index;
    arrived_.wait(lock, [&] { return outcomes_[index].has_value(); });
    awaited_ = kNone;
    return *std::exchange(outcomes_[index], std::nullopt);
  }

 private:
  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::optional<Outcome>> outcomes_;
  std::size_t awaited_ = kNone;
};

}  // namespace

bool asksBalanceOf(std::string_view currencyId, Network network) {
  return isQueried(updater::coinFamily(currencyId), network);
}

BalanceMap runBalanceUpdate(const UpdaterContext& context,
                            const std::vector<db::KeystoreData>& wallets,
                            const std::vector<db::CoinInfoData>& coins) {
  // Each body is read once per run, for its addresses only.
  std::deque<WalletEntry> walletEntries;
  for (const db::KeystoreData& row : wallets) walletEntries.emplace_back(row);

  // Coins are read in order; a coin that does not read ends the run after
  // the pairs of the coins before it.
  std::vector<Coin> queried;
  std::exception_ptr coinFailure;
  for (const db::CoinInfoData& coinRow : coins) {
    try {
      Coin coin = updater::readCoinRow(coinRow);
      if (isQueried(coin.family, context.network)) queried.push_back(std::move(coin));
    } catch (...) {
      coinFailure = std::current_exception();
      break;
    }
  }

  // The pairs in the sequential order (coin by coin, wallet by wallet).
  struct Pair {
    const Coin* coin;
    const WalletEntry* wallet;
    int replies;
  };
  std::vector<Pair> pairs;
  for (const Coin& coin : queried) {
    for (const WalletEntry& wallet : walletEntries) {
      pairs.push_back({&coin, &wallet, repliesOf(coin)});
    }
  }
  PairOutcomes outcomes(pairs.size());
  std::exception_ptr failure;
  BalanceMap map;
  // Rows are stored in the sequential order once every pair before them is
  // done. While the next pair in that order is still out, the rows waiting
  // are written meanwhile, at once when there are enough of them and after
  // a short wait otherwise: the balances in reach the screen while a slower
  // node is awaited, and only the last rows are left to write once the
  // slowest reply is in. Both bounds keep a refresh whose replies trickle in
  // from committing (and waking the watchers) once per row.
  constexpr std::size_t kStoreAtLeast = 32;
  constexpr std::chrono::milliseconds kStoreAfter(50);
  std::vector<db::BalanceData> unwritten;
  const auto store = [&] {
    if (unwritten.empty()) return;
    const auto personalizeDb = context.personalizeDb;
    personalizeDb->batch([&](db::Batch& batch) {
      batch.insertOrUpdateAll(personalizeDb->balance(), unwritten);
    });
    unwritten.clear();
  };
  TokenDecimals decimals;
  {
    // Every pair is put in flight at once (the HTTP clients bound what goes
    // on the wire), the pairs that wait for the most replies first, so that
    // no long chain is left to run alone at the end.
    std::vector<std::size_t> startOrder(pairs.size());
    std::iota(startOrder.begin(), startOrder.end(), std::size_t{0});
    std::stable_sort(startOrder.begin(), startOrder.end(), [&](std::size_t a, std::size_t b) {
      return pairs[a].replies > pairs[b].replies;
    });
    std::vector<InFlightWindow::Job> jobs;
    jobs.reserve(pairs.size());
    for (const std::size_t i : startOrder) {
      jobs.emplace_back([&context, &decimals, &outcomes, pair = pairs[i],
                         i](InFlightWindow::Finished finished) {
        const Finish finish([&outcomes, i, finished = std::move(finished)](Outcome outcome) {
          outcomes.put(i, std::move(outcome));
          finished();
        });
        startPair(context, decimals, *pair.coin, *pair.wallet, finish);
      });
    }
    // Declared after everything its jobs refer to: it waits for them first.
    InFlightWindow window(context.balanceConcurrency);
    window.start(std::move(jobs));

    // Outcomes are taken in the sequential order, up to the first that ends
    // the run; the pairs after it are not started or finish unheard.
    try {
      for (std::size_t i = 0; i < pairs.size(); ++i) {
        std::optional<Outcome> outcome = outcomes.take(i);
        if (!outcome) {
          if (unwritten.size() >= kStoreAtLeast) store();
          outcome = outcomes.wait(i, kStoreAfter);
        }
        if (!outcome) {
          store();
          outcome = outcomes.wait(i);
        }
        if (outcome->fatal) {
          failure = outcome->fatal;
          window.stop();
          break;
        }
        if (outcome->row) {
          map.put(BalanceMap::keyOf(outcome->row->currencyId, outcome->row->pubHash), *outcome->row);
          unwritten.push_back(std::move(*outcome->row));
        }
      }
    } catch (...) {
      window.stop();
      throw;
    }
    if (!failure) failure = coinFailure;
  }

  store();
  if (failure) std::rethrow_exception(failure);

  logLazy(LogChannel::Main, [&] { return "balance map : " + map.toJson().dump(); });
  return map;
}

BalanceUpdater::BalanceUpdater(std::shared_ptr<const UpdaterContext> context)
    : context_(std::move(context)) {}

std::vector<db::KeystoreData> walletsMovedBySend(const std::vector<db::KeystoreData>& wallets,
                                                 std::string_view senderPubHash,
                                                 std::string_view currencyId,
                                                 std::string_view recipient) {
  std::vector<db::KeystoreData> moved;
  for (const db::KeystoreData& row : wallets) {
    bool named = row.pubHash == senderPubHash;
    if (!named && !recipient.empty()) {
      try {
        const Wallet wallet = Wallet::fromJson(json::parse<Json>(row.body));
        named = equalsIgnoringAsciiCase(keystore::chainAddress(std::string(currencyId), wallet),
                                        recipient);
      } catch (const std::exception&) {
        // Not a wallet the send could have reached.
      }
    }
    if (named) moved.push_back(row);
  }
  return moved;
}

BalanceMap BalanceUpdater::allUpdateBalance() {
  return allFlight_.runFresh("all", [this] {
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

BalanceMap BalanceUpdater::updateAfterSend(std::string_view senderPubHash,
                                           std::string_view recipient, std::string_view currencyId,
                                           std::string_view feeCurrencyId) {
  const std::vector<db::KeystoreData> wallets = walletsMovedBySend(
      context_->servicesDb->allKeystoreList().get(), senderPubHash, currencyId, recipient);
  std::vector<db::CoinInfoData> coins = context_->servicesDb->selectedCoinInfoList().get();
  std::erase_if(coins, [&](const db::CoinInfoData& coin) {
    return coin.currencyId != currencyId && coin.currencyId != feeCurrencyId;
  });
  if (wallets.empty() || coins.empty()) return {};
  return updateBalance(wallets, coins);
}

}  // namespace zw::net
