/*
 * Rewrites the stored coin table from the service's list, then stores the prices of those coins.
 * rewriteCoinList reads the reply, settles each coin's market id and priority, commits the table,
 * and hands back the coins with the market ids it gathered on the way. Those ids feed
 * runExchangeRatioUpdate, which therefore comes second and works in a transaction of its own.
 * runCoinListUpdate chains the two steps directly, while CoinListUpdater runs each of them through
 * a flight.
 */
#include "network/updater/coin_list_updater.h"

#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "database/batch.h"
#include "network/updater/updater_support.h"

namespace zw::net {
namespace {

using updater::logLazy;

// Shown coins have priorities 0 to 999, so numbering new coins from here keeps them out of balance
// runs over the shown coins.
constexpr int64_t kFirstHiddenPriority = 1000;

struct ForcedRate {
  const char* currencyId;
  const char* marketCapId;
  // Empty when only the market id is forced; the coin's place then follows the same rule as any
  // other coin's.
  std::optional<int64_t> priority;
};

constexpr ForcedRate kForcedRates[] = {
    {kZorCurrencyId, "zorvane", 0},
    {kErcZorCurrencyId, "zorvane", 1},
    {kEtherCurrencyId, "ethereum", std::nullopt},
    {kBitcoinCurrencyId, "bitcoin", std::nullopt},
};

// The result points into the constant table, so it stays valid; null means the coin has no
// identifier or nothing is forced on it.
const ForcedRate* forcedRateOf(const std::optional<std::string>& currencyId) {
  if (!currencyId) return nullptr;
  for (const ForcedRate& forced : kForcedRates) {
    if (*currencyId == forced.currencyId) return &forced;
  }
  return nullptr;
}

struct CoinListRewrite {
  std::vector<data::CoinServiceInfo> coins;
  // Market ids in reply order, one for each coin that has a non-empty one; coins sharing an id
  // repeat it, as both ZOR coins do with "zorvane".
  std::vector<std::string> rateTargets;
};

// The reply as JSON; text that is not JSON, or nests past the reader's
// limit, is the service's fault of the given kind, never the decoder's own
// error escaping to the caller.
Json replyJson(const std::string& body, ServiceReplyError::Kind kind, const char* what) {
  try {
    return json::parse<Json>(body);
  } catch (const Json::parse_error& e) {
    throw ServiceReplyError(kind, std::string(what) + " is not JSON: " + e.what());
  }
}

// The status is tested before the body is parsed, so an error page is reported by its status and
// not as bad JSON. An empty "service" list is accepted and gives no coins.
std::vector<data::CoinServiceInfo> readCoinList(const chain::HttpResponse& response) {
  if (response.status != 200) {
    throw ServiceReplyError(ServiceReplyError::Kind::CoinListStatus,
                            "coin list response error : " + std::to_string(response.status));
  }
  const Json reply =
      replyJson(response.body, ServiceReplyError::Kind::CoinListNotJson, "coin list reply");
  const Json* service = reply.is_object() ? json::readArray(reply, "service") : nullptr;
  if (service == nullptr)
    throw ServiceReplyError(ServiceReplyError::Kind::CoinListMalformed,
                            "coin list reply without a \"service\" list");
  std::vector<data::CoinServiceInfo> coins;
  coins.reserve(service->size());
  for (const Json& element : *service) coins.push_back(data::CoinServiceInfo::fromJson(element));
  return coins;
}

// Steps up to the new coin table; the exchange ratios follow separately.
CoinListRewrite rewriteCoinList(const UpdaterContext& context) {
  Json body = context.defaultBody();
  body["cointype"] = "";
  const chain::HttpResponse response = context.post(context.coinListUrl, body.dump());

  CoinListRewrite result;
  result.coins = readCoinList(response);

  const auto servicesDb = context.servicesDb;
  std::map<std::string, db::CoinInfoData> stored;
  // This snapshot serves twice: it tells which coins already have a priority, and later which rows
  // the new list no longer names.
  std::vector<db::CoinInfoData> previous = servicesDb->allCoinInfoList().get();
  for (const db::CoinInfoData& row : previous) stored.emplace(row.currencyId, row);

  std::vector<db::CoinInfoData> rows;
  rows.reserve(result.coins.size());
  std::set<std::string> named;
  int64_t nextHidden = kFirstHiddenPriority;
  for (data::CoinServiceInfo& coin : result.coins) {
    const ForcedRate* forced = forcedRateOf(coin.currencyId);
    if (forced != nullptr) coin.marketCapId = forced->marketCapId;

    // A coin without an identifier is still stored, under the text "null".
    const std::string currencyId = coin.currencyId.value_or("null");
    // A stored coin's order is the person's: written without a priority, its
    // row keeps the one stored when the write lands, even if the person
    // changed the order while this list was on its way.
    std::optional<int64_t> priority;
    // The forced priority is tested first, so it wins over a stored one. For a list of ZOR, a coin
    // stored at 5 and two new coins, the rows get 0, none, 1000 and 1001. A stored row that has no
    // priority is numbered like a new coin.
    if (forced != nullptr && forced->priority) {
      priority = forced->priority;
    } else if (auto it = stored.find(currencyId); it != stored.end() && it->second.priority) {
      priority = std::nullopt;
    } else {
      priority = nextHidden++;
    }
    named.insert(currencyId);

    // The body is serialized after the forced market id was set above, so the stored JSON carries
    // that id too.
    rows.emplace_back(currencyId, coin.dappSymbol.value_or(""), coin.dappType.value_or(""),
                      coin.contract, priority, coin.toJson().dump());
    const std::string marketCapId = coin.marketCapId.value_or("");
    if (!marketCapId.empty()) result.rateTargets.push_back(marketCapId);
  }

  // One transaction: watchers never see a coin missing, and a failed write
  // leaves the old list in place. Only coins the list no longer names go.
  servicesDb->batch([&](db::Batch& batch) {
    // A coin still named is left for the upsert; deleting its row first would lose the stored
    // priority that the upsert is meant to keep.
    for (const db::CoinInfoData& row : previous) {
      if (!named.contains(row.currencyId)) batch.deleteRow(servicesDb->coinInfo(), row);
    }
    batch.insertOrUpdateAll(servicesDb->coinInfo(), rows);
  });

  logLazy(LogChannel::Main, [&] {
    Json list = Json::array();
    for (const auto& row : rows) list.push_back(row.toJson());
    return "coin list : " + list.dump();
  });
  return result;
}

std::string upperCase(std::string text) {
  // The cast to unsigned char is needed because std::toupper is undefined for negative values
  // other than EOF, which a plain char can hold.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string marketsUrl(const UpdaterContext& context, const std::string& currency,
                       const std::vector<std::string>& ids) {
  std::string url = context.marketDataOrigin + "/api/v3/coins/markets?vs_currency=" +
                    updater::encodeQueryValue(currency) +
                    "&order=market_cap_desc&per_page=250&page=1&sparkline=false&ids=";
  // Each id is encoded by itself and the commas are added raw, so they stay separators: "bitcoin"
  // and "ethereum" give ids=bitcoin,ethereum.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) url += ',';
    url += updater::encodeQueryValue(ids[i]);
  }
  return url;
}

db::ExchangeRatioData ratioRow(const Json& item, const std::string& currency) {
  const Json& object = json::requireObject(item, "market item");
  const std::optional<std::string> id = json::readText(object, "id");
  const std::optional<std::string> symbol = json::readText(object, "symbol");
  if (!id || !symbol)
    throw ServiceReplyError(ServiceReplyError::Kind::MarketDataMalformed,
                            "market item without \"id\" or \"symbol\": " + item.dump());
  // The upper-case symbol fills two columns, so "btc" is stored as "BTC" in both; the item's full
  // JSON is kept beside them.
  const std::string code = upperCase(*symbol);
  return db::ExchangeRatioData(*id, code, code, currency, item.dump());
}

}  // namespace

