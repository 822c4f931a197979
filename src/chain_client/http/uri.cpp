/*
 * Turns URL text into a checked Uri by handing it to libcurl's URL parser and reading the scheme,
 * host and port back out. The handle and each extracted string are owned by unique_ptrs, so a
 * throw on the way still releases them.
 */
#include "chain_client/http/uri.h"

#include <memory>

#include "chain_client/http/curl_library.h"

namespace zw::chain {
namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curlLibrary().url_cleanup(url); }
};
struct CurlTextDeleter {
  void operator()(char* text) const { curlLibrary().free(text); }
};
using CurlText = std::unique_ptr<char, CurlTextDeleter>;

// An absent part and a failed read both come back as an empty pointer, so callers test the pointer
// before using the text.
CurlText part(CURLU* url, CURLUPart which, unsigned flags = 0) {
  char* out = nullptr;
  if (curlLibrary().url_get(url, which, &out, flags) != CURLUE_OK) return CurlText();
  return CurlText(out);
}

}  // namespace

Uri Uri::parse(std::string_view text) {
  const std::string input(text);
  auto fail = [&](const std::string& why) -> UriFormatError {
    return UriFormatError("Invalid URL \"" + input + "\": " + why);
  };
  if (input.find_first_of(" \t\r\n") != std::string::npos) throw fail("contains white space");

  const CurlLibrary& curl = curlLibrary();
  std::unique_ptr<CURLU, UrlDeleter> url(curl.url());
  if (!url) throw std::bad_alloc();
  const CURLUcode rc = curl.url_set(url.get(), CURLUPART_URL, input.c_str(), 0);
  if (rc != CURLUE_OK) throw fail(curl.url_strerror(rc));

  Uri out;
  CurlText scheme = part(url.get(), CURLUPART_SCHEME);
  out.scheme_ = scheme ? scheme.get() : "";
  if (out.scheme_ != "http" && out.scheme_ != "https") {
    throw fail("scheme must be http or https");
  }
  CurlText host = part(url.get(), CURLUPART_HOST);
  if (!host || *host == '\0') throw fail("no host");
  out.host_ = host.get();
  // CURLU_DEFAULT_PORT makes libcurl supply the scheme's port when the URL names none, so an https
  // URL without a port gives 443 rather than an empty part.
  CurlText port = part(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  out.port_ = port ? std::atoi(port.get()) : 0;
  if (out.port_ <= 0 || out.port_ > 65535) throw fail("bad port");
  out.text_ = input;
  return out;
}

std::string Uri::hostPort() const { return host_ + ":" + std::to_string(port_); }

}  // namespace zw::chain
