#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "chain_client/http/http_client_options.h"
#include "chain_client/http/http_error.h"
#include "chain_client/http/http_message.h"

namespace zw::chain {

// The program's HTTP client. Each request runs on an easy handle of its own,
// so requests from several threads proceed at once; idle handles are kept for
// reuse together with their open connections, and all of them share one
// cache of DNS answers and TLS sessions. TLS peer and host verification are
// always on.
//
// Always held by shared_ptr: a request keeps its client alive, so closing or
// dropping a client while a request is under way is safe; that request then
// fails with HttpError kind ClientClosed.
class HttpClient : public std::enable_shared_from_this<HttpClient> {
 public:
  static std::shared_ptr<HttpClient> create();
  static std::shared_ptr<HttpClient> create(HttpClientOptions options);

  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Sends the request and returns whatever response arrives, any status.
  // HttpError when no response arrives. The request's body is sent as given.
  HttpResponse send(const HttpRequest& request);
  HttpResponse post(const std::string& url, std::string body, HttpHeaders headers = {});
  HttpResponse get(const std::string& url, HttpHeaders headers = {});

  // Ends the client: requests under way fail soon after (within about a
  // second for one waiting on a silent peer), later ones fail at once.
  void close();
  bool isClosed() const { return closed_.load(); }

  const HttpClientOptions& options() const { return options_; }

 private:
  struct Shared;
  struct Handle;

  explicit HttpClient(HttpClientOptions options);

  std::unique_ptr<Handle> takeHandle();
  void returnHandle(std::unique_ptr<Handle> handle);

  const HttpClientOptions options_;
  std::atomic<bool> closed_{false};
  std::unique_ptr<Shared> shared_;
  std::mutex idleMutex_;
  std::vector<std::unique_ptr<Handle>> idle_;
};

}  // namespace zw::chain
