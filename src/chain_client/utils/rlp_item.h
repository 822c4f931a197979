#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "chain_client/utils/hex.h"

namespace zw::chain {

// One input item of the RLP encoder. Callers hand the encoder whatever they
// have at hand (bytes, numbers, hex text from JSON, nested lists) and the
// encoder decides how each kind becomes a byte string; see encodeRlpItems.
class RlpItem {
 public:
  using List = std::vector<RlpItem>;
  struct Null {
    bool operator==(const Null&) const = default;
  };
  // A value the encoder does not know; it is logged by its text form and
  // written as the empty string.
  struct Unsupported {
    std::string textForm;
    bool operator==(const Unsupported&) const = default;
  };
  using Value = std::variant<Null, Bytes, List, int64_t, BigInt, bool, std::string, Unsupported>;

  RlpItem() = default;
  RlpItem(std::nullptr_t) {}
  RlpItem(Bytes bytes) : value_(std::move(bytes)) {}
  RlpItem(List list) : value_(std::move(list)) {}
  // Every integral type but bool; unsigned values beyond int64 become BigInt.
  template <std::integral T>
  requires(!std::same_as<T, bool>) RlpItem(T value) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(int64_t)) {
      value_ = BigInt(value);
    } else {
      value_ = static_cast<int64_t>(value);
    }
  }
  RlpItem(BigInt value) : value_(std::move(value)) {}
  RlpItem(bool value) : value_(value) {}
  // Hexadecimal text, with or without one leading "0x".
  RlpItem(std::string text) : value_(std::move(text)) {}
  RlpItem(const char* text) : value_(std::string(text)) {}
  RlpItem(Unsupported unsupported) : value_(std::move(unsupported)) {}

  const Value& value() const { return value_; }

  bool isNull() const { return std::holds_alternative<Null>(value_); }
  bool isBytes() const { return std::holds_alternative<Bytes>(value_); }
  bool isList() const { return std::holds_alternative<List>(value_); }
  // std::bad_variant_access when the item is of another kind.
  const Bytes& bytes() const { return std::get<Bytes>(value_); }
  const List& list() const { return std::get<List>(value_); }

  // The text form used in log lines ("null" for the null item).
  std::string textForm() const;

  bool operator==(const RlpItem&) const = default;

 private:
  Value value_;
};

}  // namespace zw::chain
