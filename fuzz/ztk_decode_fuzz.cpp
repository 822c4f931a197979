// Token-contract payloads come from explorer histories and partner services.
// Whatever the bytes, decoding either fails with a ZtkError or gives a call
// whose encoding decodes to the same method, and from then on decoding and
// encoding change nothing. The first encoding may differ from the input:
// bytes after the first RLP item, non-minimal numbers and unread parameters
// are not kept, and a text or address that is the single byte 00 is written
// as the empty string, as RLP writes every lone 00.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <typeinfo>

#include "chain_client/utils/hex.h"
#include "chain_client/ztk/ztk_error.h"
#include "chain_client/ztk/ztk_gas.h"
#include "chain_client/ztk/ztk_struct.h"

namespace {

[[noreturn]] void fail(const char* what, const zw::chain::Bytes& bytes) {
  std::cerr << what << ": " << zw::chain::hex::encode(bytes) << std::endl;
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zw::chain;
  std::unique_ptr<ZtkStruct> payload;
  try {
    payload = ZtkStruct::fromRawData({data, size});
  } catch (const ZtkError&) {
    return 0;
  }
  const Bytes encoded = payload->encodeParameters();
  std::unique_ptr<ZtkStruct> again;
  try {
    again = ZtkStruct::fromRawData(encoded);
  } catch (const ZtkError&) {
    fail("re-encoded payload does not decode", encoded);
  }
  // Named first: typeid of a call or a dereference draws a warning.
  const ZtkStruct& first = *payload;
  const ZtkStruct& second = *again;
  const auto& firstMethod = first.method();
  const auto& secondMethod = second.method();
  if (typeid(second) != typeid(first) || typeid(secondMethod) != typeid(firstMethod) ||
      second.type() != first.type() ||
      secondMethod.getParameterCount() != firstMethod.getParameterCount()) {
    fail("re-encoded payload decodes to another method", encoded);
  }
  if (again->encodeParameters() != encoded) fail("second encoding differs", encoded);
  const auto third = ZtkStruct::fromRawData(encoded);
  if (!(third->method() == again->method()) ||
      third->method().values() != again->method().values() ||
      third->method().records() != again->method().records()) {
    fail("a stable payload decodes to other values", encoded);
  }
  if (calcZtkNeedGas(*again) != calcZtkNeedGas(*payload)) fail("gas differs", encoded);
  (void)payload->toJson().dump();
  return 0;
}
