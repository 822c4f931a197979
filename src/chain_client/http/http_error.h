#pragma once

#include <stdexcept>
#include <string>

namespace zw::chain {

// A request that produced no HTTP response. The message names the URL and
// what went wrong; `kind` lets callers tell the cases apart.
class HttpError : public std::runtime_error {
 public:
  enum class Kind {
    InvalidUrl,        // the URL does not parse or is not http/https, or a header holds
                       // a line break or a NUL: nothing was sent
    HostNotFound,      // name resolution failed
    ConnectFailed,     // refused, unreachable, or no connection within the connect timeout
    Timeout,           // the whole exchange took longer than the total timeout
    BadCertificate,    // the server's certificate does not verify for this host
    Tls,               // any other TLS failure, including an unreadable CA file
    ConnectionClosed,  // the peer closed or reset the connection mid-exchange
    ResponseTooLarge,  // the body exceeded the client's limit
    ClientClosed,      // the client was closed before or during the request
    Other,
  };

  HttpError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}

  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

}  // namespace zw::chain
