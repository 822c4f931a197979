// What the dispatcher does with each kind of link, decided from the text
// alone: one table over every road a link can take.
#include "web/scheme/link_classifier.h"

#include <gtest/gtest.h>

namespace zw::web {
namespace {

using chain::BigInt;

// The wallet web host comes first and the deep-link host second. Neither names a port, so a link
// must use its scheme's default: ":443" on https matches, ":8443" does not.
const frame::SchemeHosts kHosts{QStringLiteral("wallet-host.example"),
                                QStringLiteral("link-host.example")};

// What one link must become. The defaults are expectations too: a row that leaves a field out
// still demands its default, as long as the field belongs to the row's kind. The order of the
// fields matters, because many rows fill them by position.
struct Expected {
  LinkKind kind;
  // Whether the dispatcher keeps the link. Ignored and unsupported links leave it false, while
  // payment, redirect and partner links set it even when something in them is wrong, so the person
  // can be told.
  bool taken = false;
  // SendSheet
  std::optional<QString> currencyId = std::nullopt;
  // The digits with "0x" in front, or empty. A null and an empty QString compare equal, so a row
  // need not say which one it expects.
  QString recipient = {};
  std::optional<BigInt> amount = std::nullopt;  // none: the link names none
  // Set when a link names its coin but no recipient. The coin is then left out of the action as
  // well, so such a row expects no currency id. A link without any field does not set it: there
  // the missing coin comes first.
  bool missingRecipient = false;
  // Tells an amount that could not be read from one that was not given. In both cases the amount
  // itself is empty, so this flag is the only difference, and the coin and recipient are still
  // filled in.
  bool unreadableAmount = false;
  // When this is set, the coin, recipient and amount all stay at their defaults, even the fields
  // that were named just once. Nothing of an ambiguous link is passed on.
  bool repeatedField = false;
  // Redirect
  std::optional<QString> inner = std::nullopt;
  // Partner
  bool payloadMatched = false;
  // Also the expected value for a payload that matched but has an unknown type; payloadMatched
  // tells those two situations apart.
  PartnerRequest request = PartnerRequest::NotSupported;
  QString type = {};
  // A payload that matches without an object gets "{}", so there is something to parse. A payload
  // that does not match leaves this empty.
  QString jsonText = {};
};

// The name is used as the trace, so a failing row can be found in a long table.
struct Case {
  const char* what;
  std::optional<QString> link;
  Expected expected;
};

// Classifies one link and compares the parts that have a meaning for its kind. The hosts are a
// parameter so that the same check serves the tests with ports and the one without any host
// configured.
void expectAction(const Case& c, const frame::SchemeHosts& hosts) {
  SCOPED_TRACE(c.what);
  const LinkAction action = classifyLink(c.link, hosts);
  const Expected& e = c.expected;
  EXPECT_EQ(action.kind, e.kind);
  // For an unreadable link these tests leave open whether it is taken. That is settled by the
  // dispatcher's URL override, whose own test expects true for the same link.
  if (e.kind != LinkKind::Invalid) {
    EXPECT_EQ(action.taken, e.taken);
  }
  // The branch follows the expected kind, not the actual one. If the kind is wrong, the check
  // above has already failed, and the fields below add the details to the report.
  if (e.kind == LinkKind::SendSheet) {
    EXPECT_EQ(action.currencyId, e.currencyId);
    EXPECT_EQ(action.recipient, e.recipient);
    EXPECT_EQ(action.amount, e.amount);
    EXPECT_EQ(action.missingRecipient, e.missingRecipient);
    EXPECT_EQ(action.unreadableAmount, e.unreadableAmount);
    EXPECT_EQ(action.repeatedField, e.repeatedField);
  }
  // A redirect without a link inside has an empty optional here, not an empty text.
  if (e.kind == LinkKind::Redirect) {
    EXPECT_EQ(action.inner, e.inner);
  }
  // The type is compared exactly as written in the payload, so "TXDELEGATE" has to come back in
  // capitals although no flow answers to it.
  if (e.kind == LinkKind::Partner) {
    EXPECT_EQ(action.payloadMatched, e.payloadMatched);
    EXPECT_EQ(action.request, e.request);
    EXPECT_EQ(action.type, e.type);
    EXPECT_EQ(action.jsonText, e.jsonText);
  }
}

// 10^18, written as text so that it is exact. In hexadecimal it is de0b6b3a7640000, the amount
// used in the links below.
const BigInt kOneCoin("1000000000000000000");

// A recipient as every payment link is read: "0x" and the link's own
// digits, never padded to an address's width (a padded address is another
// address; the dispatcher refuses a recipient that is not exactly one).
QString given(const char* digits) { return QStringLiteral("0x") + QString::fromLatin1(digits); }

TEST(LinkClassifierTest, EveryLinkKindAndWhatTheWalletDoesWithIt) {
  // Rows filled by position follow Expected: kind, taken, coin, recipient, amount, missing
  // recipient, unreadable amount. A row ending in "std::nullopt, false, true" therefore expects no
  // amount, no complaint about the recipient, and an unreadable amount. Amounts are hexadecimal
  // throughout: "10" is 16, "ff" is 255, and "1e3" is 483, not a thousand. A recipient that
  // already has "0x" keeps the one prefix. On a share link the coin id "1" is widened to twelve
  // digits, but the recipient "ab" is never widened. Host rows compare the whole host and the
  // port, so a name that merely contains the wallet's is ignored.
  const Case cases[] = {
      {"no text", std::nullopt, {LinkKind::Ignored}},
      {"empty text", QString(), {LinkKind::Ignored}},
      // The custom scheme's payment links.
      {"transaction link",
       QStringLiteral("zorvane://transaction?wid=000000000001&t=ab12&v=de0b6b3a7640000"),
       {LinkKind::SendSheet, true, QStringLiteral("000000000001"), given("ab12"), kOneCoin}},
      {"contract link with the long names",
       QStringLiteral("zorvane://contract?walletId=010000000002&to=0x12&value=ff"),
       {LinkKind::SendSheet, true, QStringLiteral("010000000002"), given("12"), 255}},
      {"transaction link without any parameter: no coin",
       QStringLiteral("zorvane://transaction"),
       {LinkKind::SendSheet, true}},
      {"transaction link without a recipient",
       QStringLiteral("zorvane://transaction?wid=000000000001&v=1"),
       {LinkKind::SendSheet, true, std::nullopt, QString(), std::nullopt, true}},
      {"a whole Ethereum address keeps its digits",
       QStringLiteral("zorvane://transaction?wid=010000000002&t=0x") + QString(40, u'e') +
           QStringLiteral("&v=1"),
       {LinkKind::SendSheet, true, QStringLiteral("010000000002"),
        QStringLiteral("0x") + QString(40, u'e'), 1}},
      {"an amount past a double's precision arrives exactly",
       QStringLiteral("zorvane://transaction?wid=000000000001&t=01&v=de0b6b3a7640001"),
       {LinkKind::SendSheet, true, QStringLiteral("000000000001"), given("01"),
        BigInt("1000000000000000001")}},
      // An amount the link names but that is no hexadecimal number is not
      // read as 0: the sheet would show an amount the link never gave.
      {"an amount with the 0x prefix is unreadable",
       QStringLiteral("zorvane://transaction?wid=000000000001&t=a&v=0xff"),
       {LinkKind::SendSheet, true, QStringLiteral("000000000001"), given("a"), std::nullopt, false,
        true}},
      {"an amount that is not hexadecimal is unreadable",
       QStringLiteral("zorvane://transaction?wid=000000000001&t=a&v=12g"),
       {LinkKind::SendSheet, true, QStringLiteral("000000000001"), given("a"), std::nullopt, false,
        true}},
      {"a negative amount is unreadable",
       QStringLiteral("zorvane://transaction?wid=000000000001&t=a&v=-1"),
       {LinkKind::SendSheet, true, QStringLiteral("000000000001"), given("a"), std::nullopt, false,
        true}},
      {"a decimal fraction is unreadable",
       QStringLiteral("zorvane://contract?walletId=000000000001&to=a&value=.5"),
       {LinkKind::SendSheet, true, QStringLiteral("000000000001"), given("a"), std::nullopt, false,
        true}},
      {"a line break inside the amount is unreadable",
       QStringLiteral("https://wallet-host.example/share?wid=000000000001&t=a&v=1%0A2"),
       {LinkKind::SendSheet, true, QStringLiteral("000000000001"), given("a"), std::nullopt, false,
        true}},
      {"a line break after the amount is unreadable",
       QStringLiteral("zorvane://transaction?wid=000000000001&t=a&v=1%0A"),
       {LinkKind::SendSheet, true, QStringLiteral("000000000001"), given("a"), std::nullopt, false,
        true}},
      {"capital hexadecimal digits read as small ones",
       QStringLiteral("zorvane://transaction?wid=000000000001&t=a&v=DE0B6B3A7640000"),
       {LinkKind::SendSheet, true, QStringLiteral("000000000001"), given("a"),
        BigInt("1000000000000000000")}},
      {"an exponent's letters are hexadecimal digits",
       QStringLiteral("zorvane://transaction?wid=000000000001&t=a&v=1e3"),
       {LinkKind::SendSheet, true, QStringLiteral("000000000001"), given("a"), 0x1e3}},
      // No amount is no amount, never 0: the sheet leaves its field empty.
      {"an empty amount names none",
       QStringLiteral("zorvane://transaction?wid=000000000001&t=a&v="),
       {LinkKind::SendSheet, true, QStringLiteral("000000000001"), given("a")}},
      {"no amount at all",
       QStringLiteral("zorvane://contract?walletId=000000000001&to=a"),
       {LinkKind::SendSheet, true, QStringLiteral("000000000001"), given("a")}},
      {"a zero amount is an amount",
       QStringLiteral("zorvane://transaction?wid=000000000001&t=a&v=0"),
       {LinkKind::SendSheet, true, QStringLiteral("000000000001"), given("a"), 0}},
      // A field named twice, under either of its names: which one was meant
      // cannot be told, so neither is passed on.
      {"the recipient under both names",
       QStringLiteral("zorvane://transaction?wid=000000000001&to=ab&t=cd&v=1"),
       {.kind = LinkKind::SendSheet, .taken = true, .repeatedField = true}},
      {"the recipient twice",
       QStringLiteral("zorvane://transaction?wid=000000000001&t=ab&t=cd&v=1"),
       {.kind = LinkKind::SendSheet, .taken = true, .repeatedField = true}},
      {"the same recipient twice",
       QStringLiteral("zorvane://transaction?wid=000000000001&t=ab&t=ab&v=1"),
       {.kind = LinkKind::SendSheet, .taken = true, .repeatedField = true}},
      {"the long name twice",
       QStringLiteral("zorvane://contract?walletId=000000000001&to=ab&to=&value=1"),
       {.kind = LinkKind::SendSheet, .taken = true, .repeatedField = true}},
      {"the coin under both names",
       QStringLiteral("zorvane://transaction?walletId=010000000002&wid=000000000001&t=ab&v=1"),
       {.kind = LinkKind::SendSheet, .taken = true, .repeatedField = true}},
      {"the amount under both names",
       QStringLiteral("zorvane://transaction?wid=000000000001&t=ab&value=1&v=ffff"),
       {.kind = LinkKind::SendSheet, .taken = true, .repeatedField = true}},
      {"the amount twice, once empty",
       QStringLiteral("zorvane://transaction?wid=000000000001&t=ab&v=&v=1"),
       {.kind = LinkKind::SendSheet, .taken = true, .repeatedField = true}},
      {"a second link after a line break",
       QStringLiteral("zorvane://transaction?wid=000000000001&t=ab&v=1\n"
                      "zorvane://transaction?wid=000000000001&t=cd&v=ffff"),
       {.kind = LinkKind::SendSheet, .taken = true, .repeatedField = true}},
      {"scheme and host in capitals",
       QStringLiteral("ZORVANE://Transaction?wid=000000000001&t=a&v=10"),
       {LinkKind::SendSheet, true, QStringLiteral("000000000001"), given("a"), 16}},
      {"custom scheme with another host",
       QStringLiteral("zorvane://wallet?wid=1"),
       {LinkKind::NotSupported, false}},
      {"external interface without a payload",
       QStringLiteral("zorvane://extinterface"),
       {LinkKind::NotSupported, false}},
      // External-interface payloads, as links and bare.
      {"payload in a link",
       QStringLiteral("zorvane://extinterface?payload=type%3Dcc%3B%7B%22session%22%3A%22s1%22%7D"),
       {.kind = LinkKind::Partner,
        .taken = true,
        .payloadMatched = true,
        .request = PartnerRequest::MutualAuthentication,
        .type = QStringLiteral("cc"),
        .jsonText = QStringLiteral(R"({"session":"s1"})")}},
      {"bare payload",
       QStringLiteral(R"(type=txDelegate;{"pull":"https://p.example/1"})"),
       {.kind = LinkKind::Partner,
        .taken = true,
        .payloadMatched = true,
        .request = PartnerRequest::TxDelegate,
        .type = QStringLiteral("txDelegate"),
        .jsonText = QStringLiteral(R"({"pull":"https://p.example/1"})")}},
      {"the JSON runs from the first brace to the last",
       QStringLiteral(R"(type=vesk;{"a":{"b":1}})"),
       {.kind = LinkKind::Partner,
        .taken = true,
        .payloadMatched = true,
        .request = PartnerRequest::Vesk,
        .type = QStringLiteral("vesk"),
        .jsonText = QStringLiteral(R"({"a":{"b":1}})")}},
      {"unknown type with a bare semicolon matches without JSON",
       QStringLiteral("type=storecouponqr;"),
       {.kind = LinkKind::Partner,
        .taken = true,
        .payloadMatched = true,
        .request = PartnerRequest::NotSupported,
        .type = QStringLiteral("storecouponqr"),
        .jsonText = QStringLiteral("{}")}},
      {"a type in capitals is another type",
       QStringLiteral("type=TXDELEGATE"),
       {.kind = LinkKind::Partner,
        .taken = true,
        .payloadMatched = true,
        .request = PartnerRequest::NotSupported,
        .type = QStringLiteral("TXDELEGATE"),
        .jsonText = QStringLiteral("{}")}},
      {"nothing after type= does not match",
       QStringLiteral("type="),
       {.kind = LinkKind::Partner, .taken = true}},
      {"text after the semicolon that is not an object does not match",
       QStringLiteral("type=vesk;session=1"),
       {.kind = LinkKind::Partner, .taken = true}},
      // Share links of the wallet web host.
      {"share link",
       QStringLiteral("https://wallet-host.example/share?wid=000000000001&t=ab&v=10"),
       {LinkKind::SendSheet, true, QStringLiteral("000000000001"), given("ab"), 16}},
      {"share link with a path below the share page",
       QStringLiteral("https://wallet-host.example/share/?wid=000000000001&t=ab&v=10"),
       {LinkKind::SendSheet, true, QStringLiteral("000000000001"), given("ab"), 16}},
      {"share link with its recipient twice",
       QStringLiteral("https://wallet-host.example/share?wid=000000000001&t=ab&t=cd&v=10"),
       {.kind = LinkKind::SendSheet, .taken = true, .repeatedField = true}},
      {"share link with its coin twice",
       QStringLiteral("https://wallet-host.example/share?wid=010000000002&wid=000000000001&t=ab"),
       {.kind = LinkKind::SendSheet, .taken = true, .repeatedField = true}},
      {"share link with its amount twice",
       QStringLiteral("https://wallet-host.example/share?wid=000000000001&t=ab&v=1&v=ffff"),
       {.kind = LinkKind::SendSheet, .taken = true, .repeatedField = true}},
      {"share link over http, the host in capitals, a short currency id",
       QStringLiteral("http://WALLET-HOST.example/share?wid=1&t=ab&v=1"),
       {LinkKind::SendSheet, true, QStringLiteral("000000000001"), given("ab"), 1}},
      {"share link of Ether: its recipient as given, never padded",
       QStringLiteral("https://wallet-host.example/share?wid=010000000002&t=ab&v=1bc16d674ec80000"),
       {LinkKind::SendSheet, true, QStringLiteral("010000000002"), given("ab"),
        BigInt("2000000000000000000")}},
      {"share link with the default port written",
       QStringLiteral("https://wallet-host.example:443/share?wid=1&t=ab"),
       {LinkKind::SendSheet, true, QStringLiteral("000000000001"), given("ab")}},
      {"share link without its recipient",
       QStringLiteral("https://wallet-host.example/share?wid=1"),
       {LinkKind::SendSheet, true, std::nullopt, QString(), std::nullopt, true}},
      {"share link without its fields",
       QStringLiteral("https://wallet-host.example/share"),
       {LinkKind::SendSheet, true}},
      {"share link with a blank in the recipient",
       QStringLiteral("https://wallet-host.example/share?wid=1&t=a+b%2Bc"),
       {LinkKind::SendSheet, true, QStringLiteral("000000000001"), given("a b+c")}},
      {"another page of the wallet web host",
       QStringLiteral("https://wallet-host.example/notice/share"),
       {LinkKind::Ignored}},
      {"a page whose name begins like the share page's",
       QStringLiteral("https://wallet-host.example/shared-x?wid=000000000001&t=ab&v=1"),
       {LinkKind::Ignored}},
      {"the share page's name with more after it",
       QStringLiteral("https://wallet-host.example/shares?wid=000000000001&t=ab&v=1"),
       {LinkKind::Ignored}},
      {"the wallet web host on another port",
       QStringLiteral("https://wallet-host.example:8443/share?wid=1"),
       {LinkKind::Ignored}},
      // Hostile hosts never pass for the wallet's own.
      {"a host that ends like the wallet's",
       QStringLiteral("https://wallet-host.evil.example/share?wid=1"),
       {LinkKind::Ignored}},
      {"the wallet's host as a subdomain of another",
       QStringLiteral("https://wallet-host.example.evil.example/share?wid=1"),
       {LinkKind::Ignored}},
      {"the wallet's host as user information",
       QStringLiteral("https://wallet-host.example@evil.example/share?wid=1"),
       {LinkKind::Ignored}},
      {"the wallet's host in the query",
       QStringLiteral("https://evil.example/share?h=wallet-host.example"),
       {LinkKind::Ignored}},
      {"the deep-link host's look-alike",
       QStringLiteral("https://link-host.evil.example/r?scheme=type%3Dcc"),
       {LinkKind::Ignored}},
      {"the wallet's host under another scheme",
       QStringLiteral("ftp://wallet-host.example/share"),
       {LinkKind::Ignored}},
      // Redirect links of the deep-link host.
      {"redirect link",
       QStringLiteral("https://link-host.example/r?scheme=zorvane%3A%2F%2Ftransaction%3Fwid%3D1"),
       {.kind = LinkKind::Redirect,
        .taken = true,
        .inner = QStringLiteral("zorvane://transaction?wid=1")}},
      {"redirect link without a link in it",
       QStringLiteral("https://link-host.example/r"),
       {.kind = LinkKind::Redirect, .taken = true}},
      // Anything else.
      {"another web page", QStringLiteral("https://example.org/"), {LinkKind::Ignored}},
      {"mail link", QStringLiteral("mailto:someone@example.org"), {LinkKind::Ignored}},
      {"a text that is no link", QStringLiteral("hello"), {LinkKind::Ignored}},
      {"an unreadable link", QStringLiteral("http://[wallet"), {LinkKind::Invalid}},
  };
  // A failed expectation does not stop the loop, so one run reports every row that is wrong.
  for (const Case& c : cases) expectAction(c, kHosts);
}

// When a configured host includes a port, the port is part of the match, in both directions: a
// link with another port fails, and so does a link that names none.
TEST(LinkClassifierTest, AHostWithAPortMustMatchItsPort) {
  // Both hosts share one address, so the port alone decides whether a link is a share link or a
  // redirect. Comparing only the host name would mix the two up.
  const frame::SchemeHosts hosts{QStringLiteral("127.0.0.1:8443"),
                                 QStringLiteral("127.0.0.1:9443")};
  // A link without a port means 443 on https, which is not 8443, so the third row is ignored even
  // though its address and path are those of the share page.
  const Case cases[] = {
      {"the wallet web host",
       QStringLiteral("https://127.0.0.1:8443/share?wid=1&t=ab"),
       {LinkKind::SendSheet, true, QStringLiteral("000000000001"), given("ab")}},
      {"the deep-link host",
       QStringLiteral("https://127.0.0.1:9443/r"),
       {.kind = LinkKind::Redirect, .taken = true}},
      {"no port", QStringLiteral("https://127.0.0.1/share?wid=1"), {LinkKind::Ignored}},
      {"another port", QStringLiteral("https://127.0.0.1:8444/share?wid=1"), {LinkKind::Ignored}},
  };
  // The same checks as in the large table, with these hosts in place of the shared ones.
  for (const Case& c : cases) expectAction(c, hosts);
}

// With no hosts set, a web link has nothing to match and must be ignored. An unset host must not
// act as a wildcard that would turn any page named "share" into a payment link.
TEST(LinkClassifierTest, HostsNotConfiguredMatchNothing) {
  // The link is a proper share link under the shared hosts, so it is the missing configuration
  // that makes it ignored here.
  const Case c{
      "share link", QStringLiteral("https://wallet-host.example/share?wid=1"), {LinkKind::Ignored}};
  expectAction(c, frame::SchemeHosts{});
}

// A payload without a link around it is first rewritten as a link of the custom scheme, and both
// forms must then be read the same way. The dispatcher's log test relies on that rewritten link.
TEST(LinkClassifierTest, ABarePayloadBecomesTheLinkThatCarriesIt) {
  // The quotes, braces, slashes and the blank are characters that a link cannot carry as they are,
  // so the text shows whether the encoding loses anything.
  const QString payload = QStringLiteral(R"(type=cc;{"scope":"https://p.example/a b"})");
  const LinkAction bare = classifyLink(payload, kHosts);
  // Stops the test if there is no rewritten link, because the next lines read the optional's
  // value.
  ASSERT_TRUE(bare.rewritten);
  EXPECT_TRUE(bare.rewritten->startsWith(u"zorvane://extinterface?payload="));
  // Goes the whole way round: the payload is encoded into the link and decoded again, and must
  // come back character for character.
  EXPECT_EQ(queryParameters(QUrl(*bare.rewritten)).value(QStringLiteral("payload")), payload);

  // Starts from a payload that is already inside a link, so there is nothing to rewrite and the
  // field stays empty.
  const LinkAction linked = classifyLink(extInterfaceLink(payload), kHosts);
  EXPECT_FALSE(linked.rewritten);
  // Type, object text and request are compared with those of the bare form instead of with fixed
  // texts, so the two roads cannot drift apart.
  EXPECT_EQ(linked.type, bare.type);
  EXPECT_EQ(linked.jsonText, bare.jsonText);
  EXPECT_EQ(linked.request, bare.request);
}

// The lookup is exact about capitals. Two spellings of the delegated types work because each has
// an entry of its own, not because case is ignored: "txdelegate" is found, but "Vesk" and "MA" are
// not.
TEST(LinkClassifierTest, EveryPayloadTypeFindsItsRow) {
  // "cc" and "ma" lead to the same request. The types near the end are known names or other
  // spellings that the wallet does not serve; they get the same answer as a type nobody has heard
  // of.
  const std::pair<const char*, PartnerRequest> rows[] = {
      {"cc", PartnerRequest::MutualAuthentication},
      {"ma", PartnerRequest::MutualAuthentication},
      {"txDelegate", PartnerRequest::TxDelegate},
      {"txdelegate", PartnerRequest::TxDelegate},
      {"massTxDelegate", PartnerRequest::MassTxDelegate},
      {"masstxdelegate", PartnerRequest::MassTxDelegate},
      {"bpg", PartnerRequest::PaymentGateway},
      {"vesk", PartnerRequest::Vesk},
      {"massvesk", PartnerRequest::MassVesk},
      {"PUSH_TRANSACTION_DELEGATE", PartnerRequest::NotSupported},
      {"PIPE_OPERATION", PartnerRequest::NotSupported},
      {"storecouponqr", PartnerRequest::NotSupported},
      {"Vesk", PartnerRequest::NotSupported},
      {"MA", PartnerRequest::NotSupported},
  };
  // The type is streamed after the comparison, so a failure names its row.
  for (const auto& [type, request] : rows) {
    EXPECT_EQ(partnerRequestFor(QString::fromLatin1(type)), request) << type;
  }
}

// The reader takes hexadecimal digits and nothing around them: no prefix, sign, blank, point or
// line break. Refusing these is stricter than common number parsers, which skip a leading blank or
// accept "0x", and it keeps a sheet from showing an amount the link did not clearly give.
TEST(LinkClassifierTest, AmountsAreHexadecimalDigitsOnly) {
  // The last row is forty times "f", which is 2^160 - 1. That is far beyond 64 bits, so it shows
  // that a large amount is neither cut off nor rounded. The row "0" gives a real zero, while the
  // empty text gives no amount.
  const std::pair<const char*, std::optional<BigInt>> rows[] = {
      {"ff", 255},
      {"FF", 255},
      {"de0b6b3a7640000", kOneCoin},
      {"0", 0},
      // Anything else is no amount, never 0.
      {"0xff", std::nullopt},
      {"0x10", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"", std::nullopt},
      {"1.5", std::nullopt},
      {"1\n", std::nullopt},
      {"ffffffffffffffffffffffffffffffffffffffff",
       BigInt("1461501637330902918203684832716283019655932542975")},
  };
  for (const auto& [digits, amount] : rows) {
    // The digits are printed with a failure; for the rows with a blank or a line break this shows
    // which odd character was accepted.
    EXPECT_EQ(parseHexAmount(QString::fromLatin1(digits)), amount) << digits;
  }
}

// Links are read by the rules of a web form, where "+" stands for a blank. Share links depend on
// it: a recipient written "a+b%2Bc" is read as "a b+c".
TEST(LinkClassifierTest, QueryParametersDecodeAsAFormDoes) {
  const auto query = queryParameters(
      QUrl(QStringLiteral("https://h.example/p?a=1+2&b=%2B%26&c&d=first&d=second&e=%ED%95%9C")));
  EXPECT_EQ(query.value(QStringLiteral("a")), QStringLiteral("1 2"));
  // "%2B" has to stay a plus sign. If the escapes were decoded before "+" is turned into a blank,
  // this plus would be lost as well.
  EXPECT_EQ(query.value(QStringLiteral("b")), QStringLiteral("+&"));
  // Looking up a missing name also gives an empty text, so only contains() can show that "c" was
  // present without a value.
  EXPECT_TRUE(query.contains(QStringLiteral("c")));
  EXPECT_EQ(query.value(QStringLiteral("c")), QString());
  // The last of two equal names wins, so a repeated field cannot be recognised from this map. A
  // payment link that names a field twice is refused, not settled by this rule.
  EXPECT_EQ(query.value(QStringLiteral("d")), QStringLiteral("second"));
  // The three bytes ED 95 9C are one character in UTF-8. Decoding them one at a time would give
  // three wrong characters.
  EXPECT_EQ(query.value(QStringLiteral("e")), QString::fromUtf8("한"));
  // A link without a query gives an empty map, so a caller can look up a name without first
  // checking for a query.
  EXPECT_TRUE(queryParameters(QUrl(QStringLiteral("https://h.example/p"))).isEmpty());
}

}  // namespace
}  // namespace zw::web
