/*
 * Turns a function and its inputs into call data, and returned bytes into typed values. encode()
 * fills a head and a tail side by side and joins them at the end. decode() walks the outputs,
 * reads one head word for each and hands it to decodeOne(), which picks the reading by the class
 * of the output placeholder and follows offsets through readDynamic().
 */
#include "chain_client/eth/abi/erc_function_coder.h"

#include "chain_client/eth/abi/abi_range_error.h"
#include "chain_client/eth/abi/address.h"
#include "chain_client/eth/abi/boolean.h"
#include "chain_client/eth/abi/dynamic_bytes.h"
#include "chain_client/eth/abi/uint.h"
#include "chain_client/eth/abi/utf8_string.h"

namespace zw::chain::eth {
namespace {

// ABI slot size in bytes; head words, length words and tail padding are all counted in it.
constexpr std::size_t kWord = 32;

// Pads on the left, so the number stays big-endian. The value must fit in 32 bytes or the padding
// count would wrap; encode() passes only offsets and lengths that started as std::size_t.
Bytes wordOf(const BigInt& value) {
  Bytes minimal = BigIntExtension::bytes(value);
  Bytes word(kWord - minimal.size(), 0);
  word.insert(word.end(), minimal.begin(), minimal.end());
  return word;
}

void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// The 32 bytes at `offset`, or AbiRangeError naming what was being read.
Bytes readWord(const Bytes& data, const BigInt& offset, const std::string& what) {
  // The comparison is made in BigInt, before the cast to std::size_t, so a huge offset is rejected
  // instead of being cut down to a small one.
  if (offset + kWord > data.size()) {
    throw AbiRangeError(what + ": a word at byte " + offset.str() + " runs past the " +
                        std::to_string(data.size()) + " bytes of data");
  }
  const auto start = static_cast<std::size_t>(offset);
  return Bytes(data.begin() + start, data.begin() + start + kWord);
}

// Follows a head word to its length word and then to the content. With 96 bytes of data, a head
// word of 32 and a length of 5, start is 64, the end 69 is within the data, and bytes 64 to 68 are
// returned.
Bytes readDynamic(const Bytes& data, const Bytes& headWord, const std::string& what) {
  const BigInt offset = HexToBigInt::bigInt(headWord);
  const BigInt length = HexToBigInt::bigInt(readWord(data, offset, what + " length"));
  const BigInt start = offset + kWord;
  if (start + length > data.size()) {
    throw AbiRangeError(what + ": " + length.str() + " bytes at byte " + start.str() +
                        " run past the " + std::to_string(data.size()) + " bytes of data");
  }
  const auto from = static_cast<std::size_t>(start);
  return Bytes(data.begin() + from, data.begin() + from + static_cast<std::size_t>(length));
}

std::shared_ptr<const ErcType> decodeOne(const ErcType& shape, const Bytes& data, const Bytes& word,
                                         const std::string& what) {
  if (dynamic_cast<const Address*>(&shape) != nullptr) {
    return std::make_shared<Address>("0x" + hex::encode(word.data() + 12, 20));
  }
  if (dynamic_cast<const Boolean*>(&shape) != nullptr) {
    const BigInt v = HexToBigInt::bigInt(word);
    if (v > 1) throw AbiRangeError(what + ": a bool word holds " + v.str());
    return std::make_shared<Boolean>(v == 1);
  }
  if (const auto* uint = dynamic_cast<const Uint*>(&shape)) {
    // A uint8 word of 255 shifted right by 8 gives 0 and passes; 256 gives 1 and is refused. At
    // 256 bits the whole word is in range, so the test is skipped.
    if (uint->bitSize() < 256 && (HexToBigInt::bigInt(word) >> uint->bitSize()) != 0) {
      throw AbiRangeError(what + ": value does not fit in " + uint->type());
    }
    return std::make_shared<Uint>(uint->bitSize(), word, uint->type());
  }
  // Must come before the DynamicBytes test: Utf8String derives from it, so a string would
  // otherwise be decoded as plain bytes.
  if (dynamic_cast<const Utf8String*>(&shape) != nullptr) {
    return std::make_shared<Utf8String>(Utf8String::remake(readDynamic(data, word, what)));
  }
  if (dynamic_cast<const DynamicBytes*>(&shape) != nullptr) {
    return std::make_shared<DynamicBytes>(readDynamic(data, word, what));
  }
  throw std::invalid_argument("cannot decode an output of type " + shape.type());
}

}  // namespace

Bytes ErcFunctionCoder::encode(const ErcFunction& function) {
  Bytes head = function.methodId();
  Bytes tail;
  // Offsets count from the first head word, so the 4 bytes of the method id are left out.
  const std::size_t headSize = function.inputs().size() * kWord;
  for (const auto& input : function.inputs()) {
    if (const auto* fixed = dynamic_cast<const StaticErcType*>(input.get())) {
      append(head, fixed->encoded());
      continue;
    }
    // Taken before the tail grows, so the offset points at this input's own length word. For a
    // uint256 and the string "abc", headSize is 64 and the string's offset is 64; its tail is a
    // length word of 3 and one padded word.
    append(head, wordOf(headSize + tail.size()));
    append(tail, wordOf(input->value().size()));
    append(tail, input->value());
    // Three bytes get 29 zeros. The outer remainder turns a padding of 32 into 0 when the length
    // is already a multiple of 32 or is zero.
    tail.resize(tail.size() + (kWord - input->value().size() % kWord) % kWord, 0);
  }
  append(head, tail);
  return head;
}

ErcValues ErcFunctionCoder::decode(const ErcFunction& function, const Bytes& data) {
  const auto& outputs = function.outputs();
  if (data.size() < outputs.size() * kWord) {
    throw AbiRangeError(function.name() + " returns " + std::to_string(outputs.size()) +
                        " words but the data has " + std::to_string(data.size()) + " bytes");
  }
  ErcValues values;
  values.reserve(outputs.size());
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const std::string what = function.name() + " output " + std::to_string(i);
    const Bytes word = readWord(data, BigInt(i * kWord), what);
    values.push_back(decodeOne(*outputs[i], data, word, what));
  }
  return values;
}

}  // namespace zw::chain::eth
