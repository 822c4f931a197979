#pragma once

#include <string>

#include "network/explorer/network_channel.h"

namespace zw::net {

// "scheme://host[:port]" of the explorer's REST interface for the channel:
// the main network's for mainNet, the test network's for testNet (which
// the development network shares).
std::string explorerOrigin(NetworkChannel channel);

}  // namespace zw::net
