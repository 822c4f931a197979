#pragma once

#include <functional>
#include <string>

#include "common/network_type.h"

namespace zw::config {

// The selected network: MAIN_NET until the configuration reset sets another.
// Read when a per-network database opens and at the moment of a send.
Network network();
void setNetwork(Network network);

// Where the gateway of a network is: scheme ("https", or "http" for a local
// test network) and host[:port]. The network services install the real
// table of origins; until then every network resolves to a placeholder that
// never answers.
struct GatewayOrigin {
  std::string scheme;
  std::string hostPort;
};
using GatewayOriginProvider = std::function<GatewayOrigin(Network)>;
void setGatewayOriginProvider(GatewayOriginProvider provider);

// Gateway host of the selected network, without scheme or path. Never fails.
std::string baseApiUrl();
// Scheme of that gateway ("https" or "http").
std::string baseApiScheme();

}  // namespace zw::config
