#pragma once

#include <QString>
#include <optional>
#include <string>

#include "data/coin_service_info.h"
#include "database/services_records.h"
#include "keystore/keystore_addresses.h"

namespace zw::home {

// What the home screens read off a coin, a keystore and their rows; one
// place, so the list, the cards, the detail and the order editor agree.
namespace coin_text {

// The coin's symbol, with " (ZTK20/21)" for a zorvane token and " (ERC)"
// for an Ethereum token.
QString symbolLabel(const data::CoinServiceInfo& coin);
// The key of a balance row in the home screen's map: currency id, "-",
// public-key hash.
std::string balanceKey(const std::string& currencyId, const std::string& pubHash);
// The wallet's address on the coin's chain ("00" zorvane, "01" Ethereum,
// "02" Bitcoin of the selected network, a leading "0x" allowed); nothing
// for any other identifier.
std::optional<std::string> chainAddress(const keystore::KeystoreAddresses& wallet,
                                        const std::string& currencyId);
// The ISO time of the price ("last_updated"), when the body has one.
std::optional<std::string> priceTimeOf(const std::optional<db::ExchangeRatioData>& ratio);
// The coin of a coin-list row (its body).
data::CoinServiceInfo coinOf(const db::CoinInfoData& row);
// The coin-list row of a coin, as the updaters and the order editor write it.
db::CoinInfoData rowOf(const data::CoinServiceInfo& coin, std::optional<int64_t> priority);
// The network coin of an identifier's chain ("000000000001",
// "010000000002", "020000000003"), a leading "0x" allowed; nothing for any
// other chain.
std::optional<std::string> networkCoinId(const std::string& currencyId);
bool isMainNet();

}  // namespace coin_text
}  // namespace zw::home
