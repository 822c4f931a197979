/*
 * Checks the RLP encoder and decoder against fixed encodings, both as whole calls and as the
 * separate steps that callers can combine. The encoder takes a tree of RlpItem, which may hold
 * numbers, booleans, text or bytes; the decoder gives back a tree of RlpValue, compared here as
 * byte strings and lists, so a round trip is judged by bytes. Values that cannot become bytes
 * raise FormatError, unsupported ones are logged and written empty, and malformed encodings raise
 * RlpError with an offset. A log capture must be in place before the call whose lines it checks.
 */
#include "chain_client/utils/rlp.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "chain_client/test_vectors.h"
#include "common/log.h"

namespace zw::chain {
namespace {

std::string repeat(std::string_view unit, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += unit;
  return out;
}
Bytes filled(size_t n, uint8_t b) { return Bytes(n, b); }

using List = RlpItem::List;

TEST(RlpEncode, Table) {
  struct Case {
    const char* name;
    List items;
    std::string encoded;
  };
  // Up to 55 bytes, the length sits in the header byte; from 56 on, the header gives the size of a
  // length field. A 55-byte string gets b7 (0x80 + 55), which makes a payload of 56 and so the
  // list header f8 38; a 56-byte string gets b8 38, a payload of 58 and f8 3a. Zero as a number,
  // as text or as a lone byte is written as the empty string 80, but two zero bytes are kept.
  const Case cases[] = {
      {"empty list", {}, "c0"},
      {"list holding an empty list", {RlpItem(List{})}, "c1c0"},
      {"integer 0", {0}, "c180"},
      {"integer 1024", {1024}, "c3820400"},
      {"integer 127 is its own byte", {127}, "c17f"},
      {"integer 128 gets a header", {128}, "c28180"},
      {"big integer 2^64", {BigInt(1) << 64}, "ca89010000000000000000"},
      {"largest unsigned 64-bit", {UINT64_MAX}, "c988ffffffffffffffff"},
      {"text 0x00", {"0x00"}, "c180"},
      {"text 0x7f", {"0x7f"}, "c17f"},
      {"text 0x80", {"0x80"}, "c28180"},
      {"text without prefix, odd digits", {"abc"}, "c3820abc"},
      {"empty text", {""}, "c180"},
      {"bare prefix", {"0x"}, "c180"},
      {"booleans", {true, false}, "c20180"},
      {"empty bytes", {Bytes{}}, "c180"},
      {"lone zero byte", {Bytes{0x00}}, "c180"},
      {"two zero bytes stay", {Bytes{0x00, 0x00}}, "c3820000"},
      {"one high byte", {Bytes{0xff}}, "c281ff"},
      {"55-byte string", {filled(55, 0xaa)}, "f838b7" + repeat("aa", 55)},
      {"56-byte string", {filled(56, 0xaa)}, "f83ab838" + repeat("aa", 56)},
      {"256-byte string", {filled(256, 0x01)}, "f90103b90100" + repeat("01", 256)},
      {"nested list then text", {RlpItem(List{"0x01", "0x02"}), "0x03"}, "c4c2010203"},
      {"list payload of 56 bytes",
       {filled(27, 1), filled(27, 2)},
       "f8389b" + repeat("01", 27) + "9b" + repeat("02", 27)},
      {"bytes that look like an encoded list stay a string",
       {Bytes{0x00, 0x00, 0xc0, 0xc0, 0x01, 0x02}},
       "c7860000c0c00102"},
      {"deeper nesting", {RlpItem(List{RlpItem(List{}), RlpItem(List{1})})}, "c4c3c0c101"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hex::encode(encodeRlp(c.items)), c.encoded) << c.name;
  }
}

TEST(RlpEncode, UnsupportedItemsAreLoggedAndWrittenEmpty) {
  ScopedLogCapture log(LogChannel::Web3Zor);
  // An unsupported item still takes its place as an empty string, so the items after it keep their
  // position: the second list gives 80 and then 05.
  EXPECT_EQ(hex::encode(encodeRlp({nullptr})), "c180");
  EXPECT_TRUE(log.contains("not support entry : null"));
  EXPECT_EQ(hex::encode(encodeRlp({RlpItem::Unsupported{"Instance of 'Coupon'"}, 5})), "c28005");
  EXPECT_TRUE(log.contains("not support entry : Instance of 'Coupon'"));
}

TEST(RlpEncode, RefusesWhatCannotBecomeBytes) {
  // One lower-case prefix is cut off, so a second one, or 0X, leaves an x that is not a digit. The
  // exception carries a fixed text; the codec's own reason goes to the log.
  for (const char* text : {"x", "0x0g", "0X12", "0x0x12"}) {
    try {
      encodeRlp({1, text});
      FAIL() << "accepted " << text;
    } catch (const FormatError& e) {
      EXPECT_STREQ(e.what(), "It is not hex decimal.") << text;
    }
  }
  EXPECT_THROW(encodeRlp({-1}), FormatError);
  EXPECT_THROW(encodeRlp({RlpItem(List{BigInt(-256)})}), FormatError);
}

// The codec's reason quotes the refused text, which may come from outside
// (a page's request): it reaches the switched log escaped, and nothing is
// written to standard output whatever the switch says.
TEST(RlpEncode, TheCodecsReasonGoesToTheLogEscapedNeverToStandardOutput) {
  // The escape character and the line break must both show up as visible text in the log. The
  // expected line lacks 0x because the prefix is cut before the codec sees the text.
  const std::string hostile = "0x\x1b[2J\nforged line";
  for (const bool switchedOn : {false, true}) {
    SCOPED_TRACE(switchedOn);
    // Optional, because the switched-off pass must run without a capture.
    std::optional<ScopedLogCapture> log;
    if (switchedOn) log.emplace(LogChannel::Web3Zor);
    ::testing::internal::CaptureStdout();
    EXPECT_THROW(encodeRlp({hostile}), FormatError);
    EXPECT_THROW(RLPString::toAddress(hostile), FormatError);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    if (log) {
      EXPECT_TRUE(log->contains("Non-hex character detected in \\x1b[2J\\nforged line"))
          << log->text();
      EXPECT_EQ(log->text().find('\x1b'), std::string::npos);
    }
  }
}

// Flows that compose a list themselves, with an already encoded list inside.
TEST(RlpEncode, StepsComposeToTheWholeEncoding) {
  const List items{"0x0a", RlpItem(List{2, Bytes{0x00, 0x00, 0xc0, 0xc0, 0xc0}}), BigInt(70000)};
  EXPECT_EQ(encodeListSerialize(encodeRlpItems(items)).bytes, encodeRlp(items));

  // The inner list is added already serialized, as a list form, so the outer step must copy it as
  // it stands rather than give it a string header.
  std::vector<RlpForm> forms = encodeRlpItems({"0x0a"});
  forms.push_back(encodeListSerialize(encodeRlpItems({2, Bytes{0x00, 0x00, 0xc0, 0xc0, 0xc0}})));
  forms.push_back(RlpForm::string(RLPBigInt::toRlp(70000)));
  EXPECT_EQ(encodeListSerialize(forms).bytes, encodeRlp(items));
  // There is no outer header here: 0a, then the inner list behind c7 (1 + 1 + 5 bytes), then 70000
  // as 01 11 70 behind 83.
  EXPECT_EQ(hex::encode(encodeSerialize(forms)), "0ac702850000c0c0c083011170");
  EXPECT_EQ(encodeListSerialize({}), RlpForm::list(Bytes{0xc0}));
}

TEST(RlpDecode, Table) {
  struct Case {
    std::string input;
    RlpValue value;
  };
  using V = RlpValue::List;
  // Bytes after the first complete item are ignored, as the ff in c3820400ff. An empty list stays
  // a list at the top but becomes an empty string inside another one. f7b6 starts the largest
  // short list: 1 + 54 bytes make 55.
  const Case cases[] = {
      {"c0", V{}},
      {"c1c0", V{Bytes{}}},  // an empty list inside a list is an empty string
      {"c2c1c0", V{V{Bytes{}}}},
      {"80", Bytes{}},
      {"0f", Bytes{0x0f}},
      {"00", Bytes{0x00}},
      {"c3820400ff", V{Bytes{0x04, 0x00}}},
      {"c4c2010203", V{V{Bytes{0x01}, Bytes{0x02}}, Bytes{0x03}}},
      {"f7b6" + repeat("11", 54), V{filled(54, 0x11)}},
      {"b838" + repeat("22", 56), filled(56, 0x22)},
      {"f8389b" + repeat("01", 27) + "9b" + repeat("02", 27), V{filled(27, 1), filled(27, 2)}},
      {"f90103b90100" + repeat("01", 256), V{filled(256, 0x01)}},
      // Non-minimal forms are read as they are.
      {"8105", Bytes{0x05}},
      {"f800", V{}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decodeRlp(h(c.input)), c.value)
        << c.input << " gave " << decodeRlp(h(c.input)).toString();
  }
}

TEST(RlpDecode, StepsReturnTheRemainder) {
  RlpDecodePair pair = decodedList(h("c3820400ff01"));
  EXPECT_EQ(pair.item, RlpValue(RlpValue::List{Bytes{0x04, 0x00}}));
  EXPECT_EQ(pair.remainder, h("ff01"));

  pair = decodedList(h("820400ff"));  // not a list: read as a string
  EXPECT_EQ(pair.item, RlpValue(Bytes{0x04, 0x00}));
  EXPECT_EQ(pair.remainder, h("ff"));

  pair = decodedSingle(h("c20102ee"));  // a list's payload, undecoded
  EXPECT_EQ(pair.item, RlpValue(Bytes{0x01, 0x02}));
  EXPECT_EQ(pair.remainder, h("ee"));

  // Empty input gives an empty string here, whereas decodeRlp refuses it.
  pair = decodedSingle(Bytes{});
  EXPECT_EQ(pair.item, RlpValue(Bytes{}));
  EXPECT_TRUE(pair.remainder.empty());

  ScopedLogCapture log(LogChannel::Web3Zor);
  decodeRlp(h("c3820400"));
  // Each step logs the input it was given: the whole list first, then the payload behind its
  // header.
  EXPECT_TRUE(log.contains("_decodedList : c3820400"));
  EXPECT_TRUE(log.contains("_decodedSingle : 820400"));
}

// Bytes from partners and explorers: every malformed input is an RlpError
// naming where it failed, never a read outside the input.
TEST(RlpDecode, AdversarialInputs) {
  struct Case {
    const char* name;
    std::string input;
    size_t offset;
    std::string message;
  };
  // Offsets count from the start of the whole input, also inside nested lists. An item is held to
  // the end of its enclosing list: in c2c3010203 the inner c3 would find its three bytes in the
  // input, but the outer list ends after 01. The lengths near 2^64 would wrap round if added to a
  // position, which is why they have rows of their own.
  const Case cases[] = {
      {"empty input", "", 0, "RLP: empty input at offset 0"},
      {"short string cut off", "81", 0,
       "RLP: string of 1 bytes runs past the end of the input at offset 0"},
      {"string length field missing", "b8", 0,
       "RLP: length field of 1 bytes runs past the end of the input at offset 0"},
      {"long string cut off", "b838" + repeat("00", 55), 0,
       "RLP: string of 56 bytes runs past the end of the input at offset 0"},
      {"string length near 2^64", "bfffffffffffffffff00", 0,
       "RLP: string of 18446744073709551615 bytes runs past the end of the input at offset 0"},
      {"list length near 2^64", "ffffffffffffffffff00", 0,
       "RLP: list of 18446744073709551615 bytes runs past the end of the input at offset 0"},
      {"list length field cut short", "ff" + repeat("ff", 7), 0,
       "RLP: length field of 8 bytes runs past the end of the input at offset 0"},
      {"list length field cut off", "f9ff", 0,
       "RLP: length field of 2 bytes runs past the end of the input at offset 0"},
      {"short list cut off", "c281", 0,
       "RLP: list of 2 bytes runs past the end of the input at offset 0"},
      {"item past the end of its list", "c38304000000", 1,
       "RLP: string of 3 bytes runs past the end of the input at offset 1"},
      {"inner list past its enclosing list", "c2c3010203", 1,
       "RLP: list of 3 bytes runs past the end of the input at offset 1"},
      {"inner long string past its list", "c4b9ffff00", 1,
       "RLP: string of 65535 bytes runs past the end of the input at offset 1"},
      {"inner length field past its list", "c1b9ff", 1,
       "RLP: length field of 2 bytes runs past the end of the input at offset 1"},
      {"truncated second item", "c5820400820a", 4,
       "RLP: string of 2 bytes runs past the end of the input at offset 4"},
  };
  for (const auto& c : cases) {
    try {
      decodeRlp(h(c.input));
      // Unlike FAIL, this does not leave the test, so the remaining rows still run.
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const RlpError& e) {
      EXPECT_EQ(e.offset(), c.offset) << c.name;
      EXPECT_EQ(std::string(e.what()), c.message) << c.name;
    }
  }
  // A list header where only a string may stand.
  EXPECT_THROW(decodedSingle(h("f80100")), RlpError);
  // RlpError is a range error for callers that catch those.
  EXPECT_THROW(decodeRlp(Bytes{0xc1}), std::range_error);
}

// Wraps the byte 01 in `depth` lists: depth 2 encodes as c2 c1 01.
RlpItem nested(size_t depth) {
  RlpItem item(Bytes{0x01});
  for (size_t i = 0; i < depth; ++i) item = RlpItem(List{item});
  return item;
}

TEST(RlpDecode, NestingIsBounded) {
  // Lists nested kRlpMaxDepth deep (the outer one included) still decode.
  const Bytes deepest = encodeRlp(nested(kRlpMaxDepth).list());
  const Bytes tooDeep = encodeRlp(nested(kRlpMaxDepth + 1).list());
  EXPECT_NO_THROW(decodeRlp(deepest));
  try {
    decodeRlp(tooDeep);
    FAIL() << "accepted";
  } catch (const RlpError& e) {
    // The innermost list, c1 01, is the one too deep.
    EXPECT_EQ(e.offset(), tooDeep.size() - 2);
    EXPECT_NE(std::string(e.what()).find("nested deeper than"), std::string::npos);
  }
  // Far deeper input, each level with an 8-byte length that fits exactly,
  // fails the same way instead of exhausting the stack.
  constexpr size_t kLevels = 100000;
  Bytes hostile;
  for (size_t i = 0; i < kLevels; ++i) {
    // Bytes left after this level's header: nine for each level still to come plus the final 01.
    // The first level holds 9 * 99999 + 1 = 899992, the last one holds 1.
    const uint64_t rest = 9 * (kLevels - 1 - i) + 1;
    hostile.push_back(0xff);
    // The length is written high byte first, and ff announces eight length bytes, so leading zeros
    // are written too.
    for (int shift = 56; shift >= 0; shift -= 8)
      hostile.push_back(static_cast<uint8_t>(rest >> shift));
  }
  hostile.push_back(0x01);
  try {
    decodeRlp(hostile);
    FAIL() << "accepted";
  } catch (const RlpError& e) {
    // Each header takes nine bytes and kRlpMaxDepth of them are accepted, so the refused one
    // starts right behind those.
    EXPECT_EQ(e.offset(), 9 * kRlpMaxDepth);
  }
}

TEST(RlpRoundTrip, EncodedValuesDecodeToTheirBytes) {
  // Lone zero bytes and empty lists inside a list are left out, because both come back as an empty
  // string.
  const List items{
      Bytes{},
      RlpItem(List{Bytes{0x01}, RlpItem(List{Bytes{0x7f}, Bytes{0x80}})}),
      filled(1000, 0x33),
      BigInt("0x0123456789abcdef0123456789abcdef"),
      RlpItem(List{filled(60, 0x44)}),
  };
  using V = RlpValue::List;
  const RlpValue expected =
      V{Bytes{}, V{Bytes{0x01}, V{Bytes{0x7f}, Bytes{0x80}}}, filled(1000, 0x33),
        h("0123456789abcdef0123456789abcdef"), V{filled(60, 0x44)}};
  EXPECT_EQ(decodeRlp(encodeRlp(items)), expected);
}

TEST(RlpBigIntToRlp, Table) {
  struct Case {
    BigInt value;
    std::optional<int> bitSize;
    std::string out;
  };
  // A given size keeps the low whole bytes and pads on the left: 0x1234 at 8 or 12 bits gives 34,
  // 1 at 16 bits gives 0001, and 2^256 at 256 bits gives 32 zero bytes. Without a size the
  // shortest form is used, with one byte for zero, unlike BigIntExtension::bytes, which gives
  // none.
  const Case cases[] = {
      {0x1234, 8, "34"},
      {1, 16, "0001"},
      {0, std::nullopt, "00"},
      {0, 256, repeat("00", 32)},
      {255, std::nullopt, "ff"},
      {256, std::nullopt, "0100"},
      {(BigInt(1) << 256) - 1, 256, repeat("ff", 32)},
      {BigInt(1) << 256, 256, repeat("00", 32)},
      {0x1234, 0, ""},
      {0x1234, 12, "34"},  // whole bytes only
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hex::encode(RLPBigInt::toRlp(c.value, c.bitSize)), c.out) << c.value;
  }
  EXPECT_THROW(RLPBigInt::toRlp(-1), FormatError);
  // A negative value is refused even when the size would cut it down to one byte.
  EXPECT_THROW(RLPBigInt::toRlp(-0x1234, 8), FormatError);
}

TEST(RlpStringToRlp, HexTextAndAddresses) {
  EXPECT_EQ(RLPString::toRlp("0x0a0b"), h("0a0b"));
  EXPECT_EQ(RLPString::toRlp("abc"), h("0abc"));
  // An empty address is valid and gives no bytes. The prefix is optional, and digits of either
  // case are read alike.
  EXPECT_EQ(RLPString::toAddress(""), Bytes{});
  EXPECT_EQ(RLPString::toAddress("0x"), Bytes{});
  EXPECT_EQ(RLPString::toAddress("0x0123456789abcdef0123"), h("0123456789abcdef0123"));
  EXPECT_EQ(RLPString::toAddress("0123456789ABCDEF0123"), h("0123456789abcdef0123"));
  for (const char* bad : {"0X12", "0xq1", "0x0x"}) {
    try {
      RLPString::toAddress(bad);
      ADD_FAILURE() << "accepted " << bad;
    } catch (const FormatError& e) {
      EXPECT_STREQ(e.what(), "It is not hex decimal.") << bad;
    }
  }
}

}  // namespace
}  // namespace zw::chain
