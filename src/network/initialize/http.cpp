/*
 * Sends the application's REST requests. GET and POST share one path: the caller's headers are
 * checked, the two fixed ones are set, a redacted line is logged, and a client is created, used
 * once and closed. The header list is changed in place, so a caller who passes one sees the set
 * headers afterwards; the overloads without a list use a local one.
 */
#include "network/initialize/http.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "common/ascii_case.h"
#include "common/log.h"
#include "common/log_redaction.h"
#include "network/initialize/user_agent.h"

namespace zw::net {
namespace {

void setHeader(HttpHeaders& headers, const std::string& name, const std::string& value) {
  // Removing all matches before appending leaves one entry even if the caller gave both
  // "content-type" and "Content-Type"; the new one goes to the end of the list.
  std::erase_if(headers,
                [&](const auto& header) { return equalsIgnoringAsciiCase(header.first, name); });
  headers.emplace_back(name, value);
}

// A line break in a caller's header would end the header early and let the
// rest pass as a header of its own.
void checkHeaders(const HttpHeaders& headers) {
  for (const auto& [name, value] : headers) {
    // A tab is let through here because a value may contain one; the test for names refuses it
    // separately.
    const auto bad = [](unsigned char c) { return c < 0x20 && c != '\t'; };
    if (name.empty() ||
        std::any_of(name.begin(), name.end(),
                    [&](char c) {
                      return bad(static_cast<unsigned char>(c)) || c == ':' || c == ' ' ||
                             c == '\t';
                    }) ||
        std::any_of(value.begin(), value.end(),
                    [&](char c) { return bad(static_cast<unsigned char>(c)); })) {
      throw std::invalid_argument("header \"" + name + "\" is not a single header line");
    }
  }
}

void prepare(HttpHeaders& headers) {
  // Checked before the first change, so a refused list goes back to the caller as it came.
  checkHeaders(headers);
  setHeader(headers, "Content-Type", "application/json");
  setHeader(headers, "User-Agent", getUserAgent());
}

std::string headersText(const HttpHeaders& headers) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  // Assigning by name keeps the last value of a repeated header in the log text; the request
  // itself is sent with the whole list.
  for (const auto& [name, value] : headers) out[name] = value;
  // The replace handler puts a substitute character for invalid UTF-8. The default handler would
  // throw, and a mere log line would then stop the request.
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string quoted(const std::string& text) {
  // JSON quoting escapes line breaks, so a body cannot spread over several log lines.
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

HttpResponse sendOnce(chain::HttpRequest request,
                      std::optional<std::chrono::milliseconds> totalTimeout = std::nullopt) {
  chain::HttpClientOptions options = chain::defaultHttpClientOptions();
  if (totalTimeout) {
    // The caller's limit can only shorten the wait: with an option of 30 s, a limit of 5 s gives 5
    // s and one of 60 s leaves 30 s.
    options.totalTimeout = std::min(options.totalTimeout, *totalTimeout);
    options.connectTimeout = std::min(options.connectTimeout, *totalTimeout);
  }
  const std::shared_ptr<chain::HttpClient> client = chain::HttpClient::create(std::move(options));
  try {
    HttpResponse response = client->send(request);
    client->close();
    return response;
  } catch (...) {
    // The client is closed on failure as well, and the bare throw passes the original exception on
    // with its type unchanged.
    client->close();
    throw;
  }
}

HttpResponse sendGet(const std::string& url, HttpHeaders& headers,
                     std::optional<std::chrono::milliseconds> totalTimeout) {
  prepare(headers);
  logPrint(LogChannel::Main,
           redactForLog("[GET] url : " + url + "\nheaders : " + headersText(headers)));
  return sendOnce({"GET", url, headers, {}}, totalTimeout);
}

}  // namespace

HttpResponse post(const std::string& url, const std::string& body, HttpHeaders& headers) {
  prepare(headers);
  // A body or a header may carry a token (the start-up's push token, a
  // partner's session); the line is redacted as outside text is.
  logPrint(LogChannel::Main, redactForLog("[POST] url : " + url + "\nheaders : " +
                                          headersText(headers) + "\nbody : " + quoted(body)));
  return sendOnce({"POST", url, headers, body});
}

HttpResponse post(const std::string& url, const std::string& body) {
  HttpHeaders headers;
  return post(url, body, headers);
}

HttpResponse get(const std::string& url, HttpHeaders& headers) {
  return sendGet(url, headers, std::nullopt);
}

HttpResponse get(const std::string& url) {
  HttpHeaders headers;
  return get(url, headers);
}

HttpResponse get(const std::string& url, std::chrono::milliseconds totalTimeout) {
  HttpHeaders headers;
  return sendGet(url, headers, totalTimeout);
}

}  // namespace zw::net
