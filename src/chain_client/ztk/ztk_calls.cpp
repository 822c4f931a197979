/*
 * Builds the right method object from a method code and decoded parameters. For each standard a
 * table of factories is made at compile time, one per code; the code is looked up in the method
 * table first, and the matching factory then reads the parameters and constructs the call.
 */
#include "chain_client/ztk/ztk_calls.h"

#include <array>
#include <utility>

#include "chain_client/ztk/ztk_error.h"

namespace zw::chain {
namespace {

template <ZtkStandard S>
using Factory = std::unique_ptr<ZtkStandardMethod<S>> (*)(const RlpValue::List&);

template <ZtkStandard S, uint8_t Code>
std::unique_ptr<ZtkStandardMethod<S>> makeCall(const RlpValue::List& params) {
  using Call = ZtkCall<S, Code>;
  // The parts go through ZtkCall's ZtkParts constructor, which throws std::invalid_argument when
  // they do not fit the method's kinds.
  return std::make_unique<Call>(readZtkParts(Call::kInfo, params));
}

// One factory per code of the standard, indexed by the code.
template <ZtkStandard S, size_t... Codes>
constexpr std::array<Factory<S>, sizeof...(Codes)> factories(std::index_sequence<Codes...>) {
  return {&makeCall<S, static_cast<uint8_t>(Codes)>...};
}

}  // namespace

template <ZtkStandard S>
std::unique_ptr<ZtkStandardMethod<S>> ZtkStandardMethod<S>::from(
    std::optional<std::string_view> methodType, const RlpValue::List& params) {
  static constexpr auto kFactories =
      factories<S>(std::make_index_sequence<ztkStandardInfo(S).methodCount>());
  const ZtkMethodInfo* info = matchZtkMethodCode(S, methodType);
  if (info == nullptr) {
    const std::string family(ztkStandardInfo(S).familyName);
    throw ZtkUnknownMethodError(methodType ? "unknown " + family + ": no method code \"" +
                                                 std::string(*methodType) + "\""
                                           : "unknown " + family + ": no method code given");
  }
  // The table is indexed by the code itself, so a standard's codes must run from 0 to methodCount
  // - 1 without gaps.
  return kFactories[info->code](params);
}

// The template body of from() is in this source file, so each standard needs its instantiation
// here for other files to link.
template class ZtkStandardMethod<ZtkStandard::Ztk20>;
template class ZtkStandardMethod<ZtkStandard::Ztk21>;
template class ZtkStandardMethod<ZtkStandard::Ztk22>;
template class ZtkStandardMethod<ZtkStandard::Ztk30>;
template class ZtkStandardMethod<ZtkStandard::Ztk40>;
template class ZtkStandardMethod<ZtkStandard::Ztk50>;
template class ZtkStandardMethod<ZtkStandard::Ztk51>;

}  // namespace zw::chain
