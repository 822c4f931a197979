/*
 * Keeps the current set of JSON-RPC clients and hands them out. initialize opens the clients
 * first, packs them with their network into an immutable ClientSet and swaps that in under
 * g_mutex, both here and as the chain client's source. Getters copy the shared_ptr under the lock
 * and read the set outside it, so a set in use outlives its replacement. The overloads that take a
 * Network also reject a set made for a different one.
 */
#include "network/initialize/web3_provider.h"

#include <mutex>
#include <random>
#include <stdexcept>

#include "chain_client/protocol/web3_provider.h"
#include "chain_client/protocol/web3_service_source.h"

namespace zw::net {
namespace {

// One immutable set of clients. Readers take a shared_ptr to it, so a swap
// never changes a set somebody is reading.
class ClientSet final : public chain::Web3ServiceSource {
 public:
  ClientSet(std::vector<std::shared_ptr<chain::Web3Service>> zor,
            std::shared_ptr<chain::eth::Web3Service> eth, Network network)
      : zor_(std::move(zor)), eth_(std::move(eth)), network_(network) {}

  Network network() const { return network_; }

  std::shared_ptr<chain::Web3Service> anyZorWeb3Service() const override {
    // Checked first because size() - 1 would wrap to the largest size_t for an empty list.
    if (zor_.empty()) throw chain::NoClientError();
    // Both bounds are inclusive: three clients give an index of 0, 1 or 2.
    std::uniform_int_distribution<size_t> pick(0, zor_.size() - 1);
    return zor_[pick(generator())];
  }

  std::shared_ptr<chain::eth::Web3Service> ethWeb3Service() const override {
    if (!eth_) throw chain::NoClientError();
    return eth_;
  }

  const std::vector<std::shared_ptr<chain::Web3Service>>& zor() const { return zor_; }

 private:
  // Seeded once per thread from the operating system, so two processes (or
  // threads) started at the same moment do not pick the same node sequence.
  static std::mt19937_64& generator() {
    // Being thread_local, the engine needs no lock, so threads sharing one const set can pick at
    // the same time.
    thread_local std::mt19937_64 engine = [] {
      std::random_device device;
      std::seed_seq seed{device(), device(), device(), device(),
                         device(), device(), device(), device()};
      return std::mt19937_64(seed);
    }();
    return engine;
  }

  const std::vector<std::shared_ptr<chain::Web3Service>> zor_;
  const std::shared_ptr<chain::eth::Web3Service> eth_;
  const Network network_;
};

std::mutex g_mutex;
// Null until the first initialize; read and replaced only under g_mutex.
std::shared_ptr<const ClientSet> g_current;

std::shared_ptr<const ClientSet> current() {
  std::lock_guard lock(g_mutex);
  return g_current;
}

// Checks and returns the same snapshot, so a swap after the network test cannot slip in another
// network's clients.
std::shared_ptr<const ClientSet> currentOf(Network network) {
  const auto set = current();
  if (!set) throw chain::NoClientError();
  if (set->network() != network) {
    throw std::runtime_error("the node set is of " + toString(set->network()) + ", not of " +
                             toString(network));
  }
  return set;
}

}  // namespace

void Web3Provider::initialize(const std::vector<data::NodeInfo>& nodes,
                              const std::string& ethereumUrl, Network network) {
  std::vector<std::shared_ptr<chain::Web3Service>> zor;
  zor.reserve(nodes.size());
  for (const data::NodeInfo& node : nodes) {
    auto service = std::make_shared<chain::Web3Service>(node.proxyUrl(), node.zorId());
    // If opening a client throws, initialize ends before the swap and the previous set stays
    // current.
    service->open();
    zor.push_back(std::move(service));
  }
  auto eth = std::make_shared<chain::eth::Web3Service>(ethereumUrl);
  eth->open();

  auto next = std::make_shared<const ClientSet>(std::move(zor), std::move(eth), network);
  // Both places change under one lock, so two overlapping initialize calls
  // cannot leave them holding different sets.
  std::lock_guard lock(g_mutex);
  g_current = next;
  chain::Web3Provider::install(next);
}

std::shared_ptr<chain::Web3Service> Web3Provider::anyZorWeb3Service() {
  const auto set = current();
  if (!set) throw chain::NoClientError();
  return set->anyZorWeb3Service();
}

std::shared_ptr<chain::eth::Web3Service> Web3Provider::ethWeb3Service() {
  const auto set = current();
  if (!set) throw chain::NoClientError();
  return set->ethWeb3Service();
}

std::shared_ptr<chain::Web3Service> Web3Provider::anyZorWeb3Service(Network network) {
  return currentOf(network)->anyZorWeb3Service();
}

std::shared_ptr<chain::eth::Web3Service> Web3Provider::ethWeb3Service(Network network) {
  return currentOf(network)->ethWeb3Service();
}

// The caller gets its own copy of the list, which shares the clients with the set.
std::vector<std::shared_ptr<chain::Web3Service>> Web3Provider::zorWeb3List() {
  const auto set = current();
  return set ? set->zor() : std::vector<std::shared_ptr<chain::Web3Service>>{};
}

}  // namespace zw::net
