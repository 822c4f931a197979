#include "chain_client/http/curl_library.h"

#include <string>

#include "common/runtime_library.h"

namespace zw::chain {
namespace {

// Never closed: libcurl's global state lives until the process ends.
CurlLibrary openCurl() {
  // The package's runtime library (libcurl4, built on OpenSSL: the client
  // hands libcurl's OpenSSL context its extra CA file).
  const RuntimeLibrary library("libcurl.so.4");
  CurlLibrary curl{};
  library.resolve("curl_easy_init", curl.easy_init);
  library.resolve("curl_easy_setopt", curl.easy_setopt);
  library.resolve("curl_easy_getinfo", curl.easy_getinfo);
  library.resolve("curl_easy_reset", curl.easy_reset);
  library.resolve("curl_easy_cleanup", curl.easy_cleanup);
  library.resolve("curl_easy_strerror", curl.easy_strerror);
  library.resolve("curl_multi_init", curl.multi_init);
  library.resolve("curl_multi_setopt", curl.multi_setopt);
  library.resolve("curl_multi_add_handle", curl.multi_add_handle);
  library.resolve("curl_multi_remove_handle", curl.multi_remove_handle);
  library.resolve("curl_multi_perform", curl.multi_perform);
  library.resolve("curl_multi_poll", curl.multi_poll);
  library.resolve("curl_multi_wakeup", curl.multi_wakeup);
  library.resolve("curl_multi_info_read", curl.multi_info_read);
  library.resolve("curl_multi_cleanup", curl.multi_cleanup);
  library.resolve("curl_share_init", curl.share_init);
  library.resolve("curl_share_setopt", curl.share_setopt);
  library.resolve("curl_share_cleanup", curl.share_cleanup);
  library.resolve("curl_slist_append", curl.slist_append);
  library.resolve("curl_slist_free_all", curl.slist_free_all);
  library.resolve("curl_url", curl.url);
  library.resolve("curl_url_set", curl.url_set);
  library.resolve("curl_url_get", curl.url_get);
  library.resolve("curl_url_strerror", curl.url_strerror);
  library.resolve("curl_url_cleanup", curl.url_cleanup);
  library.resolve("curl_free", curl.free);
  const RuntimeLibrary tls("libssl.so.3");
  tls.resolve("SSL_CTX_get_cert_store", curl.ssl_ctx_get_cert_store);
  decltype(&::curl_global_init) globalInit = nullptr;
  library.resolve("curl_global_init", globalInit);
  if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    throw RuntimeLibraryError(library.fileName(), "it did not initialise");
  }
  return curl;
}

}  // namespace

const CurlLibrary& curlLibrary() {
  // A throwing initialiser is run again on the next call, so a failure is
  // reported to every caller rather than remembered as a half-made table.
  static const CurlLibrary library = openCurl();
  return library;
}

}  // namespace zw::chain
