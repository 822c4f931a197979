#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "testnet/test_network.h"

namespace zw::testnet {

// Thrown by a method handler to answer with a JSON-RPC error.
struct RpcFailure : std::runtime_error {
  RpcFailure(int64_t code, const std::string& message) : std::runtime_error(message), code(code) {}
  int64_t code;
};

// What a method answers instead of its handler, for failure tests.
struct RpcOverride {
  // Builds the answer from the request object.
  std::function<Fault(const nlohmann::json& request)> answer;

  // {"jsonrpc", "id", "error": {"code", "message"}}
  static RpcOverride error(int64_t code, std::string message);
  // This reply object exactly, whatever was asked.
  static RpcOverride reply(nlohmann::json reply);
  // {"jsonrpc", "id", "result": result}, result of any JSON type.
  static RpcOverride result(nlohmann::json result);
  // An HTTP-level fault (error status, raw body, stall).
  static RpcOverride http(Fault fault);
};

// A JSON-RPC 2.0 endpoint on one path: decodes each POST, records the call
// (while its network records requests),
// and answers from the handler registered for its method. Unknown methods get
// -32601, handlers' RpcFailure their code and message.
class JsonRpcEndpoint : public RouteModule {
 public:
  using MethodHandler = std::function<nlohmann::json(const nlohmann::json& params)>;
  static constexpr int kAlways = TestNetwork::kAlways;

  JsonRpcEndpoint(TestNetwork& network, std::string path);

  const std::string& path() const { return path_; }
  std::string url() const { return network_.url(path_); }
  TestNetwork& network() const { return network_; }

  void method(const std::string& name, MethodHandler handler);

  // The next `times` calls of the method (kAlways: until cleared) get the override.
  void override(const std::string& method, RpcOverride answer, int times = kAlways);
  void clearOverrides();

  // Request objects received, in order; optionally only those of one method.
  std::vector<nlohmann::json> calls() const;
  std::vector<nlohmann::json> calls(const std::string& method) const;
  void clearCalls();

 protected:
  static nlohmann::json resultReply(const nlohmann::json& request, nlohmann::json result);
  static nlohmann::json errorReply(const nlohmann::json& request, int64_t code,
                                   const std::string& message);

 private:
  struct PendingOverride {
    RpcOverride answer;
    int remaining;
  };

  Reply handle(const RecordedRequest& request);

  TestNetwork& network_;
  const std::string path_;
  mutable std::mutex mutex_;
  std::map<std::string, MethodHandler> methods_;
  std::map<std::string, PendingOverride> overrides_;
  std::vector<nlohmann::json> calls_;
};

}  // namespace zw::testnet
