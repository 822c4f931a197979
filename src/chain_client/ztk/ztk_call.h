#pragma once

#include <string>
#include <vector>

#include "chain_client/ztk/ztk_standard_method.h"

namespace zw::chain {

// One concrete method: the row of the method table for standard S and code
// Code. Every method class of every standard is this template (see the names
// in ztk_calls.h); the row decides the constructor's parameters and the gas.
template <ZtkStandard S, uint8_t Code>
class ZtkCall final : public ZtkStandardMethod<S> {
 public:
  static constexpr const ZtkMethodInfo& kInfo = ztkMethodInfo(S, Code);
  using Record = ZtkTypedRecord<kInfo.record>;

  // The parameters in table order: addresses and texts as text, numbers as
  // integers or BigInt, yes-or-no as bool. The kinds are checked when
  // compiling. An address that is not hexadecimal fails with "It is not hex
  // decimal."; a negative number with the hex codec's FormatError.
  template <class... Args>
    requires(!kInfo.list && ztk_detail::argsFit<Args...>(kInfo.kinds))
  explicit ZtkCall(Args&&... args)
      : ZtkStandardMethod<S>(
            kInfo, ZtkParts{ztk_detail::makeValues(kInfo.kinds, std::forward<Args>(args)...), {}}) {}

  // A method that takes addresses in any number, one parameter each.
  explicit ZtkCall(const std::vector<std::string>& addresses)
    requires(kInfo.list && kInfo.kinds == "A")
      : ZtkStandardMethod<S>(kInfo, ZtkParts{addressValues(addresses), {}}) {}

  // A method that takes records in any number, one parameter each.
  explicit ZtkCall(const std::vector<Record>& records)
    requires(kInfo.list && kInfo.kinds == "R")
      : ZtkStandardMethod<S>(kInfo, ZtkParts{{}, {records.begin(), records.end()}}) {}

  // WRITE_POLL_RESULTS carries the fields of one result as its parameters.
  explicit ZtkCall(const Ztk51Result& result)
    requires(S == ZtkStandard::Ztk51 && Code == 0x05)
      : ZtkStandardMethod<S>(kInfo, ZtkParts{result.fields(), {}}) {}

  // Values decoded from a payload or assembled elsewhere; std::invalid_argument
  // when they do not fit the method's kinds.
  explicit ZtkCall(ZtkParts parts) : ZtkStandardMethod<S>(kInfo, std::move(parts)) {}

  BigInt getMethodGas() const override { return kInfo.methodGas; }

  // The records of a record method in their own type.
  std::vector<Record> typedRecords() const
    requires(kInfo.list && kInfo.kinds == "R")
  {
    return {this->records().begin(), this->records().end()};
  }

 private:
  static std::vector<ZtkValue> addressValues(const std::vector<std::string>& addresses) {
    std::vector<ZtkValue> values;
    values.reserve(addresses.size());
    for (const auto& a : addresses) values.push_back(ZtkValue::address(a));
    return values;
  }
};

}  // namespace zw::chain
