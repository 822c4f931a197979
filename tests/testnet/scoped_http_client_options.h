#pragma once

#include <chrono>

#include "chain_client/http/http_client_options.h"

namespace zw::testnet {

// Replaces the process-wide HTTP client defaults for one test and restores
// them afterwards: short timeouts, a test CA.
class ScopedHttpClientOptions {
 public:
  explicit ScopedHttpClientOptions(chain::HttpClientOptions options)
      : previous_(chain::defaultHttpClientOptions()) {
    chain::setDefaultHttpClientOptions(std::move(options));
  }
  ~ScopedHttpClientOptions() { chain::setDefaultHttpClientOptions(previous_); }
  ScopedHttpClientOptions(const ScopedHttpClientOptions&) = delete;
  ScopedHttpClientOptions& operator=(const ScopedHttpClientOptions&) = delete;

  // Defaults with both timeouts shortened, for tests against silent peers.
  static chain::HttpClientOptions withTimeouts(std::chrono::milliseconds connect,
                                               std::chrono::milliseconds total) {
    chain::HttpClientOptions options = chain::defaultHttpClientOptions();
    options.connectTimeout = connect;
    options.totalTimeout = total;
    return options;
  }

 private:
  chain::HttpClientOptions previous_;
};

}  // namespace zw::testnet
