/*
 * Turns coins, rows and identifiers into the texts and keys the home screens share. Most of it
 * hangs on the first two digits of a currency id, which select the chain for the label, the
 * address and the network coin alike. The rest converts between a coin and its stored row, whose
 * body is the coin as JSON.
 */
#include "home/coin_text.h"

#include "common/app_config.h"
#include "common/hex_prefix.h"
#include "data/coingecko_exchange_ratio_info.h"

namespace zw::home::coin_text {
namespace {

// The two digits of the chain, as a text of its own: callers pass
// identifiers that only live for their own expression (`value_or("")`).
std::string chainOf(std::string_view currencyId) {
  // "0x0100" and "0100" both give "01"; an empty identifier gives an empty text, which matches no
  // chain.
  return std::string(stripHexPrefix(currencyId).substr(0, 2));
}

// A missing row and a body that does not parse look the same to the caller: no market data.
std::optional<data::CoingeckoExchangeRatioInfo> marketOf(
    const std::optional<db::ExchangeRatioData>& ratio) {
  if (!ratio) return std::nullopt;
  try {
    return data::CoingeckoExchangeRatioInfo::fromJson(json::parse<Json>(ratio->body));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

QString symbolLabel(const data::CoinServiceInfo& coin) {
  const QString symbol = QString::fromStdString(coin.dappSymbol.value_or(""));
  // A coin without a contract keeps its bare symbol, even on a chain that has a suffix for tokens.
  if (!coin.hasContract()) return symbol;
  const auto chain = chainOf(coin.currencyId.value_or(""));
  if (chain == "00") return symbol + QStringLiteral(" (ZTK20/21)");
  if (chain == "01") return symbol + QStringLiteral(" (ERC)");
  return symbol;
}

std::string balanceKey(const std::string& currencyId, const std::string& pubHash) {
  return currencyId + "-" + pubHash;
}

std::optional<std::string> chainAddress(const keystore::KeystoreAddresses& wallet,
                                        const std::string& currencyId) {
  const auto chain = chainOf(currencyId);
  if (chain == "00") return wallet.getZorId();
  if (chain == "01") return wallet.getEthereum();
  if (chain == "02") return wallet.getBitcoin(isMainNet());
  return std::nullopt;
}

std::optional<std::string> priceTimeOf(const std::optional<db::ExchangeRatioData>& ratio) {
  const auto market = marketOf(ratio);
  return market ? market->last_updated : std::nullopt;
}

// Unlike the price body above, a body that does not parse throws here, so the caller has to handle
// it.
data::CoinServiceInfo coinOf(const db::CoinInfoData& row) {
  return data::CoinServiceInfo::fromJson(json::parse<Json>(row.body));
}

// The body carries the whole coin, so coinOf can read it back; the priority travels beside it as
// an argument.
db::CoinInfoData rowOf(const data::CoinServiceInfo& coin, std::optional<int64_t> priority) {
  return db::CoinInfoData(coin.currencyId.value_or(""), coin.dappSymbol.value_or(""),
                          coin.dappType.value_or(""), coin.contract, priority,
                          coin.toJson().dump());
}

std::optional<std::string> networkCoinId(const std::string& currencyId) {
  const auto chain = chainOf(currencyId);
  if (chain == "00") return "000000000001";
  if (chain == "01") return "010000000002";
  if (chain == "02") return "020000000003";
  return std::nullopt;
}

bool isMainNet() { return config::network() == Network::MAIN_NET; }

}  // namespace zw::home::coin_text
