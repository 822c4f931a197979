#include "network/updater/history_updater.h"

#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "chain_client/utils/number_text.h"
#include "chain_client/utils/whole_coins.h"
#include "chain_client/ztk/ztk_calls.h"
#include "chain_client/ztk/ztk_standard_struct.h"
#include "chain_client/ztk/ztk_struct.h"
#include "database/batch.h"
#include "keystore/keystore_addresses.h"
#include "network/explorer/zor_scan_api_bridge_response.h"
#include "network/explorer_records/erc_scan_response.h"
#include "network/explorer_records/ether_scan_response.h"
#include "network/explorer_records/main_tx_content.h"
#include "network/updater/explorer_time.h"
#include "network/updater/updater_support.h"

namespace zw::net {
namespace {

using chain::BigInt;
using updater::CoinFamily;
using updater::CoinRef;
using updater::logLazy;

using updater::kChainDecimals;
constexpr int64_t kMaxUnixSeconds = 9'000'000'000;
constexpr const char* kRewardAddress = "00010000000000030002";

std::string orIfEmpty(const std::optional<std::string>& value, const char* fallback) {
  return value && !value->empty() ? *value : std::string(fallback);
}

BigInt integerOf(const std::string& text, const char* what) {
  const std::optional<BigInt> value = chain::tryParseInteger(text);
  if (!value) throw std::invalid_argument(std::string(what) + " is not a number: \"" + chain::clippedForMessage(text) + "\"");
  return *value;
}

// The index written as the explorer makes a reward's id: lower-case
// hexadecimal, at least two digits.
std::string indexDigits(int64_t index) {
  std::string digits = chain::BigIntExtension::toHexString(BigInt(index));
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return digits;
}

// Recipient and amount of a ZTK20, ZTK21 or ZTK22 transfer; the empty text
// and 0 for any other payload that decodes. A payload that does not decode
// throws.
std::pair<std::string, BigInt> ztkTransfer(const std::string& input) {
  const chain::Bytes payload = chain::hex::decode(stripHexPrefix(input));
  const std::unique_ptr<chain::ZtkStruct> decoded = chain::ZtkStruct::fromRawData(payload);
  const chain::ZtkStruct* payloadStruct = decoded.get();
  const chain::ZtkMethod* method = &decoded->method();
  const bool transfer =
      (dynamic_cast<const chain::Ztk20Struct*>(payloadStruct) != nullptr &&
       dynamic_cast<const chain::Ztk20Transfer*>(method) != nullptr) ||
      (dynamic_cast<const chain::Ztk21Struct*>(payloadStruct) != nullptr &&
       dynamic_cast<const chain::Ztk21Transfer*>(method) != nullptr) ||
      (dynamic_cast<const chain::Ztk22Struct*>(payloadStruct) != nullptr &&
       dynamic_cast<const chain::Ztk22Transfer*>(method) != nullptr);
  if (!transfer) return {std::string(), BigInt(0)};
  const auto& params = method->getParams();
  const auto bytesAt = [&](std::size_t i) {
    return i < params.size() && params[i].isBytes() ? params[i].bytes() : chain::Bytes{};
  };
  return {chain::hex::encode(bytesAt(0)), chain::HexToBigInt::bigInt(bytesAt(1))};
}

db::HistoryData zorvaneRow(const UpdaterContext& context, const std::string& pubHash,
                           const CoinRef& coin, const MainTxContent& tx) {
  const MainTxContent::Fields& raw = tx.raw();
  std::string recipient;
  double amount = 0;
  if (coin.contract) {
    auto [to, value] = ztkTransfer(orIfEmpty(raw.input, "0x"));
    recipient = std::move(to);
    // Every token of the chain counts in 18 decimals, whatever the coin list says.
    amount = chain::wholeCoins(value, kChainDecimals);
  } else {
    recipient = std::string(stripHexPrefix(orIfEmpty(raw.to, "0x")));
    const std::string value = orIfEmpty(raw.value, "0");
    const std::optional<double> parsed = chain::parseWholeCoinText(value);
    if (!parsed) throw std::invalid_argument("value is not a number: \"" + chain::clippedForMessage(value) + "\"");
    amount = *parsed;
  }
  const BigInt gas = integerOf(orIfEmpty(raw.gasPrice, "0"), "gasPrice") *
                     integerOf(orIfEmpty(raw.gasUsed, "0"), "gasUsed");
  const auto when = raw.timestamp && !raw.timestamp->empty() ? parseExplorerTime(*raw.timestamp)
                                                            : context.now();
  return db::HistoryData(pubHash, coin.currencyId, tx.hash(), raw.status.value_or(0),
                         std::string(stripHexPrefix(tx.from())), recipient, amount,
                         chain::wholeCoins(gas, kChainDecimals), when,
                         std::string(stripHexPrefix(orIfEmpty(raw.input, "0x"))),
                         tx.toJson(context.now).dump());
}

// A record of the explorer's that does not read is left out (and logged),
// not the ones below it: ending the wallet's call there would store the
// newer rows only, and the next call, which stops at the newest stored row,
// would never ask for the older ones again.
template <class Build>
void appendReadable(std::vector<db::HistoryData>& rows, LogChannel channel, Build&& build) {
  try {
    rows.push_back(build());
  } catch (const std::exception&) {
    logCaughtFailure(channel, "[history] a record that does not read is left out: ");
  }
}

void collectZorvane(const UpdaterContext& context, const CoinRef& coin,
                    const keystore::KeystoreAddresses& wallet, std::vector<db::HistoryData>& rows) {
  const std::vector<db::HistoryData> newest =
      context.personalizeDb->findHistories(wallet.pubHash, coin.currencyId, 1).get();
  std::optional<std::string> latestHash;
  if (!newest.empty()) {
    const db::HistoryData& row = newest.front();
    if (!coin.contract && row.address == kRewardAddress) {
      // Rewards share one hash; the stored body gives the id the explorer
      // client compares with.
      const MainTxContent tx = MainTxContent::fromJson(json::parse<Json>(row.body));
      latestHash = tx.blockHash() + indexDigits(tx.transactionIndex());
    } else {
      latestHash = row.txId;
    }
  }
  const ClientRequest request =
      coin.contract ? ClientRequest(latestHash, wallet.getZorId(), "ZTK", *coin.contract)
                    : ClientRequest(latestHash, wallet.getZorId(), "ZOR");

  std::optional<Json> result;
  try {
    result = context.explorer(request, context.network != Network::MAIN_NET);
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Web3Zor, "");
  }
  if (!result) throw std::runtime_error("response error : 500 - empty result");
  // A list page the explorer did not give reads as an empty one, and a token
  // transfer whose transaction it did not give is left out. Taken as the
  // history, the first would say the wallet has no transactions; and newer
  // rows stored without them would leave the older ones below the newest
  // stored row, never to be asked for again.
  if (const auto skipped = result->find(ZorScanApiBridgeResponse::kSkippedPages);
      skipped != result->end()) {
    throw std::runtime_error("response error : the explorer did not give " + skipped->dump() +
                             " page(s) or transaction(s)");
  }

