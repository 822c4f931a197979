// Decodes arbitrary bytes as RLP. Malformed input must end in RlpError;
// whatever decodes must survive re-encoding: decoding the re-encoding gives
// the same value up to this system's two rules (a lone 00 byte is written as
// the empty string, an empty list inside a list reads back as an empty
// string), and from then on values survive the round trip unchanged.
#include <cstdlib>

#include "chain_client/utils/rlp.h"

namespace {

using zw::chain::Bytes;
using zw::chain::RlpItem;
using zw::chain::RlpValue;

RlpItem toItem(const RlpValue& value) {
  if (value.isBytes()) return RlpItem(value.bytes());
  RlpItem::List items;
  for (const RlpValue& element : value.list()) items.push_back(toItem(element));
  return RlpItem(std::move(items));
}

Bytes encode(const RlpValue& value) {
  if (value.isBytes()) {
    return zw::chain::encodeSerialize({zw::chain::RlpForm::string(value.bytes())});
  }
  return zw::chain::encodeRlp(toItem(value).list());
}

RlpValue normalized(const RlpValue& value, bool nested) {
  if (value.isBytes()) {
    if (value.bytes() == Bytes{0x00}) return RlpValue(Bytes{});
    return value;
  }
  if (nested && value.list().empty()) return RlpValue(Bytes{});
  RlpValue::List items;
  for (const RlpValue& element : value.list()) items.push_back(normalized(element, true));
  return RlpValue(std::move(items));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  try {
    zw::chain::decodedSingle(input);
  } catch (const zw::chain::RlpError&) {
  }

  RlpValue value;
  try {
    value = zw::chain::decodeRlp(input);
  } catch (const zw::chain::RlpError&) {
    return 0;
  }
  const Bytes encoded = encode(value);
  const RlpValue again = zw::chain::decodeRlp(encoded);
  if (again != normalized(value, false)) std::abort();
  if (zw::chain::decodeRlp(encode(again)) != again) std::abort();
  return 0;
}
