// The page's requests as the handlers read them, and the scripts that answer
// the page.
#include "web/webview/bridge_requests.h"

#include <gtest/gtest.h>

#include "frame/defines/translations.h"
#include "keystore/bitcoin.h"
#include "keystore/ethereum.h"
#include "support/app_test_support.h"

namespace zw::web {
namespace {

using nlohmann::json;

// Checks the two directions of the bridge: JSON arguments turned into request structs, and
// keystores and callback names turned into script text for the page. The reply tests share this
// one keystore, whose two addresses come from the same fixed 32-byte key, so expected values are
// read back from it instead of being written out. The request tests run tables of JSON objects,
// each wrapped in an array because the handlers receive an argument list. The alert test loads the
// translations first, since its default title and button label come from them.
keystore::Keystore sampleKeystore() {
  const chain::Bytes key(32, 7);
  keystore::Keystore k;
  k.pubHash = "5e1c6b4f7a2c3d9e0f11223344556677889900aa";
  // The quotes are there on purpose: the reply script has to carry them escaped.
  k.name = "My \"main\" wallet";
  k.zorId = keystore::ZorId{"1234", 2};
  k.ethereum = keystore::Ethereum::fromPrivateKey(key);
  k.bitcoin = keystore::Bitcoin::fromPrivateKey(key);
  return k;
}

TEST(BridgeRequestsTest, TheSelectedKeystoreIsAnsweredWithItsFiveFieldsInOrder) {
  const auto k = sampleKeystore();
  for (const bool mainNet : {true, false}) {
    SCOPED_TRACE(mainNet);
    const auto answer = keystoreAnswer(k, mainNet);
    std::vector<std::string> keys;
    // The keys are gathered in iteration order. The default nlohmann::json sorts its keys, which
    // would put address first, so the answer has to be of a type that keeps insertion order.
    for (const auto& [key, value] : answer.items()) keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"pub_hash", "name", "zor_id", "address", "btc_address"}));
    EXPECT_EQ(answer["pub_hash"], k.pubHash);
    EXPECT_EQ(answer["name"], k.name);
    // The id "1234" is padded with zeros on the left and the 2 follows as 0002, which gives 20
    // digits after the 0x.
    EXPECT_EQ(answer["zor_id"], "0x00000000000012340002");
    EXPECT_EQ(answer["address"], "0x" + k.ethereum->address);
    // Of the five fields only this one depends on the network.
    EXPECT_EQ(answer["btc_address"], mainNet ? k.bitcoin->getMainNet() : k.bitcoin->getTestNet());
  }
  // A keystore with no id and no chain keys still answers with these fields: the two hexadecimal
  // ones shrink to a bare 0x and the bitcoin address to an empty string.
  keystore::Keystore bare;
  bare.pubHash = k.pubHash;
  const auto answer = keystoreAnswer(bare, true);
  EXPECT_EQ(answer["zor_id"], "0x");
  EXPECT_EQ(answer["address"], "0x");
  EXPECT_EQ(answer["btc_address"], "");
}

