// Data returned by a contract call: decoding either yields values that lie
// inside the data, or fails with AbiRangeError; a decoded string encodes
// and decodes back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "chain_client/eth/abi/abi_range_error.h"
#include "chain_client/eth/abi/address.h"
#include "chain_client/eth/abi/boolean.h"
#include "chain_client/eth/abi/dynamic_bytes.h"
#include "chain_client/eth/abi/erc_function.h"
#include "chain_client/eth/abi/erc_function_coder.h"
#include "chain_client/eth/abi/uint.h"
#include "chain_client/eth/abi/utf8_string.h"

namespace {

using namespace zw::chain;
using namespace zw::chain::eth;

// Aborts instead of using assert, so the checks also hold in builds with NDEBUG, and libFuzzer
// records the input as a crash.
void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes input(data, data + size);
  // The mixed signature puts string and bytes, which ABI data reaches through offsets, among
  // single-word values.
  const ErcFunction functions[] = {
      ErcFunction::receiptAccountOf("0x01"),
      ErcFunction::balanceOf("0x01"),
      ErcFunction::decimals(),
      ErcFunction("mixed", {},
                  {std::make_shared<Utf8String>(), std::make_shared<Address>("0x00"),
                   std::make_shared<Boolean>(), std::make_shared<Uint>(8, Bytes{}),
                   std::make_shared<DynamicBytes>(Bytes{})}),
  };
  for (const ErcFunction& function : functions) {
    ErcValues values;
    try {
      values = ErcFunctionCoder::decode(function, input);
    } catch (const AbiRangeError&) {
      // Only a range error is an accepted refusal; another exception type would escape and end the
      // run.
      continue;
    }
    require(values.size() == function.outputs().size());
    for (const auto& value : values) {
      require(value->value().size() <= input.size());
      if (const auto* text = dynamic_cast<const Utf8String*>(value.get())) {
        // Input and output share one type, so the encoded argument can be read back as if it were
        // returned data.
        const ErcFunction echo("echo", {std::make_shared<Utf8String>(*text)},
                               {std::make_shared<Utf8String>()});
        const Bytes call = ErcFunctionCoder::encode(echo);
        // Skips the 4-byte selector: "abc" encodes to 100 bytes, of which 96 (offset, length,
        // padded text) are decoded. A range error here is outside the try and counts as a failure.
        const auto back = ErcFunctionCoder::decode(echo, Bytes(call.begin() + 4, call.end()));
        require(back.size() == 1 && back[0]->value() == text->value());
      }
    }
  }
  return 0;
}
