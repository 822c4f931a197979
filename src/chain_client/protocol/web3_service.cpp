/*
 * Binds each method group to the service under construction; the groups only store the reference,
 * so nothing is called on it yet.
 */
#include "chain_client/protocol/web3_service.h"

namespace zw::chain {

Web3Service::Web3Service(std::string nodeUri, std::string nodeZorId)
    : nodeUri_(std::move(nodeUri)),
      nodeZorId_(std::move(nodeZorId)),
      zorApi_(*this),
      citizenApi_(*this),
      ztkApi_(*this),
      bgwApi_(*this) {}

}  // namespace zw::chain