TEST(BridgeRequestsTest, ReplyScriptsCallThePageFunctionAsTheBridgeAlwaysHas) {
  const auto k = sampleKeystore();
  // The object goes into the script as a bare literal inside JSON.stringify, so the page's
  // function receives a string, not an object.
  const std::string json = keystoreAnswer(k, true).dump();
  EXPECT_EQ(selectKeystoreReplyScript(QStringLiteral("app.onPick"), k, true),
            QStringLiteral("app.onPick(JSON.stringify(") + QString::fromStdString(json) +
                QStringLiteral("));"));
  // The name's quotes are escaped inside the object.
  EXPECT_NE(json.find(R"("name":"My \"main\" wallet")"), std::string::npos);
  // With nothing selected the function is still called, with the string "{}", so the page gets an
  // answer and its argument is a string in both cases.
  EXPECT_EQ(selectKeystoreReplyScript(QStringLiteral("onPick"), std::nullopt, true),
            QStringLiteral("onPick(\"{}\");"));
  EXPECT_EQ(alertCallbackScript(QStringLiteral("onYes")), QStringLiteral("onYes();"));
}

TEST(BridgeRequestsTest, AlertValuesComeFromTheLongKeyTheShortKeyOrTheDefault) {
  // This has to come before the tr_ calls below, which supply the expected defaults.
  frame::Translations::initialize(apptest::sourceDir() / "resources/languages", "en_US");
  struct Case {
    const char* what;
    json object;
    AlertRequest expected;
  };
  const QString title = frame::tr_("alert");
  const QString ok = frame::tr_("ok");
  // The expected values stand in the order title, message, positive label, positive callback,
  // negative label, negative callback. In the row with both key forms the values differ only in
  // case, such as "P" and "p", which shows which key was read.
  const Case cases[] = {
      {"only a message", {{"message", "Hi"}}, {title, "Hi", ok, {}, {}, {}}},
      {"nothing at all", json::object(), {title, "", ok, {}, {}, {}}},
      {"null counts as absent",
       {{"title", nullptr}, {"pbl", nullptr}},
       {title, "", ok, {}, {}, {}}},
      {"the short keys",
       {{"title", "T"}, {"pbl", "Yes"}, {"pcf", "y"}, {"nbl", "No"}, {"ncf", "n"}},
       {"T", "", "Yes", QStringLiteral("y"), QStringLiteral("No"), QStringLiteral("n")}},
      {"the long keys win",
       {{"positiveButtonLabel", "P"},
        {"pbl", "p"},
        {"positiveCallbackFuncName", "PC"},
        {"pcf", "pc"},
        {"negativeButtonLabel", "N"},
        {"nbl", "n"},
        {"negativeCallbackFuncName", "NC"},
        {"ncf", "nc"}},
       {title, "", "P", QStringLiteral("PC"), QStringLiteral("N"), QStringLiteral("NC")}},
      {"a negative label without its callback",
       {{"nbl", "No"}},
       {title, "", ok, {}, QStringLiteral("No"), {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto request = AlertRequest::fromArguments(json::array({c.object}));
    EXPECT_EQ(request.title, c.expected.title);
    EXPECT_EQ(request.message, c.expected.message);
    EXPECT_EQ(request.positiveLabel, c.expected.positiveLabel);
    EXPECT_EQ(request.positiveCallback, c.expected.positiveCallback);
    // A negative label without a callback is kept, and the callback alone stays empty.
    EXPECT_EQ(request.negativeLabel, c.expected.negativeLabel);
    EXPECT_EQ(request.negativeCallback, c.expected.negativeCallback);
  }
}

TEST(BridgeRequestsTest, ThePageTransactionRequestReadsOnlyHexadecimalDigits) {
  // The value read, and whether the page gave one that cannot be read: never
  // taken for 0.
  const std::tuple<json, QString, std::optional<chain::BigInt>, bool> cases[] = {
      {{{"currency_id", "000000000001"}, {"to", "ab"}, {"value", "de0b6b3a7640000"}},
       "ab",
       chain::BigInt("1000000000000000000"),
       false},
      {{{"currency_id", "000000000001"}, {"to", "ab"}, {"value", "0"}}, "ab", 0, false},
      {{{"currency_id", "000000000001"}, {"to", "ab"}, {"value", "0xde0b6b3a7640000"}},
       "ab",
       std::nullopt,
       true},
      {{{"currency_id", "000000000001"}, {"value", "zz"}}, "", std::nullopt, true},
      {{{"currency_id", "000000000001"}, {"value", ""}}, "", std::nullopt, false},
      {{{"currency_id", "000000000001"}}, "", std::nullopt, false},
  };
  // Three outcomes are told apart. "de0b6b3a7640000" reads as 10 to the 18th; "zz" and the 0x form
  // give no value and set the unreadable flag; an empty or absent value gives none and leaves the
  // flag clear.
  for (const auto& [object, to, value, unreadable] : cases) {
    SCOPED_TRACE(object.dump());
    const auto request = SendTransactionRequest::fromArguments(json::array({object}));
    EXPECT_EQ(request.currencyId, QStringLiteral("000000000001"));
    // An absent recipient reads as an empty string and is no error here.
    EXPECT_EQ(request.to, to);
    EXPECT_EQ(request.value, value);
    EXPECT_EQ(request.unreadableValue, unreadable);
  }
  // The page passes more than the handler reads: only the first argument counts.
  const auto request = LoadUrlRequest::fromArguments(
      json::array({{{"url", "https://wallet.example/"}}, "ignored", 5}));
  EXPECT_EQ(request.url, QStringLiteral("https://wallet.example/"));
  // A page that does not mention a new window does not get one.
  EXPECT_FALSE(request.newWindow);
}

}  // namespace
}  // namespace zw::web
