/*
 * Converts single call parameters between typed values and byte strings. encode and decode choose
 * the conversion by kind; text goes out through ztkTextBytes and comes back through
 * ztkTextFromBytes. Since one byte is kept per UTF-16 unit, text survives the round trip unchanged
 * only when its code points are at most U+00FF.
 */
#include "chain_client/ztk/ztk_value.h"

#include <stdexcept>

#include "chain_client/utils/rlp.h"

namespace zw::chain {
namespace {

// The position given is where the sequence starts, not the byte inside it that failed.
[[noreturn]] void badUtf8(size_t at) {
  throw std::invalid_argument("ztk text is not valid UTF-8 at byte " + std::to_string(at));
}

// Reads one well-formed UTF-8 sequence at text[i], advancing i.
char32_t nextCodePoint(std::string_view text, size_t& i) {
  const size_t start = i;
  const auto lead = static_cast<uint8_t>(text[i++]);
  if (lead < 0x80) return lead;
  size_t extra;
  char32_t cp;
  // The smallest code point that needs this sequence length. C0 80 decodes to 0, below 0x80, and
  // is refused as overlong.
  char32_t min;
  if ((lead & 0xe0) == 0xc0) {
    extra = 1, cp = lead & 0x1f, min = 0x80;
  } else if ((lead & 0xf0) == 0xe0) {
    extra = 2, cp = lead & 0x0f, min = 0x800;
  } else if ((lead & 0xf8) == 0xf0) {
    extra = 3, cp = lead & 0x07, min = 0x10000;
  } else {
    badUtf8(start);
  }
  for (size_t k = 0; k < extra; ++k) {
    if (i >= text.size()) badUtf8(start);
    const auto cont = static_cast<uint8_t>(text[i++]);
    if ((cont & 0xc0) != 0x80) badUtf8(start);
    // Each continuation byte adds six bits: for C3 A9 the lead leaves 3, and 3 << 6 | 0x29 is
    // 0xE9, "é".
    cp = cp << 6 | (cont & 0x3f);
  }
  // Overlong forms, surrogates and values beyond Unicode are not text.
  if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) badUtf8(start);
  return cp;
}

}  // namespace

Bytes ztkTextBytes(std::string_view utf8) {
  Bytes out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const char32_t cp = nextCodePoint(utf8, i);
    if (cp < 0x10000) {
      out.push_back(static_cast<uint8_t>(cp & 0xff));
    } else {
      // Splits the code point into its surrogate pair: U+1F600 gives v = 0xF600, the units D83D
      // and DE00, and so the bytes 3D 00.
      const char32_t v = cp - 0x10000;
      out.push_back(static_cast<uint8_t>((0xd800 | (v >> 10)) & 0xff));
      out.push_back(static_cast<uint8_t>((0xdc00 | (v & 0x3ff)) & 0xff));
    }
  }
  return out;
}

std::string ztkTextFromBytes(const Bytes& bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
    } else {
      // Bytes from 0x80 up need two UTF-8 bytes: E9 becomes C3 A9.
      out.push_back(static_cast<char>(0xc0 | (b >> 6)));
      out.push_back(static_cast<char>(0x80 | (b & 0x3f)));
    }
  }
  return out;
}

const std::string& ZtkValue::asAddress() const {
  // Addresses and texts share the string alternative, so std::get alone could not tell them apart.
  if (kind_ != ZtkKind::Address) throw std::bad_variant_access();
  return std::get<std::string>(value_);
}

const std::string& ZtkValue::asText() const {
  if (kind_ != ZtkKind::Text) throw std::bad_variant_access();
  return std::get<std::string>(value_);
}

const BigInt& ZtkValue::asNumber() const { return std::get<BigInt>(value_); }

bool ZtkValue::asYesNo() const { return std::get<bool>(value_); }

Bytes ZtkValue::encode() const {
  switch (kind_) {
    case ZtkKind::Address:
      return RLPString::toAddress(asAddress());
    case ZtkKind::Text:
      return ztkTextBytes(asText());
    case ZtkKind::Number:
      return RLPBigInt::toRlp(asNumber());
    case ZtkKind::YesNo:
      // False is the empty byte string, the RLP form of zero.
      return asYesNo() ? Bytes{0x01} : Bytes{};
    case ZtkKind::Record:
      break;
  }
  throw std::logic_error("a record is not a single ztk value");
}

ZtkValue ZtkValue::decode(ZtkKind kind, const Bytes& bytes) {
  switch (kind) {
    case ZtkKind::Address:
      return address("0x" + hex::encode(bytes));
    case ZtkKind::Text:
      return text(ztkTextFromBytes(bytes));
    case ZtkKind::Number:
      return number(HexToBigInt::bigInt(bytes));
    case ZtkKind::YesNo:
      // Only the number 1 reads as true; 2, for instance, reads as false.
      return yesNo(HexToBigInt::bigInt(bytes) == 1);
    case ZtkKind::Record:
      break;
  }
  throw std::logic_error("a record is not a single ztk value");
}

std::string ZtkValue::toString() const {
  switch (kind_) {
    case ZtkKind::Number:
      return asNumber().str();
    case ZtkKind::YesNo:
      return asYesNo() ? "true" : "false";
    // Address and text, both held as a string.
    default:
      return std::get<std::string>(value_);
  }
}

}  // namespace zw::chain
