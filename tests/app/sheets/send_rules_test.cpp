/*
 * Holds SendRules to tables of typed or pasted text and the exact verdict each row must get. A
 * recipient is judged against the chain of the coin being sent, and an amount goes through stages:
 * its written form, its scaling to whole units by the coin's decimals, then its weighing against
 * balances and fee. The calls under test are static and the tests share no state, so they can run
 * in any order. Throughout, text that could be read in two ways must be refused with a reason and
 * never turned into a nearby address or amount.
 */
#include "sheets/send_rules.h"

#include <gtest/gtest.h>

#include "sheets/sheet_test_support.h"

namespace zw::sheets {
namespace {

using testing::kZor;

using Recipient = SendRules::Recipient;

// The leading two digits of an identifier match the chain code expected in the recipient table's
// otherChain: "00" here, "01" for kEther, "02" for kBitcoin.
constexpr const char* kZtk = "000000000101";
constexpr const char* kEther = "010000000002";
constexpr const char* kBitcoin = "020000000003";
// Mixed-case addresses with their EIP-55 capitals.
constexpr const char* kChecksummed[] = {
    "5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed", "fB6916095ca1df60bB79Ce92cE3Ea74c37c5d359",
    "dbF03B407c01E7cD3CBea99509d93f8DDDC8C6FB", "D1220A0cf47c7B9Be7A2E6BA89F429762e7b9aDb"};

// The samples go in without "0x". Turning the case of one letter leaves the digits alone, so a
// refusal of the flipped text can come only from the capitals.
TEST(SendRulesTest, EipFiftyFiveCapitalsAreChecked) {
  for (const char* address : kChecksummed) {
    EXPECT_TRUE(SendRules::passesChecksum(address)) << address;
    std::string flipped = address;
    // The first letter with its case turned.
    for (char& c : flipped) {
      // Decimal digits match neither branch and are passed over: "5aAeb6…" becomes "5AAeb6…". The
      // last sample starts with a capital and takes the second branch, so both directions are
      // tried.
      if (c >= 'a' && c <= 'f') {
        c = static_cast<char>(c - 'a' + 'A');
        // Leaving the loop here does more than limit the change to one letter. Without it, an 'a'
        // just made 'A' would meet the next condition and be turned back, leaving the address as
        // it was.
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

// Each row gives the coin being sent, the text in the field and the verdict. The same text may
// change its verdict with the coin: forty digits are Valid for kEther and OtherChain for kZor, and
// twenty digits the reverse.
TEST(SendRulesTest, ARecipientIsExactlyOneAddressOfTheCoinsChainOrSaysWhyNot) {
  // "0x" and twenty digits, so substr(0, 21) keeps nineteen of them and one digit added makes
  // twenty-one, the two lengths just beside the right one.
  const std::string zor20 = "0x0001000000000001a2b3";
  // Letters of a single case carry no checksum, so this passes for kEther just as forty capital
  // A's do; mixed case has to match its checksum.
  const std::string eth40 = "0x" + std::string(40, 'a');
  const std::string bitcoin = "1BoatSLRHtKNngkdXEeobR76b53LETtpyT";
  const struct {
    const char* coin;
    std::string text;
    Recipient expected;
    // Zero means the count is not compared. Rows for Bitcoin text spell it out just to reach the
    // chain code that follows.
    int digits = 0;
    std::string otherChain = "";
  } cases[] = {
      {kZor, "", Recipient::Empty},
      {kZor, "0x", Recipient::Empty},
      {kZor, zor20, Recipient::Valid},
      {kZtk, zor20, Recipient::Valid},
      // The digits alone, their "0x" deleted, are no address to sign.
      {kZor, zor20.substr(2), Recipient::NotAddress},
      {kZor, " " + zor20 + "\n", Recipient::Valid},
      // Upper case carries no checksum on the zorvane chain.
      {kZor, "0x0001000000000001A2b3", Recipient::Valid},
      {kZor, zor20.substr(0, 21), Recipient::TooShort, 19},
      {kZor, zor20 + "0", Recipient::TooLong, 21},
      {kZor, eth40, Recipient::OtherChain, 40, "01"},
      {kZor, std::string("0x") + kChecksummed[1], Recipient::OtherChain, 40, "01"},
      // Capitals that are no checksum: no Ethereum address, only too long.
      {kZor, "0x5aaeb6053F3E94C9b9A09f33669435E7Ef1BeAed", Recipient::TooLong, 40},
      // The digits alone are written as no address at all.
      {kZor, eth40.substr(2), Recipient::TooLong, 40},
      {kZor, "0x" + bitcoin, Recipient::OtherChain, 0, "02"},
      {kZor, "0x0001000000000001a2bg", Recipient::NotAddress},
      {kZor, "0x 001000000000001a2b3", Recipient::NotAddress},
      {kZor, "0x0001000000000\n001a2b3", Recipient::NotAddress},
      {kZor, "0x0X0001000000000001a2b3", Recipient::NotAddress},
      {kZor, "0xto: " + zor20, Recipient::NotAddress},
      {kZor, "0x" + zor20 + " thanks", Recipient::NotAddress},
      {kZor, "0x0001000000000001a2b３", Recipient::NotAddress},  // a full-width digit
      {kZor, "0x0001000000000001a2b3\u200b", Recipient::Hidden},
      {kZor, "0x\u202e3b2a1000000000001000", Recipient::Hidden},
      {kEther, eth40, Recipient::Valid},
      {kEther, "0x" + std::string(40, 'A'), Recipient::Valid},
      {kEther, std::string("0x") + kChecksummed[0], Recipient::Valid},
      {kEther, "0x5aaeb6053F3E94C9b9A09f33669435E7Ef1BeAed", Recipient::BadChecksum},
      // Every "0x" and twenty digits is written as a zorvane address, though
      // it may be half an Ethereum one typed.
      {kEther, zor20, Recipient::OtherChain, 20, "00"},
      {kEther, zor20.substr(0, 21), Recipient::TooShort, 19},
      {kEther, zor20.substr(2), Recipient::TooShort, 20},
      {kEther, eth40 + "a", Recipient::TooLong, 41},
      {kEther, "0xethereum:" + eth40, Recipient::NotAddress},
      // A link holding the address, as the receive sheet copies it or an
      // explorer shows it: said to be a link.
      {kZor, "https://wallet.example/share?wid=1&t=" + zor20.substr(2) + "&v=0\nOpen this link",
       Recipient::Link},
      {kEther, "https://explorer.example/address/" + eth40, Recipient::Link},
      {kEther, "0x" + bitcoin, Recipient::OtherChain, 0, "02"},
      // Segwit addresses of the published examples, the first as typed after
      // the field's own "0x".
      {kEther, "0xbc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t4", Recipient::OtherChain, 0, "02"},
      {kZor, "BC1QW508D6QEJXTDG4Y5R3ZARVARY0C5XW7KV8F3T4", Recipient::OtherChain, 0, "02"},
      {kEther, "bc1p0xlxvlhemja6c4dqv22uapctqupfhlxm9h8z3k2e72q4k9hcz7vqzk5jj0",
       Recipient::OtherChain, 0, "02"},
      {kZor, "tb1qw508d6qejxtdg4y5r3zarvary0c5xw7kxpjzsx", Recipient::OtherChain, 0, "02"},
      // One case throughout, as the checksum demands.
      {kEther, "bc1qW508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t4", Recipient::NotAddress},
      {kBitcoin, bitcoin, Recipient::Unsupported},
  };
  for (const auto& c : cases) {
    // The text is decoded as UTF-8, so the full-width digit and the invisible characters reach the
    // check as single characters and not as stray bytes.
    const SendRules::RecipientVerdict verdict =
        SendRules::checkRecipient(c.coin, QString::fromStdString(c.text));
    EXPECT_EQ(verdict.kind, c.expected) << c.coin << " " << c.text;
    if (c.digits) {
      EXPECT_EQ(verdict.digits, c.digits) << c.text;
    }
    // Compared for every row, unlike the digit count: a verdict other than OtherChain must leave
    // the chain code empty.
    EXPECT_EQ(verdict.otherChain, c.otherChain) << c.text;
  }
}

// When several things are wrong, the table also fixes which is named: "-1,5 $" has a minus, a
// misplaced comma and a foreign sign, and must be Negative.
TEST(SendRulesTest, AnAmountIsReadAsTypedOrNotAtAll) {
  using Form = SendRules::AmountForm;
  // The default format has a comma between groups and a point before the fraction, as "1,000.5"
  // shows. The German one swaps them, so "1,5" is one and a half there but a broken group here.
  const frame::DecimalFormat english;
  frame::DecimalFormat german;
  german.decimalSeparator = QLatin1Char(',');
  german.groupSeparator = QLatin1Char('.');
  const struct {
    const char* text;
    // A reference, so both formats must be declared before the table and outlive it.
    const frame::DecimalFormat& format;
    Form form;
    // The normal form has a point and no group separators whatever the format: German
    // "1.000.000,25" becomes "1000000.25". Leading and trailing zeros stay, a bare ".5" gains its
    // zero and "5." loses its point.
    const char* plain;
  } cases[] = {
      {"1000.5", english, Form::Plain, "1000.5"},
      {"1,000.5", english, Form::Plain, "1000.5"},
      {"1,234,567", english, Form::Plain, "1234567"},
      {".5", english, Form::Plain, "0.5"},  // deleting the 0 of 0.5 leaves half a coin
      {"5.", english, Form::Plain, "5"},
      {" 2.50 ", english, Form::Plain, "2.50"},
      {"007", english, Form::Plain, "007"},
      {"1234567890123456789", english, Form::Plain, "1234567890123456789"},
      {"0.1234567890", english, Form::Plain, "0.1234567890"},
      {"1.000.000,25", german, Form::Plain, "1000000.25"},
      {"", english, Form::Empty, ""},
      {"  ", english, Form::Empty, ""},
      {".", english, Form::OtherCharacters, ""},
      {"-5", english, Form::Negative, ""},
      {"-1,5 $", english, Form::Negative, ""},
      {"\u22125", english, Form::Negative, ""},
      {"1e3", english, Form::Exponent, ""},
      {"1.5E+2", english, Form::Exponent, ""},
      {"0x10", english, Form::Hexadecimal, ""},
      {"1,5", english, Form::Grouping, ""},
      {"1,0000", english, Form::Grouping, ""},
      {",5", english, Form::Grouping, ""},
      {"1234,567.5", english, Form::Grouping, ""},
      {"1.5,00", english, Form::Grouping, ""},
      {"1,5", german, Form::Plain, "1.5"},
      {"1.5", german, Form::Grouping, ""},
      {"1.2.3", english, Form::ManyPoints, ""},
      {"12a34.5b6", english, Form::OtherCharacters, ""},
      {"1 000", english, Form::OtherCharacters, ""},
      {"+5", english, Form::OtherCharacters, ""},
      {"5 ZOR", english, Form::OtherCharacters, ""},
      {"１２", english, Form::OtherCharacters, ""},  // full-width digits are not digits here
      {"1\u200b0", english, Form::Hidden, ""},
      {"\u202e01", english, Form::Hidden, ""},
  };
  for (const auto& c : cases) {
    const SendRules::ReadAmount read = SendRules::readAmount(QString::fromUtf8(c.text), c.format);
    EXPECT_EQ(read.form, c.form) << c.text;
    // For a refused form the text is left unchecked; the "" in those rows is a filler.
    if (c.form == Form::Plain) {
      EXPECT_EQ(read.plain, c.plain) << c.text;
    }
  }
}

// Scaling shifts the decimal point and must come out whole: with six decimals "1.5" is 1500000
// units, while "0.0000015" would be one and a half units and gives no amount.
TEST(SendRulesTest, TheAmountIsScaledByTheCoinsDecimalsExactlyOrNotAtAll) {
  const frame::DecimalFormat english;
  const struct {
    const char* text;
    unsigned decimals;
    // An empty value means the text must be refused. That differs from "0", which is a proper
    // result of zero units.
    std::optional<const char*> units;
  } cases[] = {
      {"1,000.5", 18, "1000500000000000000000"},
      {"0.1", 18, "100000000000000000"},
      {".5", 18, "500000000000000000"},
      {"1.", 18, "1000000000000000000"},
      {"1.5", 6, "1500000"},
      {"1.500000000", 6, "1500000"},  // zeros past the unit change nothing
      {"0", 18, "0"},
      // Finer than the coin's unit: never rounded into another amount.
      {"0.0000015", 6, std::nullopt},
      {"0.0000000000000000001", 18, std::nullopt},
      // Not a plain amount: never read as another one.
      {"1,5", 18, std::nullopt},
      {"1e3", 18, std::nullopt},
      {"-5", 18, std::nullopt},
      {"0x10", 18, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto units = SendRules::amountUnits(QString::fromUtf8(c.text), c.decimals, english);
    if (c.units) {
      // Comparing the optional itself makes a missing result fail the row, where unwrapping it
      // first could throw and end the test.
      EXPECT_EQ(units, chain::BigInt(*c.units)) << c.text << " with " << c.decimals;
    } else {
      EXPECT_EQ(units, std::nullopt) << c.text << " with " << c.decimals;
    }
  }
  // 2^256 - 1 units, the most a transfer carries, has 78 digits: a whole
  // part longer than that is no amount (and is not scaled, however long the
  // paste); leading zeros are no digits of it.
  const std::string most(78, '9');
  // With no decimals the digits are the units themselves. Seventy-eight nines exceed 2^256 - 1 and
  // still pass, so the limit here is on length and not on value.
  EXPECT_EQ(SendRules::amountUnits(QString::fromStdString(most), 0, english), chain::BigInt(most));
  EXPECT_EQ(SendRules::amountUnits(QString::fromStdString("1" + std::string(78, '0')), 0, english),
            std::nullopt);
  // Forty thousand zeros do not count towards the limit: the whole part is 1, and 1.5 with six
  // decimals gives 1500000.
  EXPECT_EQ(SendRules::amountUnits(QString::fromStdString(std::string(40000, '0') + "1.5"), 6,
                                   english),
            chain::BigInt(1500000));
}

// A network coin pays amount and fee from one balance, so at most 1250.5 - 0.0049 = 1250.4951 can
// go. A token pays the fee from a second balance, so all 300 can go if that one covers it.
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
  // Copied before its network balance changes. The new balance equals the fee exactly, so the
  // Valid row shows that equality is enough, while 0.004 in the original falls short of 0.0049.
  SendRules::Funds tokenPaid = token;
  tokenPaid.networkBalance = SendRules::balanceUnits(0.0049);
  // With no fee set, nothing is held back and the whole 1,250.5 is Valid.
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
      {"not a plain amount", "1.2.3", zor, Amount::NotPlain},
      {"finer than a unit", "0.0000000000000000001", zor, Amount::TooPrecise},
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
  // A pasted page of digits: more than any balance, said at once.
  EXPECT_EQ(SendRules::checkAmount(QString(1000000, u'9'), english, zor), Amount::ExceedsBalance);
  // These funds cannot pay the fee either; the amount's own excess must be reported first.
  EXPECT_EQ(SendRules::checkAmount(QString(1000000, u'9'), english, token), Amount::ExceedsBalance);
  EXPECT_EQ(SendRules::balanceUnits(1250.5), chain::BigInt("1250500000000000000000"));
  // The double nearest 0.1 lies slightly above it, and multiplied out exactly by 10^18 would end
  // in a stray 5. The balance has to be taken as the short decimal it stands for.
  EXPECT_EQ(SendRules::balanceUnits(0.1), chain::BigInt("100000000000000000")) << "no binary noise";
  // A negative balance counts as nothing to spend.
  EXPECT_EQ(SendRules::balanceUnits(-3), 0);
}

}  // namespace
}  // namespace zw::sheets
