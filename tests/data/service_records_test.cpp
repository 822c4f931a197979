/*
 * Reads JSON replies into records and writes them back, checking the defaults, the kinds of value
 * that are refused, the order of the written keys and what is lost on the way. Comparisons of key
 * lists rely on Json keeping members in the order they were added. The node tests also depend on
 * settings shared by the process, the selected network and the gateway origin, so they run in a
 * fixture that sets the origin and resets both afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/app_config.h"
#include "data/bitcoin_balance.h"
#include "data/coin_service_info.h"
#include "data/coingecko_exchange_ratio_info.h"
#include "data/node_info.h"

namespace zw::data {
namespace {

Json parse(const std::string& text) { return Json::parse(text); }

// Keeps the order of iteration, so comparing two lists checks the order of the keys as well as
// their presence.
std::vector<std::string> keysOf(const Json& j) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : j.items()) keys.push_back(k);
  return keys;
}

// ---- CoinServiceInfo ----

const std::vector<std::string> kCoinKeys = {
    "marketcap",     "app_aos_package_url", "app_aos_store_url", "app_ios_bundle_url",
    "app_ios_store_url", "bgw_url",          "ca_code",           "ca_name",
    "company_img",   "company_name",        "contract",          "country_code",
    "currency",      "currencyId",          "dapp_state",        "dapp_symbol",
    "dapp_type",     "description",         "detail",            "end_dt",
    "homepage_url",  "name",                "registr_dt",        "request_type",
    "shop_url",      "sorting",             "subtitle",          "symbol_img",
    "update_dt",     "use_type",            "wallet_seq",        "whitepaperurl",
    "willat_code"};

TEST(CoinServiceInfo, EmptyObjectGivesDefaultsAndWritesAll33KeysInOrder) {
  const auto info = CoinServiceInfo::fromJson(Json::object());
  EXPECT_EQ(info.marketCapId, "");
  EXPECT_EQ(info.contract, "null");
  EXPECT_EQ(info.currencyId, "null");
  EXPECT_EQ(info.name, std::nullopt);
  EXPECT_EQ(info.walletCode, std::nullopt);
  EXPECT_FALSE(info.hasContract());

  const Json out = info.toJson();
  EXPECT_EQ(keysOf(out), kCoinKeys);
  // The defaults of marketcap, contract and currencyId are texts, which leaves 33 - 3 = 30 nulls.
  // The contract's "null" is a four-letter text and is not counted.
  int nulls = 0;
  for (const auto& [k, v] : out.items()) nulls += v.is_null();
  EXPECT_EQ(nulls, 30);
  EXPECT_EQ(out["marketcap"], "");
  EXPECT_EQ(out["contract"], "null");
}

TEST(CoinServiceInfo, ContractAndCurrencyIdTakeTheTextFormAndLoseOneLowerCase0x) {
  struct Case {
    // Pasted into the object as it stands, so the quotes belong to the value: `"0x"` is a text,
    // while a bare 1, true or null is another kind that must be turned into text.
    const char* json;  // value under both keys
    const char* expected;
  };
  // One prefix goes and no more: `0x0x12` becomes `0x12`. An upper-case `0X` and a `0x` at the end
  // both stay.
  const Case cases[] = {
      {R"("0xAbC1")", "AbC1"}, {R"("0x0x12")", "0x12"}, {R"("0X12")", "0X12"},
      {R"("AB0x")", "AB0x"},   {"1", "1"},              {"true", "true"},
      {"null", "null"},        {R"("")", ""},           {R"("0x")", ""},
  };
  for (const auto& c : cases) {
    const std::string text =
        std::string(R"({"contract":)") + c.json + R"(,"currencyId":)" + c.json + "}";
    const auto info = CoinServiceInfo::fromJson(parse(text));
    EXPECT_EQ(info.contract, c.expected) << c.json;
    EXPECT_EQ(info.currencyId, c.expected) << c.json;
  }
}

TEST(CoinServiceInfo, OtherMembersAcceptTextsOnly) {
  // contract and currencyId are left out of this list because they do accept a number, as the test
  // above shows.
  for (const char* key : {"name", "sorting", "wallet_seq", "marketcap", "bgw_url"}) {
    Json j = Json::object();
    j[key] = 3;
    EXPECT_THROW(CoinServiceInfo::fromJson(j), JsonTypeError) << key;
    j[key] = nullptr;
    EXPECT_NO_THROW(CoinServiceInfo::fromJson(j)) << key;
  }
  // The wrong outer kind fails even when it is empty, whereas an empty object gives the defaults.
  EXPECT_THROW(CoinServiceInfo::fromJson(Json::array()), JsonTypeError);
}

TEST(CoinServiceInfo, WrittenFormReadsBackToTheSameRecord) {
  Json full = Json::object();
  // Each value names its own key, so two members swapped on reading or writing would show. None
  // starts with `0x`, so the prefix rule changes nothing and the written form can equal the input
  // exactly.
  for (const auto& key : kCoinKeys) full[key] = "v_" + key;
  const auto info = CoinServiceInfo::fromJson(full);
  EXPECT_EQ(info.registerDt, "v_registr_dt");
  EXPECT_EQ(info.walletCode, "v_willat_code");
  EXPECT_EQ(info.whitePaperUrl, "v_whitepaperurl");
  EXPECT_EQ(CoinServiceInfo::fromJson(info.toJson()), info);
  EXPECT_EQ(info.toJson(), full);

  // The two lossy spots: an absent exchange-rate id, a prefix put back by hand.
  auto changed = info;
  // Setting the fields directly gets round the rules of fromJson. After the trip the absent id has
  // become an empty text and `0xabc` has become `abc`, so the records differ.
  changed.marketCapId = std::nullopt;
  changed.contract = "0xabc";
  const auto back = CoinServiceInfo::fromJson(changed.toJson());
  EXPECT_EQ(back.marketCapId, "");
  EXPECT_EQ(back.contract, "abc");
  EXPECT_NE(back, changed);
}

TEST(CoinServiceInfo, HasContractTreatsAbsentEmptyAndNullTextAlike) {
  struct Case {
    std::optional<std::string> contract;
    bool expected;
  };
  // Just the lower-case text counts as missing, because that is what reading leaves when the reply
  // has no contract. `NULL` and `0` are taken as contracts.
  const Case cases[] = {{std::nullopt, false}, {"", false},       {"null", false},
                        {"NULL", true},        {"ab12cd", true},  {"0", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(hasContract(c.contract), c.expected) << c.contract.value_or("<absent>");
    CoinServiceInfo info;
    info.contract = c.contract;
    EXPECT_EQ(info.hasContract(), c.expected);
  }
}

// ---- NodeInfo ----

class NodeInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda holds `this` and reads plain_ at each call, so a test can switch to the plain
    // origin without registering again. It must be removed before the fixture is destroyed.
    config::setGatewayOriginProvider([this](Network n) -> config::GatewayOrigin {
      if (plain_) return {"http", "127.0.0.1:8080"};
      return {"https", n == Network::TEST_NET ? "gw.test.example" : "gw.main.example"};
    });
  }
  void TearDown() override {
    config::setGatewayOriginProvider(nullptr);
    // Tests here switch to TEST_NET, and the setting would otherwise carry over to later tests
    // that expect main-net addresses.
    config::setNetwork(Network::MAIN_NET);
  }
  bool plain_ = false;
};

TEST_F(NodeInfoTest, OnlyANumberGivesDefaultsAndProxyAddressesOfTheSelectedNetwork) {
  const Json input = parse(R"({"number":3})");
  auto node = NodeInfo::fromJson(input);
  EXPECT_EQ(node.number(), 3);
  EXPECT_EQ(node.zorId(), "0x");
  EXPECT_EQ(node.ip(), "http://");
  EXPECT_EQ(node.ws(), "ws://");
  // Origin {https, gw.main.example} and number 3 give this address; the socket form takes wss for
  // https and adds `/ws`.
  EXPECT_EQ(node.proxyUrl(), "https://gw.main.example/v1/rpc/node/3");
  EXPECT_EQ(node.proxyWs(), "wss://gw.main.example/v1/rpc/node/3/ws");

  config::setNetwork(Network::TEST_NET);
  // Read again after each switch: the test fixes what a new record holds, not what one made
  // earlier would report.
  node = NodeInfo::fromJson(input);
  EXPECT_EQ(node.proxyUrl(), "https://gw.test.example/v1/rpc/node/3");
  EXPECT_EQ(node.proxyWs(), "wss://gw.test.example/v1/rpc/node/3/ws");

  plain_ = true;  // a local test gateway
  node = NodeInfo::fromJson(input);
  EXPECT_EQ(node.proxyUrl(), "http://127.0.0.1:8080/v1/rpc/node/3");
  EXPECT_EQ(node.proxyWs(), "ws://127.0.0.1:8080/v1/rpc/node/3/ws");
}

TEST_F(NodeInfoTest, WsUrlSchemeIsRewrittenAtTheVeryStartOnly) {
  struct Case {
    const char* wsUrl;
    const char* expected;
  };
  const Case cases[] = {
      {"http://10.0.0.1:8546", "ws://10.0.0.1:8546"},
      {"https://n.example:443", "wss://n.example:443"},
      {"ws://already", "ws://already"},
      {"HTTP://upper", "HTTP://upper"},
      {"x-http://inner", "x-http://inner"},
      {"", ""},
  };
  for (const auto& c : cases) {
    Json j = Json::object();
    j["wsUrl"] = c.wsUrl;
    EXPECT_EQ(NodeInfo::fromJson(j).ws(), c.expected) << c.wsUrl;
  }
}

TEST_F(NodeInfoTest, NumberMustBeAJsonInteger) {
  EXPECT_THROW(NodeInfo::fromJson(parse(R"({"number":"3"})")), JsonTypeError);
  // The value is whole, but 3.0 is parsed as a floating-point number, and the kind decides.
  EXPECT_THROW(NodeInfo::fromJson(parse(R"({"number":3.0})")), JsonTypeError);
  EXPECT_THROW(NodeInfo::fromJson(parse(R"({"zorId":7})")), JsonTypeError);
  // A null number counts as missing and does not fail; the addresses are then built for node 0.
  const auto node = NodeInfo::fromJson(parse(R"({"number":null})"));
  EXPECT_EQ(node.proxyUrl(), "https://gw.main.example/v1/rpc/node/0");
  EXPECT_EQ(node.proxyWs(), "wss://gw.main.example/v1/rpc/node/0/ws");
}

TEST_F(NodeInfoTest, WrittenFormKeepsNumberAndIdButNotTheNodeAddresses) {
  const auto node = NodeInfo::fromJson(parse(
      R"({"number":5,"zorId":"0x0000000000000001","httpUrl":"http://1.2.3.4:8545","wsUrl":"http://1.2.3.4:8546"})"));
  const Json written = node.toJson();
  // Comparing the whole text fixes the order of the keys and shows the renaming: httpUrl is
  // written as `ip` and wsUrl as `ws`, the latter with its scheme already changed.
  EXPECT_EQ(written.dump(),
            R"({"number":5,"zorId":"0x0000000000000001","ip":"http://1.2.3.4:8545",)"
            R"("ws":"ws://1.2.3.4:8546","proxyUrl":"https://gw.main.example/v1/rpc/node/5",)"
            R"("proxyWs":"wss://gw.main.example/v1/rpc/node/5/ws"})");
  config::setNetwork(Network::TEST_NET);
  // The written form has no httpUrl or wsUrl, so both addresses fall back to their bare schemes.
  // The proxy address is built from the number and the network now selected; the stored proxyUrl,
  // which names the main gateway, is not used.
  const auto back = NodeInfo::fromJson(written);
  EXPECT_EQ(back.number(), 5);
  EXPECT_EQ(back.zorId(), "0x0000000000000001");
  EXPECT_EQ(back.ip(), "http://");
  EXPECT_EQ(back.ws(), "ws://");
  EXPECT_EQ(back.proxyUrl(), "https://gw.test.example/v1/rpc/node/5");
}

// ---- CoingeckoExchangeRatioInfo and Roi ----

TEST(ExchangeRatioInfo, NumbersKeepTheirKindAndDefaultToIntegerZero) {
  // The inputs 5 and 5.0 are equal in value but must be written back as an integer and a float. A
  // null is read as integer 0.
  const auto info = CoingeckoExchangeRatioInfo::fromJson(
      parse(R"({"current_price":0.0123,"ath":5,"atl":5.0,"high_24h":null,"market_cap_rank":12})"));
  EXPECT_FALSE(info.current_price.isInteger());
  EXPECT_DOUBLE_EQ(info.current_price.toDouble(), 0.0123);
  EXPECT_EQ(info.market_cap_rank, 12);
  const Json out = info.toJson();
  EXPECT_TRUE(out["ath"].is_number_integer());
  EXPECT_TRUE(out["atl"].is_number_float());
  EXPECT_TRUE(out["high_24h"].is_number_integer());
  EXPECT_EQ(out["high_24h"], 0);
  EXPECT_EQ(out["current_price"].get<double>(), 0.0123);
  EXPECT_EQ(CoingeckoExchangeRatioInfo::fromJson(out), info);

  const auto nullPrice = CoingeckoExchangeRatioInfo::fromJson(parse(R"({"current_price":null})"));
  EXPECT_TRUE(nullPrice.current_price.isInteger());
  // The text tells the kinds apart: a floating-point zero would be written as `0.0`.
  EXPECT_EQ(nullPrice.toJson()["current_price"].dump(), "0");
}

TEST(ExchangeRatioInfo, WrongKindsFail) {
  // The last text has a good outer shape and a wrong kind inside roi, so an error in the nested
  // record must come out of the outer read.
  const char* bad[] = {
      R"({"market_cap_rank":12.0})", R"({"market_cap_rank":"12"})", R"({"current_price":"1"})",
      R"({"id":1})",                 R"({"roi":[]})",               R"({"roi":"x"})",
      R"({"roi":{"times":"2"}})",
  };
  for (const char* text : bad) {
    EXPECT_THROW(CoingeckoExchangeRatioInfo::fromJson(parse(text)), JsonTypeError) << text;
  }
}

TEST(ExchangeRatioInfo, WritesTheServiceKeyOrderAndRoiOnlyWhenPresent) {
  for (const char* text : {"{}", R"({"roi":null})"}) {
    const Json out = CoingeckoExchangeRatioInfo::fromJson(parse(text)).toJson();
    EXPECT_FALSE(out.contains("roi")) << text;
    // The order is alphabetical up to total_volume, then three more keys follow, so sorting the
    // keys would break this.
    EXPECT_EQ(keysOf(out),
              (std::vector<std::string>{
                  "ath", "ath_change_percentage", "ath_date", "atl", "atl_change_percentage",
                  "atl_date", "circulating_supply", "current_price", "high_24h", "id", "image",
                  "last_updated", "low_24h", "market_cap", "market_cap_change_24h",
                  "market_cap_change_percentage_24h", "market_cap_rank", "name",
                  "price_change_24h", "price_change_percentage_24h", "symbol", "total_volume",
                  "fully_diluted_valuation", "max_supply", "total_supply"}));
  }
  const auto withRoi = CoingeckoExchangeRatioInfo::fromJson(
      parse(R"({"id":"zorvane","roi":{"times":2,"currency":"usd","percentage":200.5}})"));
  ASSERT_TRUE(withRoi.roi.has_value());
  const Json out = withRoi.toJson();
  // The input has times first, yet the output follows the record's own order, and 2 stays an
  // integer beside 200.5.
  EXPECT_EQ(out["roi"].dump(), R"({"currency":"usd","percentage":200.5,"times":2})");
  const auto keys = keysOf(out);
  // When present, roi goes just before total_supply and not at the end.
  EXPECT_EQ(keys[keys.size() - 2], "roi");
  EXPECT_EQ(keys.back(), "total_supply");
}

TEST(ExchangeRatioInfo, RoiDefaults) {
  const Roi roi = Roi::fromJson(Json::object());
  EXPECT_EQ(roi.currency, std::nullopt);
  // An absent currency is written as null, while absent figures become integer 0.
  EXPECT_EQ(roi.toJson().dump(), R"({"currency":null,"percentage":0,"times":0})");
}

// ---- BitcoinBalance and Balance ----

TEST(BitcoinBalance, SkipsProviderKeepsOrderAndFindsByExactAddress) {
  // `bc1zz` stands before `1Abc`, the reverse of sorted order, so the first entry shows that the
  // reply's order is kept. `_provider` holds a text, which would fail if it were read as an entry.
  const auto reply = BitcoinBalance::fromJson(parse(
      R"({"bc1zz":{"final_balance":1,"n_tx":1,"total_received":1},)"
      R"("_provider":"anything","1Abc":{"final_balance":5000,"n_tx":2,"total_received":7000}})"));
  ASSERT_EQ(reply.balances().size(), 2u);
  EXPECT_EQ(reply.balances()[0].first, "bc1zz");
  const auto found = reply.getBalance("1Abc");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->finalBalance, 5000);
  EXPECT_EQ(found->nTx, 2);
  EXPECT_EQ(found->totalReceived, 7000);
  // Differs from the stored address in the case of one letter, which is enough for no match.
  EXPECT_FALSE(reply.getBalance("1abc").has_value());
  EXPECT_FALSE(reply.getBalance("_provider").has_value());

  const Json out = reply.toJson();
  // `_provider` moves to the front on writing, although it stood between the entries in the input.
  EXPECT_EQ(keysOf(out), (std::vector<std::string>{"_provider", "bc1zz", "1Abc"}));
  EXPECT_EQ(keysOf(out["1Abc"]),
            (std::vector<std::string>{"_provider", "final_balance", "n_tx", "total_received"}));
  EXPECT_EQ(out["_provider"], out["1Abc"]["_provider"]);
  // The written form has `_provider` at both levels, and reading must pass over both for the
  // records to be equal.
  EXPECT_EQ(BitcoinBalance::fromJson(out), reply);
}

TEST(BitcoinBalance, AbsentInputGivesNoEntries) {
  // A JSON null and an empty optional both stand for no reply and give an empty record, not an
  // error.
  for (const auto& reply : {BitcoinBalance::fromJson(Json(nullptr)),
                            BitcoinBalance::fromJson(std::optional<Json>{})}) {
    EXPECT_TRUE(reply.balances().empty());
    EXPECT_EQ(keysOf(reply.toJson()), std::vector<std::string>{"_provider"});
  }
}

TEST(BitcoinBalance, WrongShapesFail) {
  // Null is accepted for the whole reply but not for one address, so `{"a":null}` fails. Amounts
  // must be integers, which rules out 1.5.
  const char* bad[] = {
      "[]", R"("x")", R"({"a":5})", R"({"a":null})", R"({"a":{"n_tx":"2"}})",
      R"({"a":{"final_balance":1.5}})",
  };
  for (const char* text : bad) {
    EXPECT_THROW(BitcoinBalance::fromJson(parse(text)), JsonTypeError) << text;
  }
  const auto entry = Balance::fromJson(parse(R"({"n_tx":null})"));
  // A null or missing amount stays absent and is written as null, so it can be told from a real
  // balance of 0; the exchange figures above turn into 0 instead.
  EXPECT_EQ(entry.nTx, std::nullopt);
  EXPECT_EQ(entry.toJson()["final_balance"], nullptr);
}

}  // namespace
}  // namespace zw::data
