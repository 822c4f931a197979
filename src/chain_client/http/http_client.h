#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "chain_client/http/http_client_options.h"
#include "chain_client/http/http_error.h"
#include "chain_client/http/http_message.h"

namespace zw::chain {

// The program's HTTP client. A few threads of its own (`threads`) carry
// every request of the client at once: requests from any number of callers
// are in flight together and share the client's open connections (kept
// alive, at most `maxConnectionsPerHost` to one host, the rest queued);
// each thread keeps a cache of DNS answers and TLS sessions for its
// connections. TLS peer and host verification are always on.
//
// Always held by shared_ptr: a request keeps its client alive, so closing or
// dropping a client while a request is under way is safe; that request then
// fails with HttpError kind ClientClosed.
class HttpClient : public std::enable_shared_from_this<HttpClient> {
 public:
  // How a started request ends: its response, or why there is none (what
  // send() would throw). Called exactly once.
  using Completion = std::function<void(HttpResponse response, std::exception_ptr failure)>;

  static std::shared_ptr<HttpClient> create();
  static std::shared_ptr<HttpClient> create(HttpClientOptions options);

  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Sends the request and returns whatever response arrives, any status.
  // HttpError when no response arrives. The request's body is sent as given.
  // Must not be called from a completion of this client (it would wait on
  // the thread that has to answer it): std::logic_error.
  HttpResponse send(const HttpRequest& request);
  HttpResponse post(const std::string& url, std::string body, HttpHeaders headers = {});
  HttpResponse get(const std::string& url, HttpHeaders headers = {});

  // Sends the request without waiting for it. `done` runs on one of the
  // client's own threads when the exchange ends (the completions of one
  // client may run at the same time on different threads), or at once on the caller's thread
  // when the request cannot start (a closed client, a URL that does not
  // parse). It must return quickly and never wait for another request of
  // this client; starting one is fine. What it throws is dropped.
  void start(HttpRequest request, Completion done);

  // Ends the client: requests under way and queued fail at once, later ones
  // fail when started.
  void close();
  bool isClosed() const { return closed_.load(); }

  const HttpClientOptions& options() const { return options_; }

 private:
  class Engine;

  explicit HttpClient(HttpClientOptions options);

  // The least busy engine, the first of equals.
  Engine& engineForNext() const;
  bool onOwnThread() const;

  const HttpClientOptions options_;
  std::atomic<bool> closed_{false};
  std::vector<std::shared_ptr<Engine>> engines_;
};

}  // namespace zw::chain
