#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace zw::chain {

// What a new HTTP client is made with. The network services set the
// process-wide defaults once (User-Agent, an extra trusted CA); tests give
// clients short timeouts of their own.
struct HttpClientOptions {
  std::chrono::milliseconds connectTimeout{15'000};
  std::chrono::milliseconds totalTimeout{60'000};
  // Sent as "User-Agent" unless the request carries its own; empty sends none.
  std::string userAgent;
  // A PEM file of CA certificates trusted in addition to the system's store.
  // Empty: the system store only. Verification itself is never switched off.
  std::string extraCaFile;
  // A body larger than this fails the request instead of filling memory.
  std::size_t maxResponseBytes = 32 * 1024 * 1024;
  // Open connections to one host at once, each kept alive for the next
  // request; requests beyond it wait for a free one. A balance refresh puts
  // all its requests to a node in flight together: twenty wallets in Ether
  // and three tokens send over eighty calls at once to the Ethereum node,
  // and every call left waiting adds a whole round trip to the refresh.
  std::size_t maxConnectionsPerHost = 128;
  // Threads that carry the client's transfers, each with its share of the
  // connections above. A burst's requests are spread over them, the least
  // busy first, so the replies of a wave are read side by side and one
  // thread's reading does not hold back the replies behind it; a client
  // used one request at a time keeps to the first thread and its open
  // connection. A thread, and its libcurl handles, start with the first
  // request it carries.
  std::size_t threads = 4;
};

// The options every client gets when none are given. Thread-safe.
HttpClientOptions defaultHttpClientOptions();
void setDefaultHttpClientOptions(HttpClientOptions options);

}  // namespace zw::chain
