#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "chain_client/ztk/ztk_method.h"

namespace zw::chain {

// The base of every method of one standard.
template <ZtkStandard S>
class ZtkStandardMethod : public ZtkMethod {
 public:
  static constexpr ZtkStandard kStandard = S;

  // The method of this standard that a code text and a decoded parameter list
  // stand for; the values read go through the method's constructor, so its
  // methodType is always the two-digit form. ZtkUnknownMethodError naming
  // the family ("ztk20method", ...) when no code text matches or there is
  // none; ZtkRangeError / ZtkTypeError when the parameters do not fit.
  static std::unique_ptr<ZtkStandardMethod> from(std::optional<std::string_view> methodType,
                                                 const RlpValue::List& params);
  // The same for a parameter list that is already byte strings.
  static std::unique_ptr<ZtkStandardMethod> from(std::optional<std::string_view> methodType,
                                                 const std::vector<Bytes>& params) {
    return from(methodType, RlpValue::List(params.begin(), params.end()));
  }

 protected:
  using ZtkMethod::ZtkMethod;
};

// Defined with every method of the standard in ztk_calls.cpp.
extern template class ZtkStandardMethod<ZtkStandard::Ztk20>;
extern template class ZtkStandardMethod<ZtkStandard::Ztk21>;
extern template class ZtkStandardMethod<ZtkStandard::Ztk22>;
extern template class ZtkStandardMethod<ZtkStandard::Ztk30>;
extern template class ZtkStandardMethod<ZtkStandard::Ztk40>;
extern template class ZtkStandardMethod<ZtkStandard::Ztk50>;
extern template class ZtkStandardMethod<ZtkStandard::Ztk51>;

using Ztk20Method = ZtkStandardMethod<ZtkStandard::Ztk20>;
using Ztk21Method = ZtkStandardMethod<ZtkStandard::Ztk21>;
using Ztk22Method = ZtkStandardMethod<ZtkStandard::Ztk22>;
using Ztk30Method = ZtkStandardMethod<ZtkStandard::Ztk30>;
using Ztk40Method = ZtkStandardMethod<ZtkStandard::Ztk40>;
using Ztk50Method = ZtkStandardMethod<ZtkStandard::Ztk50>;
using Ztk51Method = ZtkStandardMethod<ZtkStandard::Ztk51>;

}  // namespace zw::chain
