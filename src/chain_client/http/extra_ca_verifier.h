#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zw::chain {

// Whether a server's certificate chain is vouched for by the extra CA file
// of the configuration (HttpClientOptions::extraCaFile), for a peer that
// verifies TLS itself and asks only about certificates the system does not
// trust (the embedded web view).
//
// `derChain` is DER, the server's certificate first, then any intermediates
// it sent. True only when the chain leads to a certificate of the PEM file
// `caFile`, every certificate is valid now and fit for a TLS server, and the
// server's certificate names `host` (a DNS name, or an IP address against
// its IP entries). Anything unreadable, an empty chain or an empty file
// name gives false.
bool verifyWithExtraCa(const std::vector<std::string>& derChain, std::string_view host,
                       const std::string& caFile);

}  // namespace zw::chain
