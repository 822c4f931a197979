#pragma once

#include <memory>
#include <mutex>

#include "chain_client/http/http_client.h"

namespace zw::chain {

// The HTTP client a node client holds between open() and close(). Requests
// take their own reference, so close() never frees what a request under way
// still uses; it only makes that request fail. Thread-safe.
class HeldHttpClient {
 public:
  // Makes the client when absent; returns the held one either way.
  std::shared_ptr<HttpClient> open();
  // Closes and drops the held client; nothing happens when none is held.
  void close();
  // The held client, or null.
  std::shared_ptr<HttpClient> get() const;

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<HttpClient> client_;
};

}  // namespace zw::chain
