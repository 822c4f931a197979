#pragma once

#include <string>

#include "testnet/test_network.h"

namespace zw::testnet {

// Sends the request's body on to `targetUrl` (plain http) as a POST with the
// same content type and answers with what came back, status and body
// unchanged; 502 with an HTML page when the target does not answer. What a
// reverse proxy in front of a node does.
Reply forwardPost(const std::string& targetUrl, const RecordedRequest& request);

}  // namespace zw::testnet
