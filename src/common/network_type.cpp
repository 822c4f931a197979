#include "common/network_type.h"

namespace zw {

std::string toString(Network network) {
  switch (network) {
    case Network::MAIN_NET:
      return "Network.MAIN_NET";
    case Network::TEST_NET:
      return "Network.TEST_NET";
    case Network::DEV_NET:
      return "Network.DEV_NET";
  }
  return "Network.MAIN_NET";
}

std::optional<Network> findNetwork(std::string_view text) {
  for (Network n : kAllNetworks) {
    if (toString(n) == text) return n;
  }
  return std::nullopt;
}

}  // namespace zw
