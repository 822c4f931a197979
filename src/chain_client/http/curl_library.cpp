#include "chain_client/http/curl_library.h"

#include <dlfcn.h>

#include <string>

#include "chain_client/http/http_error.h"

namespace zw::chain {
namespace {

// The package's runtime library (libcurl4, built on OpenSSL: the client
// hands libcurl's OpenSSL context its extra CA file).
constexpr const char* kCurlLibraryName = "libcurl.so.4";

HttpError curlOpenFailure(const std::string& why) {
  return HttpError(HttpError::Kind::Other,
                   std::string("cannot open ") + kCurlLibraryName + ": " + why);
}

template <typename Function>
void resolve(void* library, const char* name, Function& out) {
  void* symbol = dlsym(library, name);
  if (symbol == nullptr) throw curlOpenFailure(std::string("it has no ") + name);
  out = reinterpret_cast<Function>(symbol);
}

// Never closed: libcurl's global state lives until the process ends.
CurlLibrary openCurl() {
  void* library = dlopen(kCurlLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* error = dlerror();
    throw curlOpenFailure(error != nullptr ? error : "unknown error");
  }
  CurlLibrary curl{};
  resolve(library, "curl_easy_init", curl.easy_init);
  resolve(library, "curl_easy_setopt", curl.easy_setopt);
  resolve(library, "curl_easy_getinfo", curl.easy_getinfo);
  resolve(library, "curl_easy_reset", curl.easy_reset);
  resolve(library, "curl_easy_cleanup", curl.easy_cleanup);
  resolve(library, "curl_easy_strerror", curl.easy_strerror);
  resolve(library, "curl_multi_init", curl.multi_init);
  resolve(library, "curl_multi_setopt", curl.multi_setopt);
  resolve(library, "curl_multi_add_handle", curl.multi_add_handle);
  resolve(library, "curl_multi_remove_handle", curl.multi_remove_handle);
  resolve(library, "curl_multi_perform", curl.multi_perform);
  resolve(library, "curl_multi_poll", curl.multi_poll);
  resolve(library, "curl_multi_wakeup", curl.multi_wakeup);
  resolve(library, "curl_multi_info_read", curl.multi_info_read);
  resolve(library, "curl_multi_cleanup", curl.multi_cleanup);
  resolve(library, "curl_share_init", curl.share_init);
  resolve(library, "curl_share_setopt", curl.share_setopt);
  resolve(library, "curl_share_cleanup", curl.share_cleanup);
  resolve(library, "curl_slist_append", curl.slist_append);
  resolve(library, "curl_slist_free_all", curl.slist_free_all);
  resolve(library, "curl_url", curl.url);
  resolve(library, "curl_url_set", curl.url_set);
  resolve(library, "curl_url_get", curl.url_get);
  resolve(library, "curl_url_strerror", curl.url_strerror);
  resolve(library, "curl_url_cleanup", curl.url_cleanup);
  resolve(library, "curl_free", curl.free);
  decltype(&::curl_global_init) globalInit = nullptr;
  resolve(library, "curl_global_init", globalInit);
  if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw curlOpenFailure("it did not initialise");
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
