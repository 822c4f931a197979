#include "wallet/partner/partner_address.h"

#include <algorithm>

#include "chain_client/http/uri.h"
#include "common/loopback_http.h"
#include "wallet/partner/partner_error.h"

namespace zw::wallet {

std::string PartnerAddressPolicy::origin(const std::string& url) const {
  chain::Uri uri = [&] {
    try {
      return chain::Uri::parse(url);
    } catch (const chain::UriFormatError&) {
      throw PartnerError(PartnerError::Kind::AddressRefused, "not an address: " + url);
    }
  }();
  const bool allowed = uri.scheme() == "https" ||
                       (allowLoopbackHttp && uri.scheme() == "http" && isLoopbackHost(uri.host()));
  // The origin is what the person reads to tell who asks: a host of
  // anything but printable ASCII (a right-to-left override that turns the
  // text around, a look-alike letter) could read as another's. A name in
  // other letters comes in its ASCII form ("xn--...").
  const bool plain = std::all_of(uri.host().begin(), uri.host().end(),
                                 [](unsigned char c) { return c > 0x20 && c < 0x7f; });
  if (!allowed || !plain) {
    throw PartnerError(PartnerError::Kind::AddressRefused, "address refused: " + url);
  }
  return uri.scheme() + "://" + uri.hostPort();
}

void PartnerAddressPolicy::requireOn(const std::optional<std::string>& url,
                                     const std::string& expected) const {
  if (!url || url->empty()) return;
  if (origin(*url) != expected) {
    throw PartnerError(PartnerError::Kind::AddressRefused,
                       "address outside " + expected + ": " + *url);
  }
}

std::string replacePath(const std::string& url, const std::string& path) {
  const std::size_t schemeEnd = url.find("://");
  const std::size_t authorityStart = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
  const std::size_t pathStart = url.find_first_of("/?#", authorityStart);
  if (pathStart == std::string::npos) return url + path;
  const std::size_t restStart = url.find_first_of("?#", pathStart);
  const std::string rest = restStart == std::string::npos ? "" : url.substr(restStart);
  return url.substr(0, pathStart) + path + rest;
}

}  // namespace zw::wallet