  const ZorScanApiBridgeResponse response = ZorScanApiBridgeResponse::fromJson(*result);
  logLazy(LogChannel::Web3Zor, [&] {
    return std::string(coin.contract ? "[ZTK]" : "[ZOR]") + " apiBridgeResponse : " +
           request.toJson().dump() + " " + response.toJson(context.now).dump();
  });
  for (const MainTxContent& tx : response.txs()) {
    appendReadable(rows, LogChannel::Web3Zor,
                   [&] { return zorvaneRow(context, wallet.pubHash, coin, tx); });
  }
}

// The explorer's receipt status: a number, or 0 for an empty or unreadable one.
int64_t receiptStatus(const std::string& text) {
  const std::optional<BigInt> value = chain::tryParseInteger(text);
  if (!value || *value > std::numeric_limits<int64_t>::max() ||
      *value < std::numeric_limits<int64_t>::min()) {
    return 0;
  }
  return value->convert_to<int64_t>();
}

// An Ether transaction's status. One mined before receipts carried a status
// has an empty one, and its "isError" says whether it failed: read as 0, a
// transfer that went through would show as failed.
int64_t etherStatus(const etherscan::Result& record) {
  if (record.txreceiptStatus().empty()) {
    const std::string isError = record.raw().valueOr(etherscan::Result::kIsError, "");
    if (isError == "0") return 1;
  }
  return receiptStatus(record.txreceiptStatus());
}

std::chrono::system_clock::time_point unixTime(const std::string& text) {
  const BigInt seconds = integerOf(text, "timeStamp");
  // Beyond what a time point of the system clock holds (about 292 years).
  if (seconds > kMaxUnixSeconds || seconds < -kMaxUnixSeconds) {
    throw std::invalid_argument("timeStamp out of range: \"" + text + "\"");
  }
  return std::chrono::system_clock::time_point(
      std::chrono::seconds(seconds.convert_to<int64_t>()));
}

template <class Result>
db::HistoryData ethereumRow(const std::string& pubHash, const CoinRef& coin, const Result& res,
                            int64_t status, double amount) {
  const std::string hash = res.hash().empty() ? std::string("0x") : res.hash();
  const BigInt gas = integerOf(res.gasPrice(), "gasPrice") * integerOf(res.gasUsed(), "gasUsed");
  return db::HistoryData(
      pubHash, coin.currencyId, hash, status, std::string(stripHexPrefix(res.from())),
      std::string(stripHexPrefix(res.to())), amount, chain::wholeCoins(gas, kChainDecimals),
      unixTime(res.timeStamp()), std::string(stripHexPrefix(res.input())), res.toJson().dump());
}

// Whether the row is stored already with status 1, and so is left alone.
bool storedAsDone(const UpdaterContext& context, const std::string& pubHash, const CoinRef& coin,
                  const std::string& hash) {
  const auto stored =
      context.personalizeDb->findHistory(pubHash, coin.currencyId, hash).getSingleOrNull();
  return stored && stored->status == 1;
}

void collectEthereum(const UpdaterContext& context, chain::HttpClient& http, const CoinRef& coin,
                     const keystore::KeystoreAddresses& wallet,
                     std::vector<db::HistoryData>& rows) {
  std::vector<std::pair<std::string, std::string>> query;
  if (coin.contract) {
    query = {{"module", "account"},        {"action", "tokentx"},
             {"contractaddress", *coin.contract}, {"address", wallet.getEthereum()},
             {"page", "1"},                {"offset", "100"},
             {"sort", "desc"}};
  } else {
    query = {{"module", "account"}, {"action", "txlist"},    {"address", wallet.getEthereum()},
             {"tag", "latest"},     {"startBlock", "0"},     {"endBlock", "99999999"},
             {"offset", "100"},     {"sort", "desc"}};
  }
  const chain::HttpResponse response =
      http.get(updater::withQuery(context.ethereumExplorerUrl, query),
               {{"Content-Type", "application/json"}, {"User-Agent", context.userAgent()}});
  const Json body = json::parse<Json>(response.body);

  if (coin.contract) {
    const ErcScanResponse reply = ErcScanResponse::fromJson(body);
    for (const auto& res : reply.result()) {
      if (storedAsDone(context, wallet.pubHash, coin, res.hash())) continue;
      appendReadable(rows, LogChannel::Web3Eth, [&] {
        const double amount = chain::wholeCoins(integerOf(res.value(), "value"),
                                                integerOf(res.tokenDecimal(), "tokenDecimal"));
        return ethereumRow(wallet.pubHash, coin, res, 1, amount);
      });
    }
  } else {
    const EtherScanResponse reply = EtherScanResponse::fromJson(body);
    for (const auto& res : reply.result()) {
      if (storedAsDone(context, wallet.pubHash, coin, res.hash())) continue;
      appendReadable(rows, LogChannel::Web3Eth, [&] {
        const double amount = chain::wholeCoins(integerOf(res.value(), "value"), kChainDecimals);
        return ethereumRow(wallet.pubHash, coin, res, etherStatus(res), amount);
      });
    }
  }
}

}  // namespace

