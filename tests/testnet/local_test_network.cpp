#include "testnet/local_test_network.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "testnet/forward.h"

namespace zw::testnet {
namespace {

void writeJson(const std::filesystem::path& file, const nlohmann::json& value) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::trunc);
  out << value.dump(2) << "\n";
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// The services of the origin table (network/config/origin_table.h).
constexpr const char* kOriginKeys[] = {
    "gateway",  "zorExplorer", "zorExplorerWeb", "ethExplorerWeb", "marketData", "bitcoinBalance",
    "gasPrice", "walletWeb",   "deepLink",       "makerWeb",       "documents"};

}  // namespace

LocalTestNetwork::LocalTestNetwork(Options options) {
  if (options.nodes < 0) throw std::invalid_argument("node count must not be negative");
  if (options.ethereum) ganache_ = std::make_unique<GanacheNode>();
  network_ = std::make_unique<TestNetwork>(options.port);
  gateway_ = &network_->mount<Gateway>();
  for (int n = 1; n <= options.nodes; ++n) nodes_.push_back(&gateway_->addZorNode(n, nodeZorId(n)));
  explorer_ = &network_->mount<ZorExplorer>();
  // One chain behind every node: what one node accepts reaches the others
  // and the explorer before its sender has the hash, so any node the
  // wallet asks next, and its next history refresh, see it.
  for (ZorNode* node : nodes_) {
    node->onAccepted([this, node](const ZorNode::AcceptedTransaction& tx) {
      for (ZorNode* other : nodes_) {
        if (other != node) other->apply(tx);
      }
      explorer_->recordAccepted(tx);
    });
  }
  // The same paths as the server list below.
  appService_ = &network_->mount<AppService>("/app");
  citizenRegistration_ = &network_->mount<CitizenRegistration>("/ca");
  // A registered citizen is known to every node at once, as the chain
  // record a node keeps of it.
  citizenRegistration_->onRegistered([this](const std::string& zorId, const nlohmann::json&) {
    for (ZorNode* node : nodes_) {
      node->setCitizen(zorId, {{"zorId", zorId}, {"role", "0x1"}, {"status", "0x1"}});
    }
  });
  marketData_ = &network_->mount<MarketData>();
  bitcoinBalance_ = &network_->mount<BitcoinBalanceService>();
  ethExplorer_ = &network_->mount<EthExplorer>("/ethscan/api");
  gasStation_ = &network_->mount<GasStation>();
  if (ganache_) {
    ethExplorer_->followNode(ganache_->url());
    const std::string target = ganache_->url() + "/";
    network_->route("POST", kEthPath, [target](const RecordedRequest& request) {
      return forwardPost(target, request);
    });
  }
}

// The server stops first, waiting for the requests under way: their
// handlers reach the nodes' list and the explorer through this object.
LocalTestNetwork::~LocalTestNetwork() { network_.reset(); }

std::string LocalTestNetwork::nodeZorId(int number) {
  char id[43];
  std::snprintf(id, sizeof id, "0x%040x", 0xe0de0 + number);
  return id;
}

nlohmann::json LocalTestNetwork::origins() const {
  nlohmann::json out = nlohmann::json::object();
  for (const char* key : kOriginKeys) out[key] = network_->origin();
  return out;
}

nlohmann::json LocalTestNetwork::serverList() const {
  const std::string o = network_->origin();
  return {{"zorvane",
           {{"api", o + "/app"},
            {"service", o + "/ca"},
            {"registrationEmail", "registration@testnet.invalid"},
            {"scan", o + "/scan"},
            {"ztkScan", o + "/scan/ztk"},
            {"bgwApi", o + "/v1"},
            {"bgwJsonRpc", o + "/v1/rpc"}}},
          {"ethereum",
           {{"scan", o + "/ethscan/api"},
            {"contractScan", o + "/ethscan/token"},
            {"ethPrice", o + "/market/api/v3/simple/price?ids=ethereum"},
            {"infuraApi", o + "/eth"},
            {"infuraJsonRpc", o + kEthPath}}}};
}

void LocalTestNetwork::writeClientFiles(const std::filesystem::path& configDir) const {
  writeJson(configDir / "origins.json", origins());
  const nlohmann::json list = serverList();
  writeJson(configDir / "mainnet_info.json", list);
  writeJson(configDir / "testnet_info.json", list);
}

}  // namespace zw::testnet
