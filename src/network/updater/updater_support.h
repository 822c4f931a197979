#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chain_client/utils/hex.h"
#include "common/log.h"
#include "database/personalize_db.h"
#include "database/services_db.h"

// Helpers the updaters share. Not for use outside src/network/updater.
namespace zw::net::updater {

// The chain a currency identifier names: its first two digits, after an
// optional "0x", tested in this order.
enum class CoinFamily { Zorvane, Ethereum, Bitcoin, Other };
CoinFamily coinFamily(std::string_view currencyId);

// The decimals of the Zorvane and Ethereum chains' own coins.
constexpr unsigned kChainDecimals = 18;

// The part of a coin row the updaters work from, read from the row's body.
struct CoinRef {
  std::string currencyId;
  CoinFamily family = CoinFamily::Other;
  std::optional<std::string> contract;  // "0x" + contract, for a token only
};
// Throws when the body does not read as a coin record.
CoinRef readCoinRow(const db::CoinInfoData& row);

// Writes a line built only when the channel is on.
template <class Make>
void logLazy(LogChannel channel, Make&& make) {
  if (isLogEnabled(channel)) logPrint(channel, make());
}

// What a JSON-RPC reply that is not good fails with: the error's code,
// " : " and its message ("null" for an absent part).
template <class Reply>
void requireGoodReply(const Reply& reply) {
  if (reply.error()) {
    throw std::runtime_error(std::to_string(reply.error()->code()) + " : " +
                             reply.error()->message());
  }
  if (!reply.result()) throw std::runtime_error("null : null");
}

// Query-component encoding: unreserved characters kept, every other byte
// as %XX.
std::string encodeQueryValue(std::string_view text);

// The URL with these query keys set, in this order: a key the URL already
// has is replaced where it stands, a new one is appended. The URL's own
// parameters keep their order; every key and value is written encoded.
std::string withQuery(std::string_view url,
                      const std::vector<std::pair<std::string, std::string>>& settings);

// One text naming a list of rows completely, for telling calls apart.
std::string argumentKey(const std::vector<db::KeystoreData>& wallets,
                        const std::vector<db::CoinInfoData>& coins);

}  // namespace zw::net::updater
