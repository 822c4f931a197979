/*
 * Reads and writes a signature's fields as JSON and decodes its two hexadecimal parts on request.
 * Only v is interpreted while reading, through parseLooseInteger; r and s are kept as text, so
 * malformed digits in them show up when r() or s() is called, not in fromJson.
 */
#include "extinterface/certificate.h"

#include <cctype>
#include <limits>

namespace zw::extinterface {

std::optional<int64_t> parseLooseInteger(std::string_view text) {
  auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  unsigned base = 10;
  // A bare "0x" is too short to count as a prefix; it is read as decimal and refused at the x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  // Accumulate the magnitude as unsigned so that the most negative value fits.
  const uint64_t limit = negative ? uint64_t{1} << 63 : uint64_t{std::numeric_limits<int64_t>::max()};
  uint64_t magnitude = 0;
  for (char c : text) {
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    if (digit >= base) return std::nullopt;
    // Tests before multiplying, so magnitude cannot wrap. For a positive text at
    // 922337203685477580, a next digit 7 still fits, while 8 lowers the quotient to
    // 922337203685477579 and is refused.
    if (magnitude > (limit - digit) / base) return std::nullopt;
    magnitude = magnitude * base + digit;
  }
  // Negating as unsigned also covers a magnitude of 2^63, which has no positive int64_t.
  if (negative) return static_cast<int64_t>(0 - magnitude);
  return static_cast<int64_t>(magnitude);
}

Certificate::Certificate(std::optional<std::string> zorId, std::optional<int64_t> v,
                         std::optional<std::string> r, std::optional<std::string> s)
    : zorId_(std::move(zorId)), v_(v), r_(std::move(r)), s_(std::move(s)) {}

Certificate Certificate::fromJson(const Json& json) {
  json::requireObject(json, "certificate");
  auto zorId = json::readText(json, "zorId");
  auto it = json.find("v");
  const std::string vText =
      (it == json.end() || it->is_null()) ? std::string("0") : json::textForm(*it);
  // A missing or null v is stored as 0 as well, so toJson then writes 0 and not null.
  const int64_t v = parseLooseInteger(vText).value_or(0);
  auto r = json::readText(json, "r");
  auto s = json::readText(json, "s");
  return Certificate(std::move(zorId), v, std::move(r), std::move(s));
}

Json Certificate::toJson() const {
  Json out = Json::object();
  out["zorId"] = json::orNull(zorId_);
  out["v"] = json::orNull(v_);
  out["r"] = json::orNull(r_);
  out["s"] = json::orNull(s_);
  return out;
}

chain::Bytes Certificate::r() const { return chain::hex::decode(r_.value_or("")); }

chain::Bytes Certificate::s() const { return chain::hex::decode(s_.value_or("")); }

}  // namespace zw::extinterface
