#pragma once

#include <memory>
#include <string>

#include "chain_client/protocol/web3_service.h"

namespace zw::wallet {

// A client for this one use on a coin's own gateway (its "bgw_url" in the
// coin list) or on a partner's chain address. Like every other service
// address it is https, or plain http on this computer under the developer
// test switch: the signing materials and the signed transaction go there,
// and a host on the path of plain http could answer with a made-up hash.
// Anything else is a chain::UriFormatError, before any request.
std::shared_ptr<chain::Web3Service> gatewayClient(const std::string& url, std::string nodeZorId);

}  // namespace zw::wallet
