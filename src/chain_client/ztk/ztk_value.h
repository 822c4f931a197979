#pragma once

#include <concepts>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "chain_client/utils/hex.h"
#include "chain_client/ztk/ztk_method_table.h"

namespace zw::chain {

// One parameter value of a token-contract call, tagged with how it travels.
// Addresses ("0x" and hex digits) and texts (UTF-8) are both held as text;
// the kind says which.
class ZtkValue {
 public:
  static ZtkValue address(std::string text) { return ZtkValue(ZtkKind::Address, std::move(text)); }
  static ZtkValue text(std::string utf8) { return ZtkValue(ZtkKind::Text, std::move(utf8)); }
  static ZtkValue number(BigInt value) { return ZtkValue(ZtkKind::Number, std::move(value)); }
  static ZtkValue yesNo(bool value) { return ZtkValue(ZtkKind::YesNo, value); }

  ZtkKind kind() const { return kind_; }
  // std::bad_variant_access when the value is of another kind.
  const std::string& asAddress() const;
  const std::string& asText() const;
  const BigInt& asNumber() const;
  bool asYesNo() const;

  // The parameter's byte string. An address that is not hexadecimal fails
  // with "It is not hex decimal."; a negative number with the hex codec's
  // FormatError; a text that is not UTF-8 with std::invalid_argument.
  Bytes encode() const;
  // The value that a decoded byte string stands for.
  static ZtkValue decode(ZtkKind kind, const Bytes& bytes);

  // "0x.." for addresses, the text, the decimal number, "true"/"false".
  std::string toString() const;

  bool operator==(const ZtkValue&) const = default;

 private:
  ZtkValue(ZtkKind kind, std::variant<std::string, BigInt, bool> value)
      : kind_(kind), value_(std::move(value)) {}

  ZtkKind kind_;
  std::variant<std::string, BigInt, bool> value_;
};

inline std::ostream& operator<<(std::ostream& out, const ZtkValue& value) {
  return out << static_cast<char>(value.kind()) << ":" << value.toString();
}

// Text parameters travel as one byte per UTF-16 code unit of the text, its
// low 8 bits: "é" (U+00E9) gives E9, U+D55C gives 5C, a character beyond the
// BMP gives the low bytes of its two surrogates. std::invalid_argument when
// the input is not well-formed UTF-8.
Bytes ztkTextBytes(std::string_view utf8);
// Each byte read back as the code point U+0000..U+00FF, written as UTF-8.
std::string ztkTextFromBytes(const Bytes& bytes);

namespace ztk_detail {

template <class T>
constexpr bool kIsTextArg = std::is_convertible_v<T, std::string_view>;

// Whether a constructor argument of type T can stand for a parameter of kind k.
template <class T>
constexpr bool argFits(ZtkKind kind) {
  using D = std::remove_cvref_t<T>;
  switch (kind) {
    case ZtkKind::Address:
    case ZtkKind::Text:
      return kIsTextArg<T>;
    case ZtkKind::Number:
      return !std::is_same_v<D, bool> && !kIsTextArg<T> && std::is_constructible_v<BigInt, T>;
    case ZtkKind::YesNo:
      return std::is_same_v<D, bool>;
    case ZtkKind::Record:
      return false;
  }
  return false;
}

template <class... Args>
constexpr bool argsFit(std::string_view kinds) {
  if (kinds.size() != sizeof...(Args)) return false;
  size_t i = 0;
  return (argFits<Args>(static_cast<ZtkKind>(kinds[i++])) && ...);
}

template <class T>
ZtkValue makeValue(ZtkKind kind, T&& arg) {
  if constexpr (std::is_same_v<std::remove_cvref_t<T>, bool>) {
    return ZtkValue::yesNo(arg);
  } else if constexpr (kIsTextArg<T>) {
    std::string text{std::string_view(arg)};
    return kind == ZtkKind::Address ? ZtkValue::address(std::move(text))
                                    : ZtkValue::text(std::move(text));
  } else {
    return ZtkValue::number(BigInt(std::forward<T>(arg)));
  }
}

template <class... Args>
std::vector<ZtkValue> makeValues([[maybe_unused]] std::string_view kinds, Args&&... args) {
  std::vector<ZtkValue> values;
  values.reserve(sizeof...(Args));
  size_t i = 0;
  (values.push_back(makeValue(static_cast<ZtkKind>(kinds[i++]), std::forward<Args>(args))), ...);
  return values;
}

}  // namespace ztk_detail

}  // namespace zw::chain