bool runHistoryUpdate(const UpdaterContext& context, const std::vector<db::KeystoreData>& wallets,
                      const std::vector<db::CoinInfoData>& coins) {
  std::vector<db::HistoryData> rows;
  bool answered = true;
  for (const db::CoinInfoData& coinRow : coins) {
    const CoinRef coin = updater::readCoinRow(coinRow);
    if (coin.family != CoinFamily::Zorvane && coin.family != CoinFamily::Ethereum) continue;
    for (const db::KeystoreData& walletRow : wallets) {
      const auto wallet = keystore::KeystoreAddresses::fromJson(json::parse<Json>(walletRow.body));
      try {
        if (coin.family == CoinFamily::Zorvane) {
          collectZorvane(context, coin, wallet, rows);
        } else {
          collectEthereum(context, *context.http, coin, wallet, rows);
        }
      } catch (const std::exception&) {
        logCaughtFailure(LogChannel::Web3Zor, "");
        answered = false;
      }
    }
  }

  if (!rows.empty()) {
    const auto personalizeDb = context.personalizeDb;
    personalizeDb->batch(
        [&](db::Batch& batch) { batch.insertOrUpdateAll(personalizeDb->history(), rows); });
  }
  return answered;
}

HistoryUpdater::HistoryUpdater(std::shared_ptr<const UpdaterContext> context)
    : context_(std::move(context)) {}

bool HistoryUpdater::updateHistories(const std::vector<db::KeystoreData>& wallets,
                                     const std::vector<db::CoinInfoData>& coins) {
  return flight_.run(updater::argumentKey(wallets, coins),
                     [&] { return runHistoryUpdate(*context_, wallets, coins); });
}

}  // namespace zw::net
