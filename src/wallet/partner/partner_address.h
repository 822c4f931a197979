#pragma once

#include <optional>
#include <string>

namespace zw::wallet {

// Which partner addresses the flows reach. Partners are reached over https
// only; plain http is allowed for the loopback host alone, and only where a
// test network asks for it.
struct PartnerAddressPolicy {
  bool allowLoopbackHttp = false;

  // "scheme://host:port" of an address the policy allows. PartnerError
  // AddressRefused for anything else (no URL, another scheme, plain http, a
  // host of anything but printable ASCII).
  std::string origin(const std::string& url) const;
  // Refuses an address that is not on `origin`. Absent or empty passes: the
  // flows treat a missing address on their own terms.
  void requireOn(const std::optional<std::string>& url, const std::string& origin) const;
};

// The address with its path replaced, scheme, host, port, query and fragment
// kept: where a partner serves the chain's JSON-RPC beside its endpoint.
std::string replacePath(const std::string& url, const std::string& path);

}  // namespace zw::wallet
