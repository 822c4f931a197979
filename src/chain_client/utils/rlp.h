#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "chain_client/utils/hex.h"
#include "chain_client/utils/rlp_item.h"
#include "chain_client/utils/rlp_value.h"

// Recursive Length Prefix codec with this system's own rules: integers become
// their minimal big-endian bytes, text items are hexadecimal, a lone 00 byte is
// written as the empty string (80), and an empty list inside a list decodes as
// an empty byte string.
namespace zw::chain {

// Malformed RLP input; offset() is where in the input decoding failed.
class RlpError : public std::range_error {
 public:
  RlpError(const std::string& problem, size_t offset);
  size_t offset() const { return offset_; }

 private:
  size_t offset_;
};

// Lists nested deeper than this are refused by the decoder.
inline constexpr size_t kRlpMaxDepth = 64;

// The byte-string form of one encoder item: a string still to get its header,
// or a list already encoded and copied as it is. The kind travels beside the
// bytes, so a string that merely starts like a list encoding stays a string.
struct RlpForm {
  enum class Kind { String, List };
  Kind kind = Kind::String;
  Bytes bytes;

  static RlpForm string(Bytes bytes) { return {Kind::String, std::move(bytes)}; }
  static RlpForm list(Bytes encoded) { return {Kind::List, std::move(encoded)}; }
  bool operator==(const RlpForm&) const = default;
};

// The RLP encoding of the list of items.
Bytes encodeRlp(const RlpItem::List& items);

// The first item of the input; bytes after it are ignored. RlpError on
// malformed input, including an empty one.
RlpValue decodeRlp(std::span<const uint8_t> input);

// The steps of the encoder, for flows that compose lists themselves:
// encodeListSerialize(encodeRlpItems(items)).bytes == encodeRlp(items).
//
// One form per item, in order. FormatError "It is not hex decimal." for a
// text that is not hexadecimal; FormatError for a negative number.
std::vector<RlpForm> encodeRlpItems(const RlpItem::List& items);
// The concatenated encodings of the forms (a list payload).
Bytes encodeSerialize(const std::vector<RlpForm>& forms);
// The list encoding (header and payload) of the forms.
RlpForm encodeListSerialize(const std::vector<RlpForm>& forms);

// One decoding step from the start of the input. decodedList reads a list, and
// hands anything that is not a list to decodedSingle; decodedSingle reads a
// string, or returns a list's payload undecoded as one byte string. An empty
// input is an RlpError for decodedList and the empty string for decodedSingle.
RlpDecodePair decodedList(std::span<const uint8_t> input);
RlpDecodePair decodedSingle(std::span<const uint8_t> input);

namespace RLPBigInt {
// Without bitSize the minimal big-endian bytes (the single byte 00 for zero);
// with it exactly bitSize/8 bytes, the value cut to its low bytes or padded
// with leading zeros. FormatError for a negative value.
Bytes toRlp(const BigInt& value, std::optional<int> bitSize = std::nullopt);
}  // namespace RLPBigInt

namespace RLPString {
// The hexadecimal decoding after one leading "0x" is dropped; FormatError
// "It is not hex decimal." otherwise.
Bytes toRlp(std::string_view text);
// The same for an address; the empty text (or "0x") gives the empty string.
Bytes toAddress(std::string_view text);
}  // namespace RLPString

}  // namespace zw::chain
