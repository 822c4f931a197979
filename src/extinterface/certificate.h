#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "chain_client/utils/hex.h"
#include "common/json_reader.h"

namespace zw::extinterface {

using Json = Json;

// A signature over a message's serialized value.
class Certificate {
 public:
  Certificate() = default;
  Certificate(std::optional<std::string> zorId, std::optional<int64_t> v,
              std::optional<std::string> r, std::optional<std::string> s);

  // "v" never fails: an integer, or a text holding a decimal or 0x-hex
  // integer; anything that does not parse gives 0.
  static Certificate fromJson(const Json& json);
  // {"zorId", "v", "r", "s"}.
  Json toJson() const;

  const std::optional<std::string>& zorId() const { return zorId_; }
  int64_t v() const { return v_.value_or(0); }
  // The decoded hexadecimal texts (no bytes when absent); a text that is not
  // hexadecimal fails with the codec's FormatError.
  chain::Bytes r() const;
  chain::Bytes s() const;

  bool operator==(const Certificate&) const = default;

 private:
  std::optional<std::string> zorId_;
  std::optional<int64_t> v_;
  std::optional<std::string> r_;
  std::optional<std::string> s_;
};

// Integer parse of a loosely typed text: surrounding white space, an optional
// sign, decimal digits or "0x"/"0X" and hexadecimal digits; nothing when the
// text is anything else or does not fit in 64 bits.
std::optional<int64_t> parseLooseInteger(std::string_view text);

}  // namespace zw::extinterface
