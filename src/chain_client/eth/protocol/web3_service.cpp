/*
 * Binds a node address to the API object that uses it.
 */
#include "chain_client/eth/protocol/web3_service.h"

namespace zw::chain::eth {

// ethApi_ receives this object before held_ is built, because members are made in declaration
// order.
Web3Service::Web3Service(std::string nodeUri) : nodeUri_(std::move(nodeUri)), ethApi_(*this) {}

}  // namespace zw::chain::eth
