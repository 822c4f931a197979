/*
 * Builds JSON-RPC request objects and numbers them from one process-wide counter.
 */
#include "chain_client/core/request/json_rpc.h"

#include <atomic>

namespace zw::chain {
namespace {

std::atomic<int64_t> atomicId{0};

}  // namespace

// fetch_add returns the old value, hence the + 1; concurrent callers get different ids.
int64_t nextId() { return atomicId.fetch_add(1) + 1; }

nlohmann::ordered_json jsonrpc(std::string_view method, nlohmann::ordered_json params) {
  nlohmann::ordered_json request;
  request["id"] = nextId();
  request["jsonrpc"] = "2.0";
  request["method"] = std::string(method);
  request["params"] = std::move(params);
  return request;
}

}  // namespace zw::chain
