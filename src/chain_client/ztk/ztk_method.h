#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chain_client/utils/rlp_value.h"
#include "chain_client/ztk/ztk_method_table.h"
#include "chain_client/ztk/ztk_record.h"
#include "chain_client/ztk/ztk_value.h"

namespace zw::chain {

// The values a method is built from: its parameters in table order (for an
// address-list method, one address each), or its records.
struct ZtkParts {
  std::vector<ZtkValue> values;
  std::vector<ZtkRecord> records;
};

// What a decoded payload says about its method, before the method is known.
// A missing ztkType means ZTK20; params is the payload's third item.
struct ZtkDecodedMap {
  std::optional<std::string> ztkType;
  std::optional<std::string> methodType;
  RlpValue::List params;
};

// One call of a token-contract method: which method (its row of the method
// table), the values it was built from and those values encoded as the
// payload's parameter list. Immutable once built.
class ZtkMethod {
 public:
  virtual ~ZtkMethod() = default;

  const ZtkMethodInfo& info() const { return *info_; }
  ZtkStandard standard() const { return info_->standard; }
  // The method's name in capitals ("TRANSFER").
  std::string name() const { return std::string(info_->name); }
  // The standard number as "0x" and two lower-case digits ("0x14").
  std::string ztkType() const { return std::string(ztkStandardInfo(info_->standard).typeText); }
  // The code as "0x" and two lower-case digits ("0x01").
  std::string methodType() const;

  // One element per parameter: a byte string, or a record as a nested list of
  // its encoded fields. Empty for methods without parameters.
  const RlpValue::List& getParams() const { return params_; }
  size_t getParameterCount() const { return params_.size(); }
  BigInt getMethodType() const;
  BigInt getZtkType() const;

  virtual BigInt getDefaultGas() const;
  virtual BigInt getMethodGas() const = 0;

  // {"name", "ztkType", "methodType", "params": ["0x..", ...]}; a record
  // parameter is shown as the hex of its list encoding.
  nlohmann::ordered_json toJson() const;

  // The values this call was built from or decoded into.
  const std::vector<ZtkValue>& values() const { return parts_.values; }
  const std::vector<ZtkRecord>& records() const { return parts_.records; }

  // The method a decoded map stands for. ZtkUnknownMethodError naming
  // "ztkMethod" for an unknown standard text, or the family's method name for
  // an unknown code; ZtkTypeError when a ZTK20/21/22/50 parameter is a nested
  // list; ZtkRangeError / ZtkTypeError when the parameters do not fit.
  static std::unique_ptr<ZtkMethod> fromDecoded(const ZtkDecodedMap& map);
  // The same from JSON: {"ztkType": text, "methodType": text, "params": [...]}
  // where each parameter is a byte string written as an array of integers
  // 0..255, or a nested list written as an array of such arrays.
  static std::unique_ptr<ZtkMethod> fromJson(const nlohmann::json& map);

  // The same method with the same parameter bytes.
  bool operator==(const ZtkMethod& other) const;

 protected:
  // std::invalid_argument when the parts do not fit the method's kinds.
  ZtkMethod(const ZtkMethodInfo& info, ZtkParts parts);
  ZtkMethod(const ZtkMethod&) = default;
  ZtkMethod& operator=(const ZtkMethod&) = default;

 private:
  const ZtkMethodInfo* info_;
  ZtkParts parts_;
  RlpValue::List params_;
};

// The method whose code text a family accepts, or nullptr. Texts are compared
// exactly: code 0 is "0x", "0x0" or "0x00"; codes 1-9 "0xN" or "0x0N"; higher
// codes only as two lower-case digits.
const ZtkMethodInfo* matchZtkMethodCode(ZtkStandard standard,
                                        std::optional<std::string_view> methodType);

// Reads a decoded parameter list into the values of a method: element i is
// parameter i (extra elements ignored), or every element is one address or
// one record for the list methods.
ZtkParts readZtkParts(const ZtkMethodInfo& info, const RlpValue::List& params);

}  // namespace zw::chain
