/*
 * Checks how single values turn into parameter bytes and back, and how records join such values
 * into one list. Text goes through ztkTextBytes and ztkTextFromBytes, and ZtkValue handles
 * addresses, numbers, flags and text by kind. The bytes do not name their kind, so decoding has to
 * be told it. Records encode their fields in a fixed order and carry a type that limits which
 * record class they convert to. The tests share no state and can run in any order.
 */
#include "chain_client/ztk/ztk_value.h"

#include <gtest/gtest.h>

#include "chain_client/test_vectors.h"
#include "chain_client/ztk/ztk_record.h"

namespace zw::chain {
namespace {

TEST(ZtkText, EncodesTheLowByteOfEachUtf16CodeUnit) {
  // The text is a std::string and not a char pointer, so that the case with a nul in the middle
  // keeps its full length of three.
  struct Case {
    const char* name;
    std::string text;
    std::string bytes;
  };
  // The last two digits of the code unit remain: U+20AC gives ac. U+1F600 is first split into D83D
  // and DE00, which give 3d and 00, so one character can become two bytes.
  const Case cases[] = {
      {"ascii", "AB", "4142"},
      {"empty", "", ""},
      {"latin small e with acute (U+00E9)", "\xc3\xa9", "e9"},
      {"hangul syllable (U+D55C)", "\xed\x95\x9c", "5c"},
      {"three-byte sequence (U+20AC)", "\xe2\x82\xac", "ac"},
      {"beyond the BMP (U+1F600) gives both surrogates' low bytes", "\xf0\x9f\x98\x80", "3d00"},
      {"nul travels as a byte", std::string("a\0b", 3), "610062"},
  };
  for (const auto& c : cases) EXPECT_EQ(hex::encode(ztkTextBytes(c.text)), c.bytes) << c.name;
}

// Malformed text raises an exception and is not replaced by a substitute character, which would
// silently change the bytes of the call.
TEST(ZtkText, RefusesMalformedUtf8) {
  const std::string bad[] = {
      "\x80",              // lone continuation byte
      "\xc3",              // truncated sequence
      "\xc0\xaf",          // overlong "/"
      "\xed\xa0\x80",      // a surrogate written as UTF-8
      "\xf4\x90\x80\x80",  // beyond U+10FFFF
      "\xff",
  };
  for (const auto& text : bad) {
    // The message shows hex because the text itself is not valid UTF-8 and might not print.
    EXPECT_THROW(ztkTextBytes(text), std::invalid_argument)
        << hex::encode(Bytes(text.begin(), text.end()));
  }
}

TEST(ZtkText, DecodedBytesReadAsOneCodePointEach) {
  EXPECT_EQ(ztkTextFromBytes(h("4142")), "AB");
  EXPECT_EQ(ztkTextFromBytes(h("e9")), "\xc3\xa9");
  EXPECT_EQ(ztkTextFromBytes(h("5c")), "\\");
  EXPECT_EQ(ztkTextFromBytes(h("80ff")), "\xc2\x80\xc3\xbf");
  // Every byte value survives the trip back through the encoder.
  Bytes all(256);
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  // The opposite direction does not hold: U+D55C encodes to 5c, which reads back as a backslash.
  EXPECT_EQ(ztkTextBytes(ztkTextFromBytes(all)), all);
}

TEST(ZtkValue, EncodesAndDecodesByKind) {
  struct Case {
    const char* name;
    ZtkValue value;
    std::string bytes;
  };
  const Case cases[] = {
      {"address", ZtkValue::address("0x00112233445566778899"), "00112233445566778899"},
      {"empty address", ZtkValue::address("0x"), ""},
      {"number zero is one 00 byte", ZtkValue::number(0), "00"},
      {"number 1000", ZtkValue::number(1000), "03e8"},
      {"number 2^80", ZtkValue::number(BigInt(1) << 80), "0100000000000000000000"},
      {"yes", ZtkValue::yesNo(true), "01"},
      {"no", ZtkValue::yesNo(false), ""},
      {"text", ZtkValue::text("T"), "54"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hex::encode(c.value.encode()), c.bytes) << c.name;
    // The kind must be supplied, since no bytes at all can be an empty address, a no or an empty
    // text.
    EXPECT_EQ(ZtkValue::decode(c.value.kind(), c.value.encode()), c.value) << c.name;
  }
}

// Input need not be in the encoder's own form: leading zeros are dropped, and no bytes count as 0.
// A flag is yes for the value 1, so 00 01 is yes while 02 is no. An address keeps its leading zero
// digit.
TEST(ZtkValue, DecodingReadsNumbersAndFlagsLeniently) {
  EXPECT_EQ(ZtkValue::decode(ZtkKind::Number, {}).asNumber(), 0);
  EXPECT_EQ(ZtkValue::decode(ZtkKind::Number, h("000005")).asNumber(), 5);
  EXPECT_TRUE(ZtkValue::decode(ZtkKind::YesNo, h("0001")).asYesNo());
  EXPECT_FALSE(ZtkValue::decode(ZtkKind::YesNo, h("02")).asYesNo());
  EXPECT_FALSE(ZtkValue::decode(ZtkKind::YesNo, h("00")).asYesNo());
  EXPECT_EQ(ZtkValue::decode(ZtkKind::Address, h("0abc")).asAddress(), "0x0abc");
}

TEST(ZtkValue, EncodingFailsOnBadInput) {
  // Written as try and catch because the message is checked as well as the type, which
  // EXPECT_THROW cannot do.
  try {
    ZtkValue::address("0x12zz").encode();
    FAIL() << "accepted a non-hex address";
  } catch (const FormatError& e) {
    EXPECT_STREQ(e.what(), "It is not hex decimal.");
  }
  EXPECT_THROW(ZtkValue::number(-1).encode(), FormatError);
  EXPECT_THROW(ZtkValue::text("\xff").encode(), std::invalid_argument);
}

TEST(ZtkRecord, ItemFieldsEncodeInOrder) {
  const Ztk30Item item("T", "B", 5, "C", "D", "E");
  EXPECT_EQ(hex::encode(item.encodeRlp()), "c6544205434445");
  EXPECT_EQ(item.type(), "T");
  EXPECT_EQ(item.value(), 5);
  // These are the bare field bytes. They look the same inside the list because a single byte below
  // 80 is its own RLP encoding.
  const std::vector<Bytes> fields = {h("54"), h("42"), h("05"), h("43"), h("44"), h("45")};
  EXPECT_EQ(item.getParameters(), fields);
}

TEST(ZtkRecord, PollFieldsEncodeInOrder) {
  const std::string a = "0x00112233445566778899";
  const Ztk51Poll poll(1, 2, "Q", "R", a, 3, 4, a, 5, 6, 7, 8, 9);
  const Bytes encoded = poll.encodeRlp();
  // Guards the iterator arithmetic below. The fields take 33 bytes, so the header is c0 + 33 = e1
  // and the total is 34.
  ASSERT_EQ(encoded.size(), 34u);
  EXPECT_EQ(hex::encode(Bytes(encoded.begin(), encoded.begin() + 6)), "e1010251528a");
  EXPECT_EQ(hex::encode(encoded),
            "e1010251528a00112233445566778899"
            "03048a00112233445566778899"
            "0506070809");
}

TEST(ZtkRecord, ConvertsOnlyBetweenRecordsOfTheSameType) {
  const ZtkRecord generic = Ztk30Item("T", "B", 5, "C", "D", "E");
  EXPECT_EQ(Ztk30Item(generic).value(), 5);
  // An item and a coupon have the same field layout, so the stored type is what prevents this
  // conversion. The braces matter: with parentheses the statement would declare a new variable
  // named generic.
  EXPECT_THROW(Ztk40Coupon{generic}, std::invalid_argument);
  EXPECT_THROW(ZtkRecord(ZtkRecordType::Item30, {ZtkValue::number(1)}), std::invalid_argument);
}

}  // namespace
}  // namespace zw::chain
