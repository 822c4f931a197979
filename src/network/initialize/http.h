#pragma once

#include <chrono>
#include <string>

#include "chain_client/http/http_client.h"
#include "chain_client/http/http_message.h"

namespace zw::net {

using chain::HttpHeaders;
using chain::HttpResponse;

// Every REST request of the application goes through these two. Each sets
// "Content-Type: application/json" and the application's User-Agent in the
// caller's header list (replacing what the caller put under those names,
// letter case ignored), writes the request to the debug log, and sends it
// through an HTTP client made for this request alone and closed after it,
// with the process-wide client options (connect and total timeouts, the
// extra trusted CA). The body is sent as given: callers pass JSON text.
//
// Any status is a response. No response at all (a URL that does not parse, a
// refused connection, a timeout, a certificate that does not verify) throws
// chain::HttpError. A header name or value that would not stay one header
// line (a control character, or in a name a colon or blank) throws
// std::invalid_argument before anything is sent. Nothing is retried. Needs
// initUserAgent.
HttpResponse post(const std::string& url, const std::string& body, HttpHeaders& headers);
HttpResponse post(const std::string& url, const std::string& body);
HttpResponse get(const std::string& url, HttpHeaders& headers);
HttpResponse get(const std::string& url);
// A GET that gives up after `totalTimeout` at the most (never later than
// the process-wide timeouts): for a service whose answer is only a hint,
// with something else to go on when it is silent.
HttpResponse get(const std::string& url, std::chrono::milliseconds totalTimeout);

}  // namespace zw::net
