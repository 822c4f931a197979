/*
 * Encodes trees of items to RLP and decodes RLP back to trees of values. Encoding runs in two
 * steps: each item becomes a form (raw string bytes, or a finished list encoding), then the forms
 * are joined and given a list header. A nested list goes through both steps while its own form is
 * made, so inner lists are complete before the outer length is known. Decoding walks the input
 * with one position that each step moves past the item it read. The public decoders differ in
 * which step they start with and whether they return the bytes left over.
 */
#include "chain_client/utils/rlp.h"

#include <limits>

#include "common/log.h"

namespace zw::chain {
namespace {

// A short header is base plus length, so 55 bytes end exactly on 0xb7 or 0xf7. Those two values
// are therefore the last short headers as well as the bases of the long ones, which start one
// higher.
constexpr uint8_t kShortString = 0x80;
constexpr uint8_t kLongString = 0xb7;
constexpr uint8_t kShortList = 0xc0;
constexpr uint8_t kLongList = 0xf7;
constexpr size_t kShortLimit = 55;

// Minimal big-endian bytes of a length (never zero here).
void appendLength(Bytes& out, uint8_t longBase, size_t length) {
  // Digits are collected lowest byte first and written in reverse. A string of 1024 bytes collects
  // 00, 04 and gets the header b9 04 00.
  uint8_t digits[sizeof(size_t)];
  size_t count = 0;
  for (size_t rest = length; rest != 0; rest >>= 8) digits[count++] = static_cast<uint8_t>(rest);
  out.push_back(static_cast<uint8_t>(longBase + count));
  while (count > 0) out.push_back(digits[--count]);
}

void appendHeader(Bytes& out, uint8_t shortBase, uint8_t longBase, size_t length) {
  if (length <= kShortLimit) {
    out.push_back(static_cast<uint8_t>(shortBase + length));
  } else {
    appendLength(out, longBase, length);
  }
}

void appendString(Bytes& out, const Bytes& bytes) {
  // A single byte below 0x80 is its own encoding and takes no header; 0x80 and above would read as
  // a header, so it gets one.
  if (bytes.size() == 1 && bytes[0] < kShortString) {
    // A lone zero byte is written as the empty string.
    out.push_back(bytes[0] == 0x00 ? kShortString : bytes[0]);
    return;
  }
  appendHeader(out, kShortString, kLongString, bytes.size());
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// Picks the string or list form by the item's kind. The visitor keeps the whole item because the
// log line for a null or unsupported one needs its text form.
RlpForm itemForm(const RlpItem& item) {
  struct Visitor {
    const RlpItem& item;
    RlpForm operator()(const RlpItem::Null&) const { return unsupported(); }
    RlpForm operator()(const RlpItem::Unsupported&) const { return unsupported(); }
    RlpForm operator()(const Bytes& b) const { return RlpForm::string(b); }
    RlpForm operator()(const RlpItem::List& l) const {
      // Recurses through encodeRlpItems, so the nested list arrives with its header already in
      // place.
      return encodeListSerialize(encodeRlpItems(l));
    }
    RlpForm operator()(int64_t v) const { return RlpForm::string(RLPBigInt::toRlp(BigInt(v))); }
    RlpForm operator()(const BigInt& v) const { return RlpForm::string(RLPBigInt::toRlp(v)); }
    // False has no bytes and ends up as 80, the same as zero; true is 01.
    RlpForm operator()(bool v) const { return RlpForm::string(v ? Bytes{0x01} : Bytes{}); }
    RlpForm operator()(const std::string& s) const {
      return RlpForm::string(s.empty() ? Bytes{} : RLPString::toRlp(s));
    }
    RlpForm unsupported() const {
      logPrint(LogChannel::Web3Zor, "not support entry : " + item.textForm());
      return RlpForm::string({});
    }
  };
  return std::visit(Visitor{item}, item.value());
}

// Reads RLP from one input, tracking positions so that every error names
// where it happened. Each step works inside a region [pos, end): the whole
// input at the top, a list's payload further down, so no length can reach
// past the bytes that enclose it.
class Decoder {
 public:
  explicit Decoder(std::span<const uint8_t> input) : in_(input) {}

  // Reads the item at pos and leaves pos on the byte after it. depth counts the lists open so far,
  // this one included, and starts at 1.
  RlpValue list(size_t& pos, size_t end, size_t depth) {
    logStep("_decodedList : ", pos, end);
    if (pos >= end) throw RlpError("empty input", pos);
    const size_t at = pos;
    const uint8_t b = in_[pos];
    // Strings leave before the depth check, so they can sit inside the deepest list allowed.
    if (b < kShortList) return single(pos, end);
    if (depth > kRlpMaxDepth) {
      throw RlpError("lists nested deeper than " + std::to_string(kRlpMaxDepth), at);
    }
    size_t length = 0;
    size_t start = pos + 1;
    if (b <= kLongList) {
      length = b - kShortList;
    } else {
      // Moves start past the length bytes, so the payload begins after them and not right after
      // the header byte.
      length = readLength(start, b - kLongList, end, at);
    }
    // Must come before payloadEnd is computed: a huge length could wrap the addition.
    ensureFits(start, length, end, at, "list");
    const size_t payloadEnd = start + length;
    RlpValue::List items;
    size_t p = start;
    while (p < payloadEnd) {
      // Strictly greater: c0, the empty list, goes to single() and becomes an empty byte string.
      // At the top level list() handles c0 itself and returns an empty list.
      if (in_[p] > kShortList) {
        items.push_back(list(p, payloadEnd, depth + 1));
      } else {
        items.push_back(single(p, payloadEnd));
      }
    }
    pos = payloadEnd;
    return RlpValue(std::move(items));
  }

  RlpValue single(size_t& pos, size_t end) {
    logStep("_decodedSingle : ", pos, end);
    if (pos >= end) return RlpValue(Bytes{});
    const size_t at = pos;
    const uint8_t b = in_[pos];
    size_t start = pos + 1;
    size_t length = 0;
    if (b < kShortString) {
      // The byte is its own payload, so start steps back onto it.
      start = pos;
      length = 1;
    } else if (b <= kLongString) {
      length = b - kShortString;
    } else if (b < kShortList) {
      length = readLength(start, b - kLongString, end, at);
    } else if (b <= kLongList) {
      // A list where a string was expected: its payload, undecoded.
      length = b - kShortList;
    } else {
      throw RlpError("long list header where a string was expected", at);
    }
    ensureFits(start, length, end, at, "string");
    pos = start + length;
    return RlpValue(Bytes(in_.begin() + start, in_.begin() + pos));
  }

 private:
  // Reads a big-endian length of lengthBytes bytes at start and moves start
  // past it.
  size_t readLength(size_t& start, size_t lengthBytes, size_t end, size_t at) const {
    // Cannot wrap: both callers have checked pos < end, and start is pos + 1.
    if (lengthBytes > end - start) {
      throw RlpError("length field of " + std::to_string(lengthBytes) +
                         " bytes runs past the end of the input",
                     at);
    }
    uint64_t length = 0;
    // The header byte allows at most 8 length bytes (0xbf - 0xb7, 0xff - 0xf7), so the value fits
    // 64 bits.
    for (size_t i = 0; i < lengthBytes; ++i) length = length << 8 | in_[start + i];
    start += lengthBytes;
    if (length > std::numeric_limits<size_t>::max()) {
      throw RlpError("length " + std::to_string(length) + " is too large", at);
    }
    return static_cast<size_t>(length);
  }

  static void ensureFits(size_t start, size_t length, size_t end, size_t at, const char* what) {
    // The length is compared with the room left instead of adding it to start, which could
    // overflow; start > end is tested first so the subtraction cannot wrap.
    if (start > end || length > end - start) {
      throw RlpError(std::string(what) + " of " + std::to_string(length) +
                         " bytes runs past the end of the input",
                     at);
    }
  }

  void logStep(const char* label, size_t pos, size_t end) const {
    // Checked first because the hex text covers the rest of the region at every step, which is
    // costly on long input.
    if (!isLogEnabled(LogChannel::Web3Zor)) return;
    logPrint(LogChannel::Web3Zor,
             label + hex::encode(in_.data() + std::min(pos, end), end - std::min(pos, end)));
  }

  std::span<const uint8_t> in_;
};

Bytes hexItem(std::string_view text) {
  try {
    return hex::decode(stripHexPrefix(text));
  } catch (const FormatError&) {
    // The codec's message quotes the whole text: the log clips and redacts it.
    logCaughtFailure(LogChannel::Web3Zor, "");
    throw FormatError("It is not hex decimal.");
  }
}

}  // namespace

RlpError::RlpError(const std::string& problem, size_t offset)
    : std::range_error("RLP: " + problem + " at offset " + std::to_string(offset)),
      offset_(offset) {}

// For the items 1, "0x0400" and an empty list the payload is 01 82 04 00 c0, five bytes, so the
// result is c5 01 82 04 00 c0.
Bytes encodeRlp(const RlpItem::List& items) {
  return encodeListSerialize(encodeRlpItems(items)).bytes;
}

RlpValue decodeRlp(std::span<const uint8_t> input) {
  Decoder decoder(input);
  size_t pos = 0;
  return decoder.list(pos, input.size(), 1);
}

std::vector<RlpForm> encodeRlpItems(const RlpItem::List& items) {
  std::vector<RlpForm> forms;
  forms.reserve(items.size());
  for (const RlpItem& item : items) forms.push_back(itemForm(item));
  return forms;
}

Bytes encodeSerialize(const std::vector<RlpForm>& forms) {
  Bytes out;
  for (const RlpForm& form : forms) {
    // A list form already carries its header; a second one would turn it into a string.
    if (form.kind == RlpForm::Kind::List) {
      out.insert(out.end(), form.bytes.begin(), form.bytes.end());
    } else {
      appendString(out, form.bytes);
    }
  }
  return out;
}

RlpForm encodeListSerialize(const std::vector<RlpForm>& forms) {
  const Bytes payload = encodeSerialize(forms);
  Bytes out;
  // Nine bytes cover the longest header: one base byte and eight length bytes.
  out.reserve(payload.size() + 9);
  appendHeader(out, kShortList, kLongList, payload.size());
  out.insert(out.end(), payload.begin(), payload.end());
  return RlpForm::list(std::move(out));
}

// The input c1 05 07 gives the list [05] and the remainder 07.
RlpDecodePair decodedList(std::span<const uint8_t> input) {
  Decoder decoder(input);
  size_t pos = 0;
  RlpValue item = decoder.list(pos, input.size(), 1);
  return {std::move(item), Bytes(input.begin() + pos, input.end())};
}

// The input c2 01 02 gives the byte string 0102. A list whose payload is longer than 55 bytes has
// a long header and is an RlpError here.
RlpDecodePair decodedSingle(std::span<const uint8_t> input) {
  Decoder decoder(input);
  size_t pos = 0;
  RlpValue item = decoder.single(pos, input.size());
  return {std::move(item), Bytes(input.begin() + pos, input.end())};
}

namespace RLPBigInt {

Bytes toRlp(const BigInt& value, std::optional<int> bitSize) {
  if (value < 0) {
    throw FormatError("Non-hex character detected in " + BigIntExtension::toHexString(value));
  }
  if (bitSize && *bitSize < 0) throw std::invalid_argument("negative bitSize");
  // Zero is one zero byte here; the item encoder writes it as the empty string.
  Bytes out = value == 0 ? Bytes{0} : BigIntExtension::bytes(value);
  if (!bitSize) return out;
  const size_t width = static_cast<size_t>(*bitSize / 8);
  // Cutting comes first, so width - out.size() cannot go below zero. 0x1234 becomes 34 with
  // bitSize 8, and 00 00 12 34 with bitSize 32.
  if (out.size() > width) out.erase(out.begin(), out.end() - static_cast<std::ptrdiff_t>(width));
  out.insert(out.begin(), width - out.size(), 0);
  return out;
}

}  // namespace RLPBigInt

namespace RLPString {

Bytes toRlp(std::string_view text) { return hexItem(text); }

Bytes toAddress(std::string_view text) {
  if (stripHexPrefix(text).empty()) return {};
  return hexItem(text);
}

}  // namespace RLPString

}  // namespace zw::chain
