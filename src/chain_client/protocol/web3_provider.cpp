/*
 * Holds one process-wide pointer to the client source and forwards client lookups to it. The mutex
 * guards the pointer only; the source's own methods run outside the lock.
 */
#include "chain_client/protocol/web3_provider.h"

#include <mutex>
#include <stdexcept>

namespace zw::chain {
namespace {

std::mutex g_sourceMutex;
std::shared_ptr<const Web3ServiceSource> g_source;

// The returned copy keeps the source alive through the forwarded call, even if install replaces it
// meanwhile.
std::shared_ptr<const Web3ServiceSource> currentSource() {
  std::shared_ptr<const Web3ServiceSource> source;
  {
    std::lock_guard lock(g_sourceMutex);
    source = g_source;
  }
  if (!source) throw NoClientError();
  return source;
}

}  // namespace

void Web3Provider::install(std::shared_ptr<const Web3ServiceSource> source) {
  std::lock_guard lock(g_sourceMutex);
  // If this drops the last reference to the old source, its destructor runs under the lock and
  // must not call back into Web3Provider.
  g_source = std::move(source);
}

std::shared_ptr<const Web3ServiceSource> Web3Provider::source() {
  std::lock_guard lock(g_sourceMutex);
  return g_source;
}

std::shared_ptr<Web3Service> Web3Provider::anyZorWeb3Service() {
  return currentSource()->anyZorWeb3Service();
}

std::shared_ptr<eth::Web3Service> Web3Provider::ethWeb3Service() {
  return currentSource()->ethWeb3Service();
}

}  // namespace zw::chain
