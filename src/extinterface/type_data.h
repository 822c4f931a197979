#pragma once

#include <optional>
#include <string>

#include "extinterface/bill.h"

namespace zw::extinterface {

// What a partner hands to the wallet in an external-interface deep link.
// "ztk" and "method" are texts here (integers in a Vesk).
class TypeData {
 public:
  TypeData() = default;
  TypeData(std::optional<std::string> session, std::optional<std::string> callback,
           std::optional<std::string> endpoint, std::optional<std::string> contract,
           std::optional<std::string> ztk, std::optional<std::string> method,
           std::optional<std::string> scope, std::optional<std::string> pull, Bill bill);

  static TypeData fromJson(const Json& json);
  // The nine keys in order; "bill" as its own object.
  Json toJson() const;

  const std::optional<std::string>& session() const { return session_; }
  const std::optional<std::string>& callback() const { return callback_; }
  const std::optional<std::string>& endpoint() const { return endpoint_; }
  const std::optional<std::string>& contract() const { return contract_; }
  const std::optional<std::string>& ztk() const { return ztk_; }
  const std::optional<std::string>& method() const { return method_; }
  const std::optional<std::string>& scope() const { return scope_; }
  const std::optional<std::string>& pull() const { return pull_; }
  const Bill& bill() const { return bill_; }

  bool operator==(const TypeData&) const = default;

 private:
  std::optional<std::string> session_;
  std::optional<std::string> callback_;
  std::optional<std::string> endpoint_;
  std::optional<std::string> contract_;
  std::optional<std::string> ztk_;
  std::optional<std::string> method_;
  std::optional<std::string> scope_;
  std::optional<std::string> pull_;
  Bill bill_;
};

}  // namespace zw::extinterface
