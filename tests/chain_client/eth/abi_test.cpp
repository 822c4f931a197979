// The ERC-20 call coder: signatures and method ids, call data layout, and
// decoding of returned data with every offset and length checked.
#include <gtest/gtest.h>

#include "chain_client/eth/abi/abi_range_error.h"
#include "chain_client/eth/abi/address.h"
#include "chain_client/eth/abi/boolean.h"
#include "chain_client/eth/abi/erc_function.h"
#include "chain_client/eth/abi/erc_function_coder.h"
#include "chain_client/eth/abi/uint.h"
#include "chain_client/eth/abi/utf8_string.h"
#include "chain_client/eth/abi/zor_receipt_account_of.h"
#include "chain_client/test_vectors.h"
#include "chain_client/utils/json_format_error.h"
#include "common/log.h"

namespace zw::chain::eth {
namespace {

// Returned data for a single string output: offset, length, padded bytes.
Bytes stringReturn(const std::string& text, size_t offset = 32) {
  // The offset must be at least 32, the size of the head; a smaller one would wrap around in the
  // unsigned subtraction below.
  std::string h = word(BigIntExtension::toHexString(offset));
  // Fills the gap between head and string with zeros, two digits per byte: offset 96 leaves 64
  // bytes, or 128 digits.
  h += std::string((offset - 32) * 2, '0');
  h += word(BigIntExtension::toHexString(text.size()));
  std::string body = hex::encode(Bytes(text.begin(), text.end()));
  // Rounds the body up to whole words of 64 digits. One character is 2 digits and grows to 64, 32
  // characters are 64 digits and stay, and an empty text adds no body at all.
  body.resize((body.size() + 63) / 64 * 64, '0');
  return hex::decode(h + body);
}

TEST(ErcFunction, SignaturesAndMethodIdsTable) {
  struct Case {
    ErcFunction function;
    std::string signature;
    std::string methodId;
  };
  // A method id is the first four bytes of the Keccak-256 hash of the signature. The signature
  // holds type names only, so the argument values used here have no influence on it.
  const Case cases[] = {
      {ErcFunction::transfer("0x01", 5), "transfer(address,uint256)", "a9059cbb"},
      {ErcFunction::balanceOf("0x01"), "balanceOf(address)", "70a08231"},
      {ErcFunction::decimals(), "decimals()", "313ce567"},
      {ErcFunction::receiptAccountOf("0x01"), "receiptAccountOf(address)", "120cb15c"},
  };
  for (const auto& c : cases) {
    // A new capture for each case ties the logged signature to this function and not to an earlier
    // one.
    ScopedLogCapture log(LogChannel::Web3Zor);
    EXPECT_EQ(c.function.methodIdSignature(), c.signature);
    EXPECT_EQ(hex::encode(c.function.methodId()), c.methodId) << c.signature;
    EXPECT_TRUE(log.contains("method signature : " + c.signature));
  }
  EXPECT_EQ(ErcFunction::transfer("0x01", 5).inputTypeName(),
            (std::vector<std::string>{"address", "uint256"}));
}

TEST(ErcFunctionCoder, EncodeTable) {
  const std::string to = "0xffcf8fdee72ac11b5c542428b35eef5769c409f0";
  struct Case {
    const char* name;
    ErcFunction function;
    std::string data;
  };
  // Each argument takes one 32-byte word, padded with zeros on the left. A 20-byte address
  // therefore gets 12 zero bytes and a 10-byte one gets 22. The largest amount, 2^256 - 1, fills
  // its word with f digits, and upper-case hex comes out in lower case.
  const Case cases[] = {
      {"decimals is its method id alone", ErcFunction::decimals(), "313ce567"},
      {"transfer of zero", ErcFunction::transfer(to, 0),
       "a9059cbb" + word("ffcf8fdee72ac11b5c542428b35eef5769c409f0") + word("")},
      {"transfer of one ether", ErcFunction::transfer(to, BigInt("1000000000000000000")),
       "a9059cbb" + word("ffcf8fdee72ac11b5c542428b35eef5769c409f0") + word("0de0b6b3a7640000")},
      {"transfer of the largest amount", ErcFunction::transfer(to, (BigInt(1) << 256) - 1),
       "a9059cbb" + word("ffcf8fdee72ac11b5c542428b35eef5769c409f0") + std::string(64, 'f')},
      {"balanceOf", ErcFunction::balanceOf(to),
       "70a08231" + word("ffcf8fdee72ac11b5c542428b35eef5769c409f0")},
      {"a 10-byte chain address gets 22 zero bytes",
       ErcFunction::receiptAccountOf("0x0102030405060708090a"),
       "120cb15c" + std::string(44, '0') + "0102030405060708090a"},
      {"an address without 0x", ErcFunction::balanceOf("ABCD"), "70a08231" + word("abcd")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hex::encode(ErcFunctionCoder::encode(c.function)), c.data) << c.name;
  }
}

TEST(ErcFunctionCoder, EncodeRejectsValuesThatDoNotFit) {
  // Bad hex and negative amounts are already refused while the function is being built, before any
  // encoding.
  EXPECT_THROW(ErcFunction::transfer("0xnothex", 1), FormatError);
  EXPECT_THROW(ErcFunction::transfer("0x01", -1), FormatError);
  // 2^256 is one more than a word can hold. The address below has 66 digits, or 33 bytes, one byte
  // too many.
  EXPECT_THROW(ErcFunctionCoder::encode(ErcFunction::transfer("0x01", BigInt(1) << 256)),
               AbiRangeError);
  EXPECT_THROW(ErcFunctionCoder::encode(ErcFunction::balanceOf("0x" + std::string(66, '1'))),
               AbiRangeError);
}

TEST(ErcFunctionCoder, DecodeTable) {
  // balanceOf / decimals: the whole word.
  auto balance = ErcFunctionCoder::decode(ErcFunction::balanceOf("0x01"),
                                          hex::decode(word("0de0b6b3a7640000")));
  ASSERT_EQ(balance.size(), 1u);
  // The pointer form of dynamic_cast gives null for another type, so a wrong result fails the
  // assertion instead of throwing.
  const auto* amount = dynamic_cast<const Uint*>(balance[0].get());
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->type(), "uint256");
  // The value keeps all 32 bytes of the word, leading zeros included.
  EXPECT_EQ(amount->value().size(), 32u);
  EXPECT_EQ(amount->toBigInt(), BigInt("1000000000000000000"));
  // Extra trailing bytes are not read.
  auto decimals =
      ErcFunctionCoder::decode(ErcFunction::decimals(), hex::decode(word("12") + word("ff")));
  EXPECT_EQ(dynamic_cast<const Uint&>(*decimals[0]).toBigInt(), 18);