void runExchangeRatioUpdate(const UpdaterContext& context, const std::vector<std::string>& ids) {
  logLazy(LogChannel::Main, [&] { return "updateExchange targets : " + Json(ids).dump(); });
  // Read once, so the request and the rows name the same currency even if the setting changes
  // while the reply is on its way.
  const std::string currency = context.displayCurrency();

  chain::HttpResponse response;
  try {
    response = context.get(marketsUrl(context, currency, ids));
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Main, "");
    // A failed request becomes a made-up 500 reply, so it leaves through the same status check as
    // a real refusal and its body is never parsed.
    response = chain::HttpResponse{500, {}, "[]"};
  }
  if (response.status != 200) return;

  const Json reply =
      replyJson(response.body, ServiceReplyError::Kind::MarketDataNotJson, "market reply");
  if (!reply.is_array())
    throw ServiceReplyError(ServiceReplyError::Kind::MarketDataMalformed,
                            "market reply is not a list: " + response.body);
  std::vector<db::ExchangeRatioData> rows;
  rows.reserve(reply.size());
  // All items are converted before the transaction opens, so one malformed item throws with no
  // ratio written.
  for (const Json& item : reply) rows.push_back(ratioRow(item, currency));

  const auto servicesDb = context.servicesDb;
  if (!rows.empty()) {
    servicesDb->batch([&](db::Batch& batch) {
      batch.insertOrUpdateAll(servicesDb->exchangeRatio(), rows);
    });
  }
  logLazy(LogChannel::Main, [&] {
    Json list = Json::array();
    for (const auto& row : rows) list.push_back(row.toJson());
    return "exchange list : " + list.dump();
  });
}

// A throw from the ratio step reaches the caller although the new coin table is already committed.
std::vector<data::CoinServiceInfo> runCoinListUpdate(const UpdaterContext& context) {
  CoinListRewrite result = rewriteCoinList(context);
  runExchangeRatioUpdate(context, result.rateTargets);
  // A member of a local is not moved implicitly on return; without std::move the whole list would
  // be copied.
  return std::move(result.coins);
}

CoinListUpdater::CoinListUpdater(std::shared_ptr<const UpdaterContext> context)
    : context_(std::move(context)) {}

std::vector<data::CoinServiceInfo> CoinListUpdater::updateCoinList() {
  return coinListFlight_.run(0, [this] {
    CoinListRewrite result = rewriteCoinList(*context_);
    // Going through the member and not the free function lets this step share a run with a direct
    // updateExchangeRatio call for the same ids.
    updateExchangeRatio(result.rateTargets);
    return std::move(result.coins);
  });
}

void CoinListUpdater::updateExchangeRatio(const std::vector<std::string>& ids) {
  // The key is the JSON text of the list, so order and repeats count: the same ids in another
  // order make a separate run.
  ratioFlight_.run(Json(ids).dump(), [&] { runExchangeRatioUpdate(*context_, ids); });
}

}  // namespace zw::net
