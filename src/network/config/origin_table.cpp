/*
 * Keeps one origin per service and network, starting from built-in values that a file in the
 * configuration folder can override. Loading builds and checks a complete table on the side, and
 * only then swaps it in under the mutex. Readers take a shared pointer to an immutable table, so a
 * swap never changes a table somebody is reading. The gateway's origin is also handed on through a
 * provider that looks it up in the current table.
 */
#include "network/config/origin_table.h"

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "common/app_config.h"
#include "common/json_reader.h"
#include "common/loopback_http.h"
#include "network/config/atomic_file.h"
#include "network/config/config_dir.h"

namespace zw::config {
namespace {

// One service's origins as text, parsed by OriginTable::defaults. Networks may share a text:
// ZorExplorer gives its test network address for DEV_NET too.
struct Defaults {
  OriginKey key;
  const char* mainNet;
  const char* testNet;
  const char* devNet;
};

// Placeholders only: ".invalid" is reserved and never resolves, so a build
// without a deployment's origins cannot reach anybody by accident.
constexpr Defaults kDefaults[] = {
    {OriginKey::Gateway, "https://gateway.zorvane.invalid",
     "https://gateway.testnet.zorvane.invalid", "https://gateway.devnet.zorvane.invalid"},
    {OriginKey::ZorExplorer, "https://scan-api.zorvane.invalid",
     "https://scan-api.testnet.zorvane.invalid", "https://scan-api.testnet.zorvane.invalid"},
    {OriginKey::ZorExplorerWeb, "https://scan.zorvane.invalid",
     "https://scan.testnet.zorvane.invalid", "https://scan.devnet.zorvane.invalid"},
    {OriginKey::EthExplorerWeb, "https://explorer.ethereum.invalid",
     "https://explorer.testnet.ethereum.invalid", "https://explorer.testnet.ethereum.invalid"},
    {OriginKey::MarketData, "https://market-data.invalid", "https://market-data.invalid",
     "https://market-data.invalid"},
    {OriginKey::BitcoinBalance, "https://btc-balance.invalid", "https://btc-balance.invalid",
     "https://btc-balance.invalid"},
    {OriginKey::GasPrice, "https://gas-price.invalid", "https://gas-price.invalid",
     "https://gas-price.invalid"},
    {OriginKey::WalletWeb, "https://wallet.zorvane.invalid",
     "https://wallet.testnet.zorvane.invalid", "https://wallet.testnet.zorvane.invalid"},
    {OriginKey::DeepLink, "https://link.zorvane.invalid", "https://link.zorvane.invalid",
     "https://link.zorvane.invalid"},
    {OriginKey::MakerWeb, "https://www.zorvane.invalid", "https://www.zorvane.invalid",
     "https://www.zorvane.invalid"},
    {OriginKey::Documents, "https://docs.zorvane.invalid", "https://docs.zorvane.invalid",
     "https://docs.zorvane.invalid"},
};

// The enum value is the row in origins_, from 0 for Gateway to 10 for Documents. A new enumerator
// must also go into kAllOriginKeys, whose size sets the number of rows, or its index would lie
// past the end.
size_t index(OriginKey key) { return static_cast<size_t>(key); }
size_t index(Network network) { return static_cast<size_t>(network); }

std::mutex g_originTableMutex;
// Replaced as a whole and never edited in place; a reader holding the old pointer keeps a valid
// table.
std::shared_ptr<const OriginTable> g_table;

std::shared_ptr<const OriginTable> currentTable() {
  std::lock_guard lock(g_originTableMutex);
  // Built on first use under the lock, so threads arriving together share one table and code that
  // runs before loadOrigins still gets an answer.
  if (!g_table) g_table = std::make_shared<const OriginTable>(OriginTable::defaults());
  return g_table;
}

// Checks one entry in three steps: it is a text, it parses as an origin, and its scheme is allowed
// for its host. The first and last errors name the service, since the value alone would not show
// which entry is meant.
Origin parseEntry(OriginKey key, const nlohmann::json& value) {
  if (!value.is_string()) {
    throw OriginError(std::string("origins: \"") + std::string(toString(key)) +
                      "\" must be an origin text or an object of them by network");
  }
  Origin origin = Origin::parse(value.get<std::string>());
  // A deployment's file could otherwise send balances, transactions and
  // sessions in clear text: plain http only for the local test network.
  if (!isAllowedWebScheme(origin.scheme, origin.host)) {
    throw OriginError("origins: \"" + std::string(toString(key)) + "\" is plain http outside " +
                      "the loopback host or without ZW_LOOPBACK_HTTP=1: " + origin.toString());
  }
  return origin;
}

}  // namespace

// These names are the keys of the override file, so changing one makes existing files fail as
// naming an unknown service.
std::string_view toString(OriginKey key) {
  switch (key) {
    case OriginKey::Gateway:
      return "gateway";
    case OriginKey::ZorExplorer:
      return "zorExplorer";
    case OriginKey::ZorExplorerWeb:
      return "zorExplorerWeb";
    case OriginKey::EthExplorerWeb:
      return "ethExplorerWeb";
    case OriginKey::MarketData:
      return "marketData";
    case OriginKey::BitcoinBalance:
      return "bitcoinBalance";
    case OriginKey::GasPrice:
      return "gasPrice";
    case OriginKey::WalletWeb:
      return "walletWeb";
    case OriginKey::DeepLink:
      return "deepLink";
    case OriginKey::MakerWeb:
      return "makerWeb";
    case OriginKey::Documents:
      return "documents";
  }
  // Reached only by a value outside the enum; without a default label the compiler can warn about
  // an enumerator that has no case.
  return "";
}

std::optional<OriginKey> findOriginKey(std::string_view text) {
  // Searching through toString keeps each name written in one place. The match is exact: "gateway"
  // is found, "Gateway" is not.
  for (const OriginKey key : kAllOriginKeys) {
    if (toString(key) == text) return key;
  }
  return std::nullopt;
}

// A service without a row in kDefaults would keep an empty Origin, so a new key needs a row there
// as well.
OriginTable OriginTable::defaults() {
  OriginTable table;
  for (const Defaults& d : kDefaults) {
    table.set(d.key, Network::MAIN_NET, Origin::parse(d.mainNet));
    table.set(d.key, Network::TEST_NET, Origin::parse(d.testNet));
    table.set(d.key, Network::DEV_NET, Origin::parse(d.devNet));
  }
  return table;
}

void OriginTable::applyOverrides(const nlohmann::json& doc) {
  if (!doc.is_object()) throw OriginError("origins: the file must hold a JSON object");
  // Changes go to a copy that replaces the table only after the last entry has passed, so an error
  // in the third entry also drops the first two.
  OriginTable next = *this;
  for (const auto& [name, value] : doc.items()) {
    const std::optional<OriginKey> key = findOriginKey(name);
    if (!key) throw OriginError("origins: unknown service \"" + name + "\"");
    if (value.is_object()) {
      for (const auto& [networkName, entry] : value.items()) {
        const std::optional<Network> network = findNetwork(networkName);
        if (!network) {
          throw OriginError("origins: \"" + name + "\" names an unknown network \"" + networkName +
                            "\"");
        }
        next.set(*key, *network, parseEntry(*key, entry));
      }
    } else {
      // Parsed once, then stored for every network.
      const Origin origin = parseEntry(*key, value);
      for (const Network network : kAllNetworks) next.set(*key, network, origin);
    }
  }
  *this = std::move(next);
}

const Origin& OriginTable::get(OriginKey key, Network network) const {
  return origins_[index(key)][index(network)];
}

void OriginTable::set(OriginKey key, Network network, Origin origin) {
  origins_[index(key)][index(network)] = std::move(origin);
}

void installOrigins(OriginTable table) {
  {
    std::lock_guard lock(g_originTableMutex);
    g_table = std::make_shared<const OriginTable>(std::move(table));
  }
  // The provider captures no table but asks origin() at each call, so it follows later installs.
  // It is registered after the lock is released, and origin() takes that lock itself.
  setGatewayOriginProvider([](Network network) -> GatewayOrigin {
    const Origin gateway = origin(OriginKey::Gateway, network);
    return {gateway.scheme, gateway.hostPort()};
  });
}

void loadOrigins() {
  // All work on the file happens on this local table; an exception on the way leaves the installed
  // one in place.
  OriginTable table = OriginTable::defaults();
  std::string text;
  const std::filesystem::path file = configDir() / OriginTable::kFileName;
  if (readWholeFile(file, text)) {
    nlohmann::json doc;
    try {
      doc = json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
      throw OriginError(file.string() + " is not JSON: " + e.what());
    }
    try {
      table.applyOverrides(doc);
    } catch (const OriginError& e) {
      // The start's message sends the person to the log for the file and
      // the entry at fault: the entry alone does not say where it is.
      throw OriginError(file.string() + ": " + e.what());
    }
  }
  installOrigins(std::move(table));
}

// Returns a copy, because get() refers into a table that may be freed once the temporary pointer
// is gone and another table is installed.
Origin origin(OriginKey key, Network network) { return currentTable()->get(key, network); }

// The selected network is read at each call, so the answer changes after setNetwork.
Origin origin(OriginKey key) { return origin(key, network()); }

}  // namespace zw::config
