/*
 * Checks the rules that turn typed text into a recipient and an amount, as plain function calls
 * with no sheet or controller. Recipients are judged by the coin's chain: number of hex digits,
 * optional prefix and, for Ethereum, the capitals. Amounts are read with a given number format and
 * scaled to whole smallest units. Tables of cases hold the limits, and a failed row prints its
 * input.
 */
#include "screen/wallet/sheets/send_rules.h"

#include <gtest/gtest.h>

#include "screen/wallet/sheets/sheet_test_support.h"

namespace zw::sheets {
namespace {

using testing::kZor;

using Recipient = SendRules::Recipient;

constexpr const char* kZtk = "000000000101";
constexpr const char* kEther = "010000000002";
constexpr const char* kBitcoin = "020000000003";
// Mixed-case addresses with their EIP-55 capitals.
constexpr const char* kChecksummed[] = {
    "5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed", "fB6916095ca1df60bB79Ce92cE3Ea74c37c5d359",
    "dbF03B407c01E7cD3CBea99509d93f8DDDC8C6FB", "D1220A0cf47c7B9Be7A2E6BA89F429762e7b9aDb"};

// In EIP-55 the case of a letter depends on a hash of the whole address, so turning a single
// letter must break it. For the first address this is the a in second place.
TEST(SendRulesTest, EipFiftyFiveCapitalsAreChecked) {
  for (const char* address : kChecksummed) {
    EXPECT_TRUE(SendRules::passesChecksum(address)) << address;
    std::string flipped = address;
    // The first letter with its case turned.
    for (char& c : flipped) {
      // Digits have no case and are passed over. The loop stops after one letter, so the test
      // shows that even the smallest change is noticed.
      if (c >= 'a' && c <= 'f') {
        c = static_cast<char>(c - 'a' + 'A');
        break;
      }
      if (c >= 'A' && c <= 'F') {
        c = static_cast<char>(c - 'A' + 'a');
        break;
      }
    }
    EXPECT_FALSE(SendRules::passesChecksum(flipped)) << flipped;
  }
}

TEST(SendRulesTest, ARecipientIsTheChainsNumberOfHexDigitsAfterAnOptionalPrefix) {
  const std::string zor20 = "0x0001000000000001a2b3";
  const std::string eth40 = "0x" + std::string(40, 'a');
  // Incomplete means that more typing could still make the text valid, as with 19 of 20 digits.
  // Invalid means that it could not: a digit too many, a blank, a g or a capital X in the prefix.
  // Ethereum addresses all in small or all in capital letters pass without a checksum, while mixed
  // ones must match it.
  const struct {
    const char* coin;
    std::string text;
    Recipient expected;
  } cases[] = {
      {kZor, "", Recipient::Empty},
      {kZor, zor20, Recipient::Valid},
      {kZtk, zor20, Recipient::Valid},
      {kZor, zor20.substr(2), Recipient::Valid},
      {kZor, zor20.substr(0, 21), Recipient::Incomplete},
      {kZor, zor20 + "0", Recipient::Invalid},
      {kZor, "0x0001000000000001a2bg", Recipient::Invalid},
      {kZor, "0x 001000000000001a2b3", Recipient::Invalid},
      {kZor, "0X0001000000000001a2b3", Recipient::Invalid},
      {kZor, "0x", Recipient::Incomplete},
      // Upper case carries no checksum on the zorvane chain.
      {kZor, "0x0001000000000001A2b3", Recipient::Valid},
      {kEther, eth40, Recipient::Valid},
      {kEther, "0x" + std::string(40, 'A'), Recipient::Valid},
      {kEther, std::string("0x") + kChecksummed[0], Recipient::Valid},
      {kEther, "0x5aaeb6053F3E94C9b9A09f33669435E7Ef1BeAed", Recipient::Invalid},
      {kEther, zor20, Recipient::Incomplete},
      {kEther, eth40 + "a", Recipient::Invalid},
      {kBitcoin, "1BoatSLRHtKNngkdXEeobR76b53LETtpyT", Recipient::Invalid},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SendRules::checkRecipient(c.coin, QString::fromStdString(c.text)), c.expected)
        << c.coin << " " << c.text;
  }
}

TEST(SendRulesTest, TheAmountIsScaledByTheCoinsDecimalsExactly) {
  const frame::DecimalFormat english;
  frame::DecimalFormat german;
  german.decimalSeparator = QLatin1Char(',');
  german.groupSeparator = QLatin1Char('.');
  // With six decimals 0.0000015 is 1.5 units and rounds up to 2. The German row swaps the
  // separators: 1.000.000,25 is 1000000.25, or 1000000250000 units. Empty text, words, exponents
  // and negative numbers all give 0 and no error.
  const struct {
    const char* text;
    unsigned decimals;
    // A reference, so the two formats above must outlive the table.
    const frame::DecimalFormat& format;
    const char* units;
  } cases[] = {
      {"1,000.5", 18, english, "1000500000000000000000"},
      {"0.1", 18, english, "100000000000000000"},
      {"2", 18, english, "2000000000000000000"},
      {"1.5", 6, english, "1500000"},
      {"0.0000015", 6, english, "2"},
      {"1.000.000,25", 6, german, "1000000250000"},
      {"", 18, english, "0"},
      {"abc", 18, english, "0"},
      {"1e5", 18, english, "0"},
      {"-1", 18, english, "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SendRules::amountUnits(QString::fromLatin1(c.text), c.decimals, c.format),
              chain::BigInt(c.units))
        << c.text << " with " << c.decimals;
  }
}

}  // namespace
}  // namespace zw::sheets
