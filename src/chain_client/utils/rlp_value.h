#pragma once

#include <string>
#include <variant>
#include <vector>

#include "chain_client/utils/hex.h"

namespace zw::chain {

// A decoded RLP item: a byte string or a list of items.
class RlpValue {
 public:
  using List = std::vector<RlpValue>;

  RlpValue() = default;  // the empty byte string
  RlpValue(Bytes bytes) : value_(std::move(bytes)) {}
  RlpValue(List list) : value_(std::move(list)) {}

  bool isBytes() const { return std::holds_alternative<Bytes>(value_); }
  bool isList() const { return std::holds_alternative<List>(value_); }
  // std::bad_variant_access when the value is of the other kind.
  const Bytes& bytes() const { return std::get<Bytes>(value_); }
  const List& list() const { return std::get<List>(value_); }

  // Byte strings as hex, lists in brackets: "[0400, [], 01]". For tests and logs.
  std::string toString() const;

  bool operator==(const RlpValue&) const = default;

 private:
  std::variant<Bytes, List> value_;
};

// The outcome of one decoding step: the item and the input bytes after it.
struct RlpDecodePair {
  RlpValue item;
  Bytes remainder;
};

}  // namespace zw::chain
