#pragma once

#include <string>
#include <string_view>

#include "chain_client/eth/abi/dynamic_bytes.h"

namespace zw::chain::eth {

// A "string": its UTF-8 bytes. Decoded bytes are kept as they came, valid
// UTF-8 or not.
class Utf8String : public DynamicBytes {
 public:
  explicit Utf8String(std::string_view text = {})
      : Utf8String(Bytes(text.begin(), text.end()), FromBytes{}) {}

  static Utf8String remake(Bytes bytes) { return Utf8String(std::move(bytes), FromBytes{}); }

  std::string text() const { return std::string(value().begin(), value().end()); }

 private:
  struct FromBytes {};
  Utf8String(Bytes bytes, FromBytes) : DynamicBytes("string", std::move(bytes)) {}
};

}  // namespace zw::chain::eth
