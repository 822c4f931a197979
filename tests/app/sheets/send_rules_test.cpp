#include "sheets/send_rules.h"

#include <gtest/gtest.h>

#include "sheets/sheet_test_support.h"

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

TEST(SendRulesTest, EipFiftyFiveCapitalsAreChecked) {
  for (const char* address : kChecksummed) {
    EXPECT_TRUE(SendRules::passesChecksum(address)) << address;
    std::string flipped = address;
    // The first letter with its case turned.
    for (char& c : flipped) {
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

TEST(SendRulesTest, TheAmountIsScaledByTheCoinsDecimalsExactlyOrNotAtAll) {
  const frame::DecimalFormat english;
  frame::DecimalFormat german;
  german.decimalSeparator = QLatin1Char(',');
  german.groupSeparator = QLatin1Char('.');
  const struct {
    const char* text;
    unsigned decimals;
    const frame::DecimalFormat& format;
    std::optional<const char*> units;
  } cases[] = {
      {"1,000.5", 18, english, "1000500000000000000000"},
      {"0.1", 18, english, "100000000000000000"},
      {"2", 18, english, "2000000000000000000"},
      {" 2.50 ", 18, english, "2500000000000000000"},
      {"1.", 18, english, "1000000000000000000"},  // while the fraction is typed
      {"1.5", 6, english, "1500000"},
      {"1.500000000", 6, english, "1500000"},  // zeros past the unit change nothing
      {"1.000.000,25", 6, german, "1000000250000"},
      {"0", 18, english, "0"},
      // Finer than the coin's unit: never rounded into another amount.
      {"0.0000015", 6, english, std::nullopt},
      {"0.0000001", 6, english, std::nullopt},
      // Not a number: never read as 0 and sent.
      {"", 18, english, std::nullopt},
      {".", 18, english, std::nullopt},
      {"abc", 18, english, std::nullopt},
      {"1e5", 18, english, std::nullopt},
      {"-1", 18, english, std::nullopt},
      {"1.2.3", 18, english, std::nullopt},
      {"１２", 18, english, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto units = SendRules::amountUnits(QString::fromUtf8(c.text), c.decimals, c.format);
    if (c.units) {
      EXPECT_EQ(units, chain::BigInt(*c.units)) << c.text << " with " << c.decimals;
    } else {
      EXPECT_EQ(units, std::nullopt) << c.text << " with " << c.decimals;
    }
  }
}

TEST(SendRulesTest, AnAmountIsCheckedAgainstTheBalancesBeforeAnythingIsAsked) {
  using Amount = SendRules::Amount;
  const frame::DecimalFormat english;
  const chain::BigInt fee("4900000000000000");  // 0.0049 of the chain's coin
  SendRules::Funds zor;
  zor.coinBalance = SendRules::balanceUnits(1250.5);
  zor.networkBalance = zor.coinBalance;
  zor.fee = fee;
  SendRules::Funds token;
  token.networkCoin = false;
  token.coinBalance = SendRules::balanceUnits(300);
  token.networkBalance = SendRules::balanceUnits(0.004);
  token.fee = fee;
  SendRules::Funds tokenPaid = token;
  tokenPaid.networkBalance = SendRules::balanceUnits(0.0049);
  SendRules::Funds noFeeYet = zor;
  noFeeYet.fee.reset();
  const struct {
    const char* what;
    const char* text;
    const SendRules::Funds& funds;
    Amount expected;
  } cases[] = {
      {"nothing typed", "", zor, Amount::Empty},
      {"blanks only", "  ", zor, Amount::Empty},
      {"zero", "0", zor, Amount::Zero},
      {"zero with a fraction", "0.000", zor, Amount::Zero},
      {"not a number", "1.2.3", zor, Amount::Unreadable},
      {"the balance less the fee", "1,250.4951", zor, Amount::Valid},
      {"the whole balance: no room for the fee", "1,250.5", zor, Amount::ExceedsBalance},
      {"far more than the balance", "5,000", zor, Amount::ExceedsBalance},
      {"before the fee is known, the amount alone", "1,250.5", noFeeYet, Amount::Valid},
      {"a token's whole balance", "300", tokenPaid, Amount::Valid},
      {"more than the token's balance", "300.000000001", tokenPaid, Amount::ExceedsBalance},
      {"a fee the chain's coin cannot pay", "1", token, Amount::FeeExceedsBalance},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SendRules::checkAmount(QString::fromLatin1(c.text), english, c.funds), c.expected)
        << c.what;
  }
  EXPECT_EQ(SendRules::balanceUnits(1250.5), chain::BigInt("1250500000000000000000"));
  EXPECT_EQ(SendRules::balanceUnits(0.1), chain::BigInt("100000000000000000")) << "no binary noise";
  EXPECT_EQ(SendRules::balanceUnits(-3), 0);
}

}  // namespace
}  // namespace zw::sheets
