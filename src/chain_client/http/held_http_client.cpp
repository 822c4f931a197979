/*
 * Keeps one shared client behind a mutex, made on demand, so open() after close() makes a new one.
 */
#include "chain_client/http/held_http_client.h"

namespace zw::chain {

std::shared_ptr<HttpClient> HeldHttpClient::open() {
  std::lock_guard lock(mutex_);
  if (!client_) client_ = HttpClient::create();
  return client_;
}

void HeldHttpClient::close() {
  std::shared_ptr<HttpClient> held;
  {
    std::lock_guard lock(mutex_);
    held.swap(client_);
  }
  // Runs after the lock is released, so open() and get() need not wait for it.
  if (held) held->close();
}

std::shared_ptr<HttpClient> HeldHttpClient::get() const {
  std::lock_guard lock(mutex_);
  return client_;
}

}  // namespace zw::chain
