#pragma once

#include <array>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

#include "common/network_type.h"
#include "network/config/origin.h"

namespace zw::config {

// The services whose addresses the program carries itself rather than
// reading them from the server list.
enum class OriginKey {
  Gateway,         // node list and node proxies
  ZorExplorer,     // zorvane explorer REST interface
  ZorExplorerWeb,  // zorvane explorer web pages
  EthExplorerWeb,  // Ethereum explorer web pages
  MarketData,      // fiat prices
  BitcoinBalance,  // Bitcoin address balances
  GasPrice,        // Ethereum gas-price oracle
  WalletWeb,       // wallet web host: notices, share links
  DeepLink,        // redirect links
  MakerWeb,        // the maker's web site: the white papers
  Documents,       // the maker's document host: the user guide
};

inline constexpr std::array<OriginKey, 11> kAllOriginKeys{
    OriginKey::Gateway,        OriginKey::ZorExplorer, OriginKey::ZorExplorerWeb,
    OriginKey::EthExplorerWeb, OriginKey::MarketData,  OriginKey::BitcoinBalance,
    OriginKey::GasPrice,       OriginKey::WalletWeb,   OriginKey::DeepLink,
    OriginKey::MakerWeb,       OriginKey::Documents};

// The key of the service in the override file: "gateway", "zorExplorer", ...
std::string_view toString(OriginKey key);
std::optional<OriginKey> findOriginKey(std::string_view text);

// One origin per service and network. The built-in values are placeholders
// under ".invalid", which never resolves: a deployment or a test network
// supplies the real ones through "origins.json" in the configuration folder,
//   { "gateway": "http://127.0.0.1:8080",
//     "walletWeb": { "Network.MAIN_NET": "https://...", "Network.TEST_NET": "https://..." } }
// where a text applies to every network and an object to the networks named.
// An origin must be https; plain http is taken only for the loopback host
// while the developer test switch is on (zw::isAllowedWebScheme), as the
// local test network serves it.
class OriginTable {
 public:
  static constexpr const char* kFileName = "origins.json";

  static OriginTable defaults();

  // Throws OriginError for an unknown service or network, a value that is
  // not an origin, or plain http the rule above refuses; the table is
  // unchanged then.
  void applyOverrides(const nlohmann::json& doc);

  const Origin& get(OriginKey key, Network network) const;
  void set(OriginKey key, Network network, Origin origin);

 private:
  std::array<std::array<Origin, kAllNetworks.size()>, kAllOriginKeys.size()> origins_;
};

// The process-wide table. Until installOrigins runs it holds the defaults.
// Installing also makes it the source of baseApiUrl and baseApiScheme.
void installOrigins(OriginTable table);
// The defaults plus "origins.json" of the configuration folder when that file
// exists, installed. Throws OriginError or FileError, leaving the table as it was.
void loadOrigins();
Origin origin(OriginKey key, Network network);
// Of the selected network.
Origin origin(OriginKey key);

}  // namespace zw::config
