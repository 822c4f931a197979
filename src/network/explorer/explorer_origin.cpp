/*
 * Maps the channel to a network and looks up the explorer's origin for it; any channel but mainNet
 * gets the test network's.
 */
#include "network/explorer/explorer_origin.h"

#include "network/config/origin_table.h"

namespace zw::net {

std::string explorerOrigin(NetworkChannel channel) {
  const Network network = channel == NetworkChannel::mainNet ? Network::MAIN_NET : Network::TEST_NET;
  return config::origin(config::OriginKey::ZorExplorer, network).toString();
}

}  // namespace zw::net
