#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "chain_client/core/response/json_rpc_error.h"
#include "chain_client/core/response/reply_envelope.h"

namespace zw::chain {

// A JSON-RPC reply whose result is text (std::string) or a record with
// `fromJson` / `toJson`.
//
// An error reply is not a failure: it carries `error()`, and the getters of
// the reply classes give their fallbacks (zero, "0x", a record of defaults).
// Those fallbacks look like real values, so anything that stores or acts on a
// value must check `hasError()` first. A reply with neither result nor error
// counts as an error (code -32700), so `!hasError()` implies a result.
template <typename T>
class GZorResponse {
 public:
  const nlohmann::json& id() const { return id_; }
  const std::string& jsonrpc() const { return jsonrpc_; }
  const std::optional<T>& result() const { return result_; }
  const std::optional<JsonRpcError>& error() const { return error_; }
  bool hasError() const { return error_.has_value(); }

  // {"id", "jsonrpc", "result", "error"}; "error" holds the error record's
  // JSON text (or null), for log lines.
  nlohmann::ordered_json toJson() const {
    nlohmann::ordered_json out;
    out["id"] = id_;
    out["jsonrpc"] = jsonrpc_;
    out["result"] = subJson();
    out["error"] =
        error_ ? nlohmann::ordered_json(error_->toJson().dump()) : nlohmann::ordered_json(nullptr);
    return out;
  }

  // The JSON form of the result: the text itself, or the record's toJson.
  nlohmann::ordered_json subJson() const {
    if (!result_) return nullptr;
    if constexpr (std::is_same_v<T, std::string>) {
      return *result_;
    } else {
      return result_->toJson();
    }
  }

 protected:
  GZorResponse() = default;

  // Fills the reply from a body. JsonFormatError when the body is not JSON,
  // JsonTypeError when it is not a reply of this class's shape.
  void parse(std::string_view text) {
    const nlohmann::json object = reply::parseObject(text);
    id_ = reply::id(object);
    jsonrpc_ = reply::version(object);
    if (const nlohmann::json* raw = reply::rawResult(object)) result_ = revert(*raw);
    error_ = reply::error(object);
    if (!result_ && !error_) error_ = JsonRpcError::emptyResult();
  }

  // True when the getters must give their fallback instead of the result.
  bool fallsBack() const { return error_.has_value() || !result_.has_value(); }

 private:
  static T revert(const nlohmann::json& raw) {
    if constexpr (std::is_same_v<T, std::string>) {
      return reply::revertText(raw);
    } else {
      reply::requireRecord(raw);
      return T::fromJson(raw);
    }
  }

  nlohmann::json id_ = 0;
  std::string jsonrpc_ = "2.0";
  std::optional<T> result_;
  std::optional<JsonRpcError> error_;
};

}  // namespace zw::chain
