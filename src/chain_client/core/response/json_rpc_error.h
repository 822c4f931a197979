#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace zw::chain {

// The "error" member of a JSON-RPC reply.
class JsonRpcError {
 public:
  JsonRpcError(int64_t code, std::string message) : code_(code), message_(std::move(message)) {}

  // The error a reply gets when it carries neither a result nor an error.
  static JsonRpcError emptyResult();

  int64_t code() const { return code_; }
  const std::string& message() const { return message_; }

  // {"code", "message"} in this order.
  nlohmann::ordered_json toJson() const;

  bool operator==(const JsonRpcError&) const = default;

 private:
  int64_t code_;
  std::string message_;
};

}  // namespace zw::chain
