/*
 * Ties a payload to one standard at compile time: the constructors accept a method of standard S,
 * the type text comes from that standard's table entry, and both go on to ZtkStruct, with a null
 * method refused on the way.
 */
#pragma once

#include <concepts>
#include <memory>

#include "chain_client/ztk/ztk_standard_method.h"
#include "chain_client/ztk/ztk_struct.h"

namespace zw::chain {

// The payload of a call of one standard; it adds nothing to ZtkStruct but
// its type, by which callers tell standards apart.
template <ZtkStandard S>
class ZtkStandardStruct : public ZtkStruct {
 public:
  explicit ZtkStandardStruct(std::shared_ptr<const ZtkStandardMethod<S>> method)
      : ZtkStruct(std::string(ztkStandardInfo(S).typeText), checked(std::move(method))) {}

  // M is deduced as the concrete method class, so moving it into shared ownership keeps its
  // dynamic type; a parameter of the base type would slice it.
  template <std::derived_from<ZtkStandardMethod<S>> M>
  explicit ZtkStandardStruct(M method)
      : ZtkStandardStruct(std::make_shared<const M>(std::move(method))) {}

  template <class M>
  static ZtkStandardStruct init(M&& method) {
    return ZtkStandardStruct(std::forward<M>(method));
  }

 private:
  // Runs while the base's arguments are being built, so a null pointer throws before any ZtkStruct
  // exists. ZtkStruct dereferences its method without testing it.
  static std::shared_ptr<const ZtkStandardMethod<S>> checked(
      std::shared_ptr<const ZtkStandardMethod<S>> method) {
    if (!method) throw std::invalid_argument("a ztk payload needs a method");
    return method;
  }
};

using Ztk20Struct = ZtkStandardStruct<ZtkStandard::Ztk20>;
using Ztk21Struct = ZtkStandardStruct<ZtkStandard::Ztk21>;
using Ztk22Struct = ZtkStandardStruct<ZtkStandard::Ztk22>;
using Ztk30Struct = ZtkStandardStruct<ZtkStandard::Ztk30>;
using Ztk40Struct = ZtkStandardStruct<ZtkStandard::Ztk40>;
using Ztk50Struct = ZtkStandardStruct<ZtkStandard::Ztk50>;
using Ztk51Struct = ZtkStandardStruct<ZtkStandard::Ztk51>;

}  // namespace zw::chain
