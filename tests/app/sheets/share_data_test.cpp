/*
 * Checks the three fields of a payment link, wid, t and v, on their way from raw values into a
 * link and back. ShareData::instance normalises them, toUri writes them and fromUri reads them
 * again, while fromJson takes the same keys from JSON. Amounts travel as hex digits without "0x".
 * readFields reports what a link says, with flags for repeats, where fromUri refuses a repeated
 * recipient or amount by throwing.
 */
#include "sheets/share_data.h"

#include <gtest/gtest.h>

namespace zw::sheets {
namespace {

// 2 × 10^18, written 1bc16d674ec80000 in hex; the same value is used for writing an amount and for
// reading one.
const chain::BigInt kTwoCoins("2000000000000000000");

// The identifier, address and value are the input; wid, t and v are the fields expected from them.
// An absent value must come out as "0".
struct InstanceCase {
  const char* name;
  std::string currencyId;
  std::string address;
  std::optional<chain::BigInt> value;
  std::string wid, t, v;
};

// One "0x" is dropped, then zeros are put in front up to a least width: twelve for the identifier,
// twenty for a zorvane address, forty for an Ethereum one. So "0xabc" becomes 37 zeros and "abc",
// while longer text is kept whole. Padding would spoil a Bitcoin address and would make an empty
// one look filled in, so both stay as given.
TEST(ShareDataTest, InstanceNormalisesIdAddressAndAmount) {
  const InstanceCase cases[] = {
      {"zorvane coin and address", "0x000000000001", "0x0001000000000001a2b3", std::nullopt,
       "000000000001", "0001000000000001a2b3", "0"},
      {"ethereum keeps forty digits", "010000000002", "0x1111111111111111111111111111111111111111",
       std::nullopt, "010000000002", "1111111111111111111111111111111111111111", "0"},
      {"short ethereum address padded to forty", "010000000002", "0xabc", std::nullopt,
       "010000000002", std::string(37, '0') + "abc", "0"},
      {"short identifier padded to twelve", "1", "0x01", std::nullopt, "000000000001",
       std::string(18, '0') + "01", "0"},
      {"padding never shortens", "0x0000000000001", "0x" + std::string(22, 'a'), std::nullopt,
       "0000000000001", std::string(22, 'a'), "0"},
      {"two coins in hex", "000000000001", "0x0001000000000001a2b3", kTwoCoins, "000000000001",
       "0001000000000001a2b3", "1bc16d674ec80000"},
      {"a bitcoin address is not padded", "020000000003", "1BoatSLRHtKNngkdXEeobR76b53LETtpyT",
       std::nullopt, "020000000003", "1BoatSLRHtKNngkdXEeobR76b53LETtpyT", "0"},
      {"an empty address stays empty", "000000000001", "", std::nullopt, "000000000001", "", "0"},
      {"only one 0x is removed", "000000000001", "0x0x12", std::nullopt, "000000000001",
       std::string(16, '0') + "0x12", "0"},
  };
  for (const InstanceCase& c : cases) {
    const ShareData data = ShareData::instance(c.currencyId, c.address, c.value);
    EXPECT_EQ(data.wid(), c.wid) << c.name;
    EXPECT_EQ(data.t(), c.t) << c.name;
    EXPECT_EQ(data.v(), c.v) << c.name;
  }
}

TEST(ShareDataTest, FromJsonReadsTheAmountInHexAndRefusesAMissingKey) {
  const ShareData ff = ShareData::fromJson({{"wid", "000000000001"}, {"t", "01"}, {"v", "ff"}});
  EXPECT_EQ(ff.v(), "ff");
  EXPECT_EQ(ff.value(), 255);
  // Text that is not bare hex digits counts as zero here, even "0x10", which must not be read as
  // 16.
  for (const char* unreadable : {"zz", "", "-1", "0x10"}) {
    const ShareData data =
        ShareData::fromJson({{"wid", "000000000001"}, {"t", "01"}, {"v", unreadable}});
    EXPECT_EQ(data.v(), "0") << unreadable;
    EXPECT_EQ(data.value(), 0) << unreadable;
  }
  EXPECT_EQ(ShareData::fromJson({{"wid", "000000000001"}, {"t", "01"}}).v(), "0");
  // An amount may be left out and is then zero, but without a coin or an address there is nothing
  // to pay, so either gap throws.
  EXPECT_THROW(ShareData::fromJson({{"t", "01"}, {"v", "1"}}), ShareDataError);
  EXPECT_THROW(ShareData::fromJson({{"wid", "000000000001"}, {"v", "1"}}), ShareDataError);
}

TEST(ShareDataTest, TheLinkCarriesTheThreeKeysInOrderAndReadsBack) {
  // Nineteen zeros and a 1 show that the address travels as text: read as a number, it would come
  // back without its zeros.
  const ShareData data = ShareData::instance("0x000000000001", "0x" + std::string(19, '0') + "1");
  const QUrl link = data.toUri(QStringLiteral("wallet.example"));
  EXPECT_EQ(
      link.toString(QUrl::FullyEncoded),
      QStringLiteral("https://wallet.example/share?wid=000000000001&t=00000000000000000001&v=0"));
  const ShareData back = ShareData::fromUri(link);
  // Comparing the JSON covers all three fields at once.
  EXPECT_EQ(back.toJson(), data.toJson());

  const QUrl twoEther(QStringLiteral("https://wallet.example/share?wid=010000000002&t=") +
                      QString(40, u'b') + QStringLiteral("&v=1bc16d674ec80000"));
  const ShareData two = ShareData::fromUri(twoEther);
  EXPECT_EQ(two.value(), kTwoCoins);
  EXPECT_EQ(two.t(), std::string(40, 'b'));
}

// One reader for every road a payment link takes: each field as given,
// and a field named twice, under either of its names, marked rather than
// chosen.
TEST(ShareDataTest, ALinksFieldsAreReadOnceEach) {
  struct Case {
    const char* link;
    // When set, walletId, to and value are accepted beside wid, t and v; otherwise they are
    // ignored and their fields stay absent.
    bool longNames;
    // Optional, to keep a missing field apart from an empty one: "v=" gives "", no v at all gives
    // nothing. Neither has an amount, and a single empty v is not called unreadable.
    std::optional<std::string> wid = std::nullopt, t = std::nullopt, v = std::nullopt;
    // Also set when the coin is named twice, and even if both values agree, as in
    // "walletId=1&wid=1".
    bool repeatedRecipient = false;
    bool repeatedAmount = false;
    std::optional<chain::BigInt> amount = std::nullopt;
    bool unreadableAmount = false;
  };
  const Case cases[] = {
      {"https://w.example/share?wid=1&t=ab&v=ff", false, "1", "ab", "ff", false, false, 255},
      {"https://w.example/share?wid=1&t=a+b%2B", false, "1", "a b+", std::nullopt},
      {"https://w.example/share?wid=1&t=ab&v=", false, "1", "ab", ""},
      {"https://w.example/share?wid=1&t=ab&v=0", false, "1", "ab", "0", false, false, 0},
      {"https://w.example/share?wid=1&t=ab&v=0x10", false, "1", "ab", "0x10", false, false,
       std::nullopt, true},
      // The share link's names only: the long ones are other parameters.
      {"https://w.example/share?walletId=1&to=ab&value=1", false},
      {"zorvane://transaction?walletId=1&to=ab&value=1", true, "1", "ab", "1", false, false, 1},
      {"https://w.example/share?wid=1&t=ab&t=cd", false, "1", "cd", std::nullopt, true},
      {"https://w.example/share?wid=1&wid=2&t=ab", false, "2", "ab", std::nullopt, true},
      {"zorvane://transaction?wid=1&to=ab&t=ab", true, "1", "ab", std::nullopt, true},
      {"zorvane://transaction?walletId=1&wid=1&t=ab", true, "1", "ab", std::nullopt, true},
      {"zorvane://transaction?wid=1&t=ab&v=1&value=1", true, "1", "ab", "1", false, true,
       std::nullopt, true},
      {"https://w.example/share?wid=1&t=ab&v=&v=", false, "1", "ab", "", false, true, std::nullopt,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const auto fields = ShareData::readFields(QUrl(QString::fromLatin1(c.link)), c.longNames);
    EXPECT_EQ(fields.wid, c.wid);
    EXPECT_EQ(fields.t, c.t);
    EXPECT_EQ(fields.v, c.v);
    EXPECT_EQ(fields.repeatedRecipient, c.repeatedRecipient);
    EXPECT_EQ(fields.repeatedAmount, c.repeatedAmount);
    // A repeated amount yields no number: "v=1&value=1" keeps the text "1" but has no amount and
    // counts as unreadable, so a caller using amount() cannot pick one by chance.
    EXPECT_EQ(fields.amount(), c.amount);
    EXPECT_EQ(fields.unreadableAmount(), c.unreadableAmount);
  }
  // The same repeats that readFields only marks must stop fromUri; in the second link the two
  // amounts are even equal.
  EXPECT_THROW(ShareData::fromUri(QUrl(QStringLiteral("https://w.example/share?wid=1&t=a&t=b"))),
               ShareDataError);
  EXPECT_THROW(
      ShareData::fromUri(QUrl(QStringLiteral("https://w.example/share?wid=1&t=a&v=1&v=1"))),
      ShareDataError);
}

// The host is compared together with its port, and the path must be exactly "/share", under http
// or https. The fields are not looked at: the link without a query still counts, so a true answer
// does not promise that it can be read.
TEST(ShareDataTest, OnlyTheWalletHostsSharePathIsAShareLink) {
  const QString host = QStringLiteral("wallet.example:8443");
  const std::pair<const char*, bool> cases[] = {
      {"https://wallet.example:8443/share?wid=1&t=2&v=0", true},
      {"http://wallet.example:8443/share?wid=1", true},
      {"https://wallet.example:8443/share", true},
      {"https://wallet.example:8443/shared?wid=1", false},
      {"https://wallet.example:8443.evil/share?wid=1", false},
      {"https://wallet.example/share?wid=1", false},
      {"ftp://wallet.example:8443/share?wid=1", false},
      {"0x0001000000000001a2b3", false},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(ShareData::isShareLink(QString::fromLatin1(text), host), expected) << text;
  }
}

}  // namespace
}  // namespace zw::sheets
