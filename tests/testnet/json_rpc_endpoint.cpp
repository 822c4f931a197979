/*
 * Turns a POST on one path into a JSON-RPC exchange: handle parses the body, refuses what is not
 * an object with a text method, notes the call while the network records, then answers from an
 * override if one is pending and otherwise from the method's handler. Handlers, overrides and
 * calls share one mutex. Handlers and overrides are copied out under it and run after its release,
 * so they may take their time or call back into this endpoint.
 */
#include "testnet/json_rpc_endpoint.h"

namespace zw::testnet {

// The id is read from the request when the answer is built, so one override can serve many calls;
// a request without an id gets null.
RpcOverride RpcOverride::error(int64_t code, std::string message) {
  return {[code, message](const nlohmann::json& request) {
    nlohmann::json reply = {{"jsonrpc", "2.0"},
                            {"id", request.value("id", nlohmann::json(nullptr))},
                            {"error", {{"code", code}, {"message", message}}}};
    return Fault{Fault::Kind::Answer, Reply::json(reply)};
  }};
}

RpcOverride RpcOverride::reply(nlohmann::json reply) {
  return {[reply](const nlohmann::json&) {
    return Fault{Fault::Kind::Answer, Reply::json(reply)};
  }};
}

RpcOverride RpcOverride::result(nlohmann::json result) {
  return {[result](const nlohmann::json& request) {
    nlohmann::json reply = {{"jsonrpc", "2.0"},
                            {"id", request.value("id", nlohmann::json(nullptr))},
                            {"result", result}};
    return Fault{Fault::Kind::Answer, Reply::json(reply)};
  }};
}

RpcOverride RpcOverride::http(Fault fault) {
  return {[fault](const nlohmann::json&) { return fault; }};
}

JsonRpcEndpoint::JsonRpcEndpoint(TestNetwork& network, std::string path)
    : network_(network), path_(std::move(path)) {
  network_.route("POST", path_, [this](const RecordedRequest& r) { return handle(r); });
}

void JsonRpcEndpoint::method(const std::string& name, MethodHandler handler) {
  std::lock_guard lock(mutex_);
  methods_[name] = std::move(handler);
}

void JsonRpcEndpoint::override(const std::string& method, RpcOverride answer, int times) {
  std::lock_guard lock(mutex_);
  // Setting an override again replaces the pending one together with its remaining count.
  overrides_[method] = PendingOverride{std::move(answer), times};
}

void JsonRpcEndpoint::clearOverrides() {
  std::lock_guard lock(mutex_);
  overrides_.clear();
}

std::vector<nlohmann::json> JsonRpcEndpoint::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<nlohmann::json> JsonRpcEndpoint::calls(const std::string& method) const {
  std::lock_guard lock(mutex_);
  std::vector<nlohmann::json> out;
  for (const auto& call : calls_) {
    if (call.value("method", "") == method) out.push_back(call);
  }
  return out;
}

void JsonRpcEndpoint::clearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

nlohmann::json JsonRpcEndpoint::resultReply(const nlohmann::json& request, nlohmann::json result) {
  return {{"jsonrpc", "2.0"},
          {"id", request.value("id", nlohmann::json(nullptr))},
          {"result", std::move(result)}};
}

nlohmann::json JsonRpcEndpoint::errorReply(const nlohmann::json& request, int64_t code,
                                           const std::string& message) {
  return {{"jsonrpc", "2.0"},
          {"id", request.value("id", nlohmann::json(nullptr))},
          {"error", {{"code", code}, {"message", message}}}};
}

Reply JsonRpcEndpoint::handle(const RecordedRequest& http) {
  nlohmann::json request;
  try {
    request = nlohmann::json::parse(http.body);
  } catch (const nlohmann::json::exception&) {
    return Reply::json(errorReply(nlohmann::json::object(), -32700, "Parse error"));
  }
  // This check comes before the recording, so what calls_ holds has a text method, and
  // calls(method) can read it as a string without a type error.
  if (!request.is_object() || !request.contains("method") || !request["method"].is_string()) {
    return Reply::json(errorReply(nlohmann::json::object(), -32600, "Invalid Request"));
  }
  const std::string method = request["method"].get<std::string>();

  MethodHandler handler;
  std::optional<RpcOverride> override;
  const bool recording = network_.isRecording();
  // Read before the override may choose to stall: see stallGeneration.
  const uint64_t stallGeneration = network_.stallGeneration();
  {
    std::lock_guard lock(mutex_);
    if (recording) calls_.push_back(request);
    if (auto it = overrides_.find(method); it != overrides_.end()) {
      // The answer is copied before the count is touched, because erase destroys the entry. With
      // times 2, the first call leaves 1, the second reaches 0 and erases the entry, and the third
      // goes to the handler.
      override = it->second.answer;
      if (it->second.remaining != kAlways && --it->second.remaining <= 0) overrides_.erase(it);
    }
    if (auto it = methods_.find(method); it != methods_.end()) handler = it->second;
  }

  // An override is looked at before the handler, so a method that has no handler can be given an
  // answer too.
  if (override) {
    Fault fault = override->answer(request);
    if (fault.kind == Fault::Kind::Stall) {
      // mutex_ is already released here, so a stalled call does not block others on this endpoint.
      network_.holdStalled(stallGeneration);
      return Reply::text(503, "text/plain", "released");
    }
    return fault.reply;
  }
  if (!handler) return Reply::json(errorReply(request, -32601, "Method not found"));
  try {
    return Reply::json(resultReply(request, handler(request.value("params", nlohmann::json()))));
  } catch (const RpcFailure& failure) {
    return Reply::json(errorReply(request, failure.code, failure.what()));
  }
}

}  // namespace zw::testnet
