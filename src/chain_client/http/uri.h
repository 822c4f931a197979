#pragma once

#include <string>
#include <string_view>

#include "chain_client/utils/hex.h"

namespace zw::chain {

// A malformed or unsupported URL; raised before anything is sent.
class UriFormatError : public FormatError {
 public:
  using FormatError::FormatError;
};

// An http or https URL, checked and normalised once.
class Uri {
 public:
  // UriFormatError when the text is not an absolute http(s) URL with a host;
  // RuntimeLibraryError when libcurl, which parses it, cannot be opened.
  static Uri parse(std::string_view text);

  const std::string& text() const { return text_; }
  const std::string& scheme() const { return scheme_; }
  const std::string& host() const { return host_; }
  // The explicit port, or the scheme's default (80, 443).
  int port() const { return port_; }
  // "host:port", brackets kept for an IPv6 literal.
  std::string hostPort() const;

 private:
  Uri() = default;

  std::string text_;
  std::string scheme_;
  std::string host_;
  int port_ = 0;
};

}  // namespace zw::chain
