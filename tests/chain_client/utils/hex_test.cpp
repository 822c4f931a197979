/*
 * Checks the conversions between hex text, bytes and integers, mostly with tables of inputs and
 * expected results. The plain decoder throws FormatError on a character it cannot read, while the
 * HexToDecimals forms return an empty or zero value and log a line, so their tables check result
 * and log together. The integer helpers are checked at zero, at byte boundaries and with negative
 * values.
 */
#include "chain_client/utils/hex.h"

#include <gtest/gtest.h>

#include "common/log.h"

namespace zw::chain {
namespace {

TEST(HexCodec, DecodeTable) {
  struct Case {
    std::string in;
    Bytes out;
  };
  // Spaces are dropped before the digits are paired, and an odd count gets a zero on the left:
  // "abc" is read as 0a bc.
  const Case cases[] = {
      {"", {}},
      {"abc", {0x0a, 0xbc}},
      {"AB cd", {0xab, 0xcd}},
      {"  0 1 ", {0x01}},
      {"00ff10", {0x00, 0xff, 0x10}},
  };
  for (const auto& c : cases) EXPECT_EQ(hex::decode(c.in), c.out) << c.in;
}

TEST(HexCodec, DecodeRejectsNonHexWithTheInputInTheMessage) {
  for (std::string bad : {"0x12", "zz", "12g4", "-1", "\n"}) {
    try {
      hex::decode(bad);
      FAIL() << "accepted " << bad;
    } catch (const FormatError& e) {
      EXPECT_EQ(std::string(e.what()), "Non-hex character detected in " + bad);
    }
  }
}

TEST(HexCodec, EncodeIsLowerCaseTwoDigitsPerByte) {
  EXPECT_EQ(hex::encode(Bytes{}), "");
  EXPECT_EQ(hex::encode(Bytes{0x00, 0x0a, 0xff}), "000aff");
}

TEST(HexToDecimals, HexToBinaryTable) {
  struct Case {
    std::string in;
    Bytes out;
    bool logs;
  };
  // Only a lower-case prefix is cut off, so "0X12" is left with an X and refused. Empty text is a
  // valid empty value here and logs nothing.
  const Case cases[] = {
      {"0x", {}, false},
      {"", {}, false},
      {"abc", {0x0a, 0xbc}, false},
      {"0xAB CD", {0xab, 0xcd}, false},
      {"0xzz", {}, true},
      {"0X12", {}, true},
  };
  for (const auto& c : cases) {
    // A new capture for each row keeps a line logged by one row from satisfying the next.
    ScopedLogCapture log(LogChannel::Web3Zor);
    EXPECT_EQ(HexToDecimals::hexToBinary(c.in), c.out) << c.in;
    EXPECT_EQ(log.contains("It is not hex decimal."), c.logs) << c.in;
  }
}

TEST(HexToDecimals, HexToBigIntTable) {
  struct Case {
    std::string in;
    BigInt out;
    bool logs;
  };
  // Unlike in hexToBinary, empty text and a bare prefix are logged. One prefix is removed, so
  // "0x0x1" is refused.
  const Case cases[] = {
      {"0x", 0, true},
      {"", 0, true},
      {"0x1F", 31, false},
      {"0x1f", 31, false},
      {"0X1F", 0, true},
      {"0x0x1", 0, true},
      {"0xde0b6b3a7640000", BigInt("1000000000000000000"), false},
  };
  for (const auto& c : cases) {
    ScopedLogCapture log(LogChannel::Web3Zor);
    EXPECT_EQ(HexToDecimals::hexToBigInt(c.in), c.out) << c.in;
    EXPECT_EQ(log.contains("It is not hex decimal."), c.logs) << c.in;
  }
}

TEST(BigIntHelpers, BytesAndHexText) {
  EXPECT_EQ(BigIntExtension::bytes(0), Bytes{});
  EXPECT_EQ(BigIntExtension::bytes(1), Bytes{0x01});
  EXPECT_EQ(BigIntExtension::bytes(255), Bytes{0xff});
  EXPECT_EQ(BigIntExtension::bytes(256), (Bytes{0x01, 0x00}));
  // The flag pads to an even digit count, as whole bytes need: 4095 is "fff" without it and "0fff"
  // with it.
  EXPECT_EQ(BigIntExtension::toHexString(4095), "fff");
  EXPECT_EQ(BigIntExtension::toHexString(4095, true), "0fff");
  EXPECT_EQ(BigIntExtension::toHexString(0), "0");
  EXPECT_EQ(BigIntExtension::toHexString(0, true), "00");
  EXPECT_EQ(BigIntExtension::toHexString(-255), "-ff");
  EXPECT_THROW(BigIntExtension::bytes(-1), FormatError);

  const BigInt big("0x1000000000000000000000000000000000000000000000000000000000000001");
  Bytes expected(32, 0);
  expected[0] = 0x10;
  expected[31] = 0x01;
  EXPECT_EQ(BigIntExtension::bytes(big), expected);
  EXPECT_EQ(HexToBigInt::bigInt(expected), big);
}

TEST(IntHelpers, BytesAndHexText) {
  EXPECT_EQ(IntExtension::bytes(0), Bytes{});
  EXPECT_EQ(IntExtension::bytes(4096), (Bytes{0x10, 0x00}));
  EXPECT_EQ(IntExtension::toHexString(0), "00");
  EXPECT_EQ(IntExtension::toHexString(10), "0a");
  EXPECT_EQ(IntExtension::toHexString(256), "0100");
  EXPECT_THROW(IntExtension::bytes(-5), FormatError);
}

TEST(BigIntHelpers, BigIntFromBytes) {
  EXPECT_EQ(HexToBigInt::bigInt({0x00, 0x00, 0x01}), 1);
  EXPECT_EQ(HexToBigInt::bigInt({}), 0);
}

TEST(ListHelpers, KeepLowEightBits) {
  // 513 is 2 * 256 + 1, so 1 is left; 256 leaves 0.
  EXPECT_EQ(IntListExtension::toUint8List({1, 255, 256, 513}), (Bytes{1, 255, 0, 1}));
  EXPECT_EQ(Uint8ListExtension::toIntList({7, 200}), (std::vector<int64_t>{7, 200}));
}

}  // namespace
}  // namespace zw::chain
