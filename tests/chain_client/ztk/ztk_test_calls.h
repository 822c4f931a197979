// What the ZTK tests share: an address written both ways, and a deferred
// construction of a method's payload structure.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "chain_client/ztk/ztk_struct.h"

namespace zw::chain {

inline const std::string kA = "0x00112233445566778899";
inline const std::string kAHex = "00112233445566778899";

using ZtkBuild = std::function<std::unique_ptr<ZtkStruct>()>;

template <class Struct, class Method, class... Args>
ZtkBuild call(Args... args) {
  return [=] { return std::make_unique<Struct>(Method(args...)); };
}

}  // namespace zw::chain
