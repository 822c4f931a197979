#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/json_reader.h"

namespace zw::extinterface {

using Json = Json;

// A bulk-transfer order inside a send-sign result. "ztk" is absent for the
// chain's own coin and present for a token transfer; partners write it as an
// integer or as text (the empty text too), and only its presence is read.
class Vesk {
 public:
  Vesk() = default;
  Vesk(std::optional<std::string> callback, std::optional<std::string> endpoint,
       std::optional<std::string> contract, std::optional<int64_t> ztk,
       std::optional<int64_t> method, std::optional<std::string> unsignedRawTx,
       std::optional<std::vector<std::string>> unsignedRawTxs);

  // "unsignedRawTxs" must be an array when present; its elements are checked
  // when the list is read. "ztk" must be an integer or a text when present.
  static Vesk fromJson(const Json& json);
  Json toJson() const;

  const std::optional<std::string>& callback() const { return callback_; }
  const std::optional<std::string>& endpoint() const { return endpoint_; }
  const std::optional<std::string>& contract() const { return contract_; }
  // Whether "ztk" was given (a token transfer), whatever its value.
  bool hasZtk() const { return ztk_.has_value(); }
  // "ztk" when it was given as an integer.
  std::optional<int64_t> ztk() const;
  const std::optional<int64_t>& method() const { return method_; }
  const std::optional<std::string>& unsignedRawTx() const { return unsignedRawTx_; }
  // Empty when absent; an element that is not a text is a JsonTypeError.
  std::vector<std::string> unsignedRawTxs() const;

  bool operator==(const Vesk&) const = default;

 private:
  std::optional<std::string> callback_;
  std::optional<std::string> endpoint_;
  std::optional<std::string> contract_;
  std::optional<Json> ztk_;  // an integer or a text, as received
  std::optional<int64_t> method_;
  std::optional<std::string> unsignedRawTx_;
  std::optional<Json> unsignedRawTxs_;  // a JSON array as received
};

}  // namespace zw::extinterface