  struct Case {
    const char* name;
    Bytes data;
    std::string text;
  };
  const std::string receipt = R"({"availableBalance":"5","chargeAmount":"2","unlockAmount":"1"})";
  // The receipt has 62 bytes and so spans two words, while 32 characters fill one word with no
  // padding. Offset 96 leaves two unused words before the length, so the decoder must follow the
  // offset and not assume that the string starts right behind the head.
  const Case cases[] = {
      {"a JSON text", stringReturn(receipt), receipt},
      {"an empty string", stringReturn(""), ""},
      {"exactly one word", stringReturn(std::string(32, 'a')), std::string(32, 'a')},
      {"an offset past the head", stringReturn("x", 96), "x"},
  };
  for (const auto& c : cases) {
    const auto values = ErcFunctionCoder::decode(ErcFunction::receiptAccountOf("0x01"), c.data);
    ASSERT_EQ(values.size(), 1u) << c.name;
    const auto* text = dynamic_cast<const Utf8String*>(values[0].get());
    ASSERT_NE(text, nullptr) << c.name;
    EXPECT_EQ(text->text(), c.text) << c.name;
    EXPECT_EQ(text->type(), "string");
  }
}

TEST(ErcFunctionCoder, DecodeChecksEveryOffsetAndLengthTable) {
  const ErcFunction receipt = ErcFunction::receiptAccountOf("0x01");
  // The low 64 bits of this number are all zero. Narrowed to a 64-bit size before the check, it
  // would look like a harmless 0, so the comparison has to be made on the full value.
  const std::string huge = "8" + std::string(63, '0');  // 2^255
  struct Case {
    const char* name;
    std::string data;
  };
  // An offset equal to the data size is refused too, as no length word can follow: word("20") is
  // 32 in 32 bytes. Length 0x21 asks for 33 bytes where 32 remain. The offset of all ones would
  // wrap around if 32 were added to it in 64 bits.
  const Case cases[] = {
      {"no data", ""},
      {"less than one word", std::string(62, '0')},
      {"offset to the end", word("20")},
      {"offset past the end", word("40") + word("1")},
      {"offset of 2^255", huge + word("1")},
      {"offset of all ones", std::string(64, 'f') + word("1")},
      {"length past the end", word("20") + word("21") + std::string(64, 'a')},
      {"length of 2^255", word("20") + huge},
      {"length word cut short", word("20") + std::string(32, '0')},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(ErcFunctionCoder::decode(receipt, hex::decode(c.data)), AbiRangeError) << c.name;
  }
  // Types without an offset need their full word as well, and 31 bytes are one short.
  EXPECT_THROW(ErcFunctionCoder::decode(ErcFunction::decimals(), Bytes(31, 0)), AbiRangeError);
}

TEST(ErcFunctionCoder, OtherOutputShapes) {
  // The outputs act as patterns for the types to read. The values they are built with do not show
  // up in the result, which comes from the data.
  const ErcFunction shapes("shapes", {},
                           {std::make_shared<Address>("0x00"), std::make_shared<Boolean>(),
                            std::make_shared<Uint>(8, Bytes{})});
  const Bytes data =
      hex::decode(word("ffcf8fdee72ac11b5c542428b35eef5769c409f0") + word("1") + word("ff"));
  const auto values = ErcFunctionCoder::decode(shapes, data);
  EXPECT_EQ(dynamic_cast<const Address&>(*values[0]).toHex(),
            "0xffcf8fdee72ac11b5c542428b35eef5769c409f0");
  EXPECT_TRUE(dynamic_cast<const Boolean&>(*values[1]).isTrue());
  EXPECT_EQ(dynamic_cast<const Uint&>(*values[2]).toBigInt(), 255);

  // Just one word is wrong in each call, so the error can be pinned to it: a boolean must be 0 or
  // 1, and 0x100 = 256 is one above the largest 8-bit number.
  EXPECT_THROW(ErcFunctionCoder::decode(shapes, hex::decode(word("1") + word("2") + word("1"))),
               AbiRangeError);
  EXPECT_THROW(ErcFunctionCoder::decode(shapes, hex::decode(word("1") + word("1") + word("100"))),
               AbiRangeError);
}

TEST(ErcFunctionCoder, DynamicInputsRoundTripThroughTheirOutputs) {
  const std::string text = "a string longer than one 32-byte word, to span two";
  // The outputs repeat the input types, so the encoded arguments can be decoded with the same
  // function object. The string comes first to make the number's place depend on the head layout
  // and not on the text's length.
  const ErcFunction echo(
      "echo", {std::make_shared<Utf8String>(text), std::make_shared<Uint>(Uint::valueOf(7))},
      {std::make_shared<Utf8String>(), std::make_shared<Uint>(256, Bytes{})});
  const Bytes call = ErcFunctionCoder::encode(echo);
  EXPECT_EQ(hex::encode(Bytes(call.begin(), call.begin() + 4)), hex::encode(echo.methodId()));
  EXPECT_EQ((call.size() - 4) % 32, 0u);
  // The four id bytes are cut off first, because offsets count from the start of the arguments.
  const auto values = ErcFunctionCoder::decode(echo, Bytes(call.begin() + 4, call.end()));
  EXPECT_EQ(dynamic_cast<const Utf8String&>(*values[0]).text(), text);
  EXPECT_EQ(dynamic_cast<const Uint&>(*values[1]).toBigInt(), 7);
}

TEST(ZorReceiptAccountOf, FromJsonTable) {
  struct Case {
    nlohmann::json in;
    std::string available, charge, unlock;
  };
  // A missing field and a null one both become "0", also when other fields are present.
  const Case cases[] = {
      {nlohmann::json::object(), "0", "0", "0"},
      {{{"availableBalance", "5"}, {"chargeAmount", "2"}, {"unlockAmount", "1"}}, "5", "2", "1"},
      {{{"availableBalance", nullptr}, {"chargeAmount", "2"}}, "0", "2", "0"},
  };
  for (const auto& c : cases) {
    const auto r = ZorReceiptAccountOf::fromJson(c.in);
    EXPECT_EQ(r.availableBalance(), c.available) << c.in;
    EXPECT_EQ(r.chargeAmount(), c.charge) << c.in;
    EXPECT_EQ(r.unlockAmount(), c.unlock) << c.in;
  }
  EXPECT_EQ(ZorReceiptAccountOf::fromJson(nlohmann::json::object()).toJson().dump(),
            R"({"availableBalance":"0","chargeAmount":"0","unlockAmount":"0"})");
  // Amounts must be JSON strings: the number 5 is refused rather than converted, and so is a root
  // that is not an object.
  EXPECT_THROW(ZorReceiptAccountOf::fromJson({{"availableBalance", 5}}), JsonTypeError);
  EXPECT_THROW(ZorReceiptAccountOf::fromJson(nlohmann::json::array()), JsonTypeError);
}

}  // namespace
}  // namespace zw::chain::eth
