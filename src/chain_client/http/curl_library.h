#pragma once

#include <curl/curl.h>
#include <openssl/ssl.h>

namespace zw::chain {

// libcurl's functions, each with libcurl's own signature. The library is
// opened the first time a URL is parsed or a client is made, not by the
// dynamic loader when the program starts: with what it brings along (two TLS
// stacks, Kerberos, LDAP, SSH, RTMP, ...) it was a third of the libraries a
// start mapped, and a program shows its first window long before its first
// request.
struct CurlLibrary {
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_reset) easy_reset;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_multi_init) multi_init;
  decltype(&::curl_multi_setopt) multi_setopt;
  decltype(&::curl_multi_add_handle) multi_add_handle;
  decltype(&::curl_multi_remove_handle) multi_remove_handle;
  decltype(&::curl_multi_perform) multi_perform;
  decltype(&::curl_multi_poll) multi_poll;
  decltype(&::curl_multi_wakeup) multi_wakeup;
  decltype(&::curl_multi_info_read) multi_info_read;
  decltype(&::curl_multi_cleanup) multi_cleanup;
  decltype(&::curl_share_init) share_init;
  decltype(&::curl_share_setopt) share_setopt;
  decltype(&::curl_share_cleanup) share_cleanup;
  decltype(&::curl_slist_append) slist_append;
  decltype(&::curl_slist_free_all) slist_free_all;
  decltype(&::curl_url) url;
  decltype(&::curl_url_set) url_set;
  decltype(&::curl_url_get) url_get;
  decltype(&::curl_url_strerror) url_strerror;
  decltype(&::curl_url_cleanup) url_cleanup;
  decltype(&::curl_free) free;
  // Of libcurl's TLS library, which it brings along: the client adds its
  // extra CA file to the store of the context libcurl hands it.
  decltype(&::SSL_CTX_get_cert_store) ssl_ctx_get_cert_store;
};

// libcurl, opened and globally initialised on the first call from any
// thread. RuntimeLibraryError, naming the library, when it cannot be opened
// or lacks one of the functions, on this call and every later one.
const CurlLibrary& curlLibrary();

}  // namespace zw::chain
