#include "common/app_config.h"

#include "common/log.h"

#include <atomic>
#include <mutex>

namespace zw::config {
namespace {

std::atomic<Network> g_network{Network::MAIN_NET};
std::mutex g_originMutex;
GatewayOriginProvider g_originProvider;

GatewayOrigin placeholderOrigin(Network n) {
  // ".invalid" never resolves: nothing is sent until the real table is installed.
  switch (n) {
    case Network::TEST_NET:
      return {"https", "gateway.testnet.zorvane.invalid"};
    case Network::DEV_NET:
      return {"https", "gateway.devnet.zorvane.invalid"};
    case Network::MAIN_NET:
      break;
  }
  return {"https", "gateway.zorvane.invalid"};
}

GatewayOrigin currentOrigin() {
  GatewayOriginProvider provider;
  {
    std::lock_guard lock(g_originMutex);
    provider = g_originProvider;
  }
  const Network n = network();
  if (provider) {
    try {
      return provider(n);
    } catch (...) {
      // The gateway lookup never fails its caller: the placeholder sends
      // nothing anywhere, and the log says why requests go nowhere.
      logCaughtFailure(LogChannel::Main, "[Config] the gateway lookup failed: ");
    }
  }
  return placeholderOrigin(n);
}

}  // namespace

Network network() { return g_network.load(); }

void setNetwork(Network network) { g_network.store(network); }

void setGatewayOriginProvider(GatewayOriginProvider provider) {
  std::lock_guard lock(g_originMutex);
  g_originProvider = std::move(provider);
}

std::string baseApiUrl() { return currentOrigin().hostPort; }

std::string baseApiScheme() { return currentOrigin().scheme; }

}  // namespace zw::config
