#include "network/initialize/api_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "common/app_config.h"
#include "common/log.h"
#include "common/loopback_http.h"
#include "network/config/asset_bundle.h"
#include "network/config/config_dir.h"
#include "network/initialize/api_list_error.h"
#include "support/temp_dir.h"

namespace zw::net {
namespace {

using zw::testing::TempDir;

class ApiListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config::setAssetRoot(assets_.path());
    config::setConfigDir(config_.path());
  }
  void TearDown() override {
    config::setAssetRoot({});
    config::setConfigDir({});
    config::setNetwork(Network::MAIN_NET);
  }
  void writeAssets(const std::string& mainNet, const std::string& testNet) {
    assets_.write(kMainNetInfoAsset, mainNet);
    assets_.write(kTestNetInfoAsset, testNet);
  }
  TempDir assets_;
  TempDir config_;
};

TEST_F(ApiListTest, EachNetworkReadsItsAssetAndDevNetSharesTheTestOne) {
  writeAssets(R"({"zorvane": {"api": "https://main.example"}})",
              R"({"zorvane": {"api": "https://test.example"}})");
  const std::pair<Network, const char*> cases[] = {{Network::MAIN_NET, "https://main.example"},
                                                   {Network::TEST_NET, "https://test.example"},
                                                   {Network::DEV_NET, "https://test.example"}};
  for (const auto& [network, api] : cases) {
    SCOPED_TRACE(toString(network));
    config::setNetwork(network);
    loadApiList();
    EXPECT_EQ(zorVaneApi().service.api, api);
    EXPECT_EQ(zorVaneApi().service.coinListUrl(), std::string(api) + "/coinlist");
  }
}

TEST_F(ApiListTest, MissingObjectsAndEntriesBecomeEmptyTexts) {
  writeAssets(
      R"({"zorvane": {"api": "https://app.example", "scan": null, "bgwJsonRpc": "https://gw.example/rpc"}})",
      "{}");
  loadApiList();
  const ZorVaneApi zor = zorVaneApi();
  EXPECT_EQ(zor.service.api, "https://app.example");
  EXPECT_EQ(zor.ca.service, "");  // registration has no address of its own
  EXPECT_EQ(zor.scan.scan, "");
  EXPECT_EQ(zor.bgw.bgwJsonRpc, "https://gw.example/rpc");
  const EthereumApi eth = ethereumApi();
  EXPECT_EQ(eth.infura.infuraJsonRpc, "");
  EXPECT_EQ(eth.toJson().dump(),
            R"({"scan":"","contractScan":"","ethPrice":"","infuraApi":"","infuraJsonRpc":""})");
}

TEST_F(ApiListTest, RecordsMapTheCrossedKeysAndLogInTheirOwnOrder) {
  writeAssets(R"({
    "ethereum": {"infuraJsonRpc": "https://eth.example/rpc", "scan": "https://es.example/api",
                 "contractScan": "cs", "ethPrice": "ep", "infuraApi": "ia"},
    "zorvane": {"bgwJsonRpc": "g2", "bgwApi": "g1", "ztkScan": "zs", "scan": "s",
                "api": "https://app.example", "service": "https://ca.example"}})",
              "{}");
  ScopedLogCapture log(LogChannel::Main);
  loadApiList();
  EXPECT_EQ(zorVaneApi().ca.service, "https://ca.example");
  EXPECT_EQ(ethereumApi().scan.scan, "https://es.example/api");
  EXPECT_EQ(
      log.text(),
      "load api[ZorVane - Network.MAIN_NET] : "
      R"({"ca":"https://ca.example","service":"https://app.example","scan":"s","ztkScan":"zs","bgwApi":"g1","bgwJsonRpc":"g2"})"
      "\n"
      "load api[Ethereum - Network.MAIN_NET] : "
      R"({"scan":"https://es.example/api","contractScan":"cs","ethPrice":"ep","infuraApi":"ia","infuraJsonRpc":"https://eth.example/rpc"})"
      "\n");
}

TEST_F(ApiListTest, ABrokenAssetFailsAndKeepsTheRecordsOfTheLastLoad) {
  writeAssets(
      R"({"zorvane": {"api": "https://kept.example"}, "ethereum": {"infuraJsonRpc": "https://kept-eth.example"}})",
      "{}");
  loadApiList();
  struct Case {
    const char* content;  // nullptr: the asset is missing
  };
  const Case cases[] = {{nullptr},
                        {"{"},
                        {"[]"},
                        {R"({"zorvane": []})"},
                        {R"({"zorvane": {}, "ethereum": "x"})"},
                        {R"({"zorvane": {"api": 5}})"},
                        {R"({"zorvane": {}, "ethereum": {"infuraJsonRpc": {}}})"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content ? c.content : "missing");
    std::filesystem::remove(assets_ / kMainNetInfoAsset);
    if (c.content) assets_.write(kMainNetInfoAsset, c.content);
    EXPECT_ANY_THROW(loadApiList());
    EXPECT_EQ(zorVaneApi().service.api, "https://kept.example");
    EXPECT_EQ(ethereumApi().infura.infuraJsonRpc, "https://kept-eth.example");
  }
}

// An installed program's assets cannot be changed; the configuration
// folder's file of the same name takes their place, network by network.
TEST_F(ApiListTest, TheConfigurationFoldersServerListTakesThePlaceOfTheShippedOne) {
  writeAssets(R"({"zorvane": {"api": "https://main.example"}})",
              R"({"zorvane": {"api": "https://test.example"}})");
  config_.write("testnet_info.json", R"({"zorvane": {"api": "http://127.0.0.1:8600/app"}})");
  const std::pair<Network, const char*> cases[] = {
      {Network::MAIN_NET, "https://main.example"},
      {Network::TEST_NET, "http://127.0.0.1:8600/app"},
      {Network::DEV_NET, "http://127.0.0.1:8600/app"}};
  for (const auto& [network, api] : cases) {
    SCOPED_TRACE(toString(network));
    config::setNetwork(network);
    loadApiList();
    EXPECT_EQ(zorVaneApi().service.api, api);
  }

  // A broken file there is an error naming it, never a quiet fall back to
  // the shipped list (whose hosts never resolve).
  config::setNetwork(Network::TEST_NET);
  config_.write("testnet_info.json", "{");
  try {
    loadApiList();
    ADD_FAILURE() << "a broken server list was read";
  } catch (const ApiListError& e) {
    EXPECT_NE(std::string(e.what()).find((config_ / "testnet_info.json").string()),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(zorVaneApi().service.api, "http://127.0.0.1:8600/app");
}

// A server list in the configuration folder can point the wallet anywhere:
// plain http only at the local test network's loopback host, with the
// developer test switch on, as for "origins.json".
TEST_F(ApiListTest, APlainHttpServerIsRefusedOutsideTheLocalTestNetwork) {
  writeAssets(R"({"zorvane": {"api": "https://main.example"}})", "{}");
  struct Case {
    const char* entry;
    bool switchOn;
    bool taken;
  };
  const Case cases[] = {
      {R"("zorvane": {"api": "https://api.example:8443/app"})", false, true},
      {R"("zorvane": {"api": "http://127.0.0.1:8600/app"})", true, true},
      {R"("zorvane": {"api": "http://[::1]:8600/app"})", true, true},
      {R"("zorvane": {"api": "http://localhost:8600/app"})", true, true},
      {R"("zorvane": {"api": "http://LOCALHOST:8600/app"})", true, true},
      // The host ends at "/", "?" or "#".
      {R"("ethereum": {"ethPrice": "http://127.0.0.1:8600?ids=ethereum"})", true, true},
      {R"("zorvane": {"api": "http://[::1]@api.example/app"})", true, false},
      {R"("zorvane": {"api": "http://[::1]:8600@api.example/app"})", true, false},
      {R"("zorvane": {"api": "http://[::1]:@api.example/app"})", true, false},
      {R"("zorvane": {"api": "http://[::1]:/app"})", true, false},
      {R"("zorvane": {"api": "http://127.0.0.1:8600/app"})", false, false},
      {R"("zorvane": {"api": "http://api.example/app"})", true, false},
      {R"("zorvane": {"api": "HTTP://api.example/app"})", true, false},
      // The HTTP client reads these as http://api.example.
      {R"("zorvane": {"api": "http:/api.example/app"})", true, false},
      {R"("zorvane": {"api": "HTTP:/api.example/app"})", true, false},
      {R"("zorvane": {"api": "http:///api.example/app"})", true, false},
      // Shorter than "http://" itself: refused as a server list, not a crash
      // of the reading.
      {R"("zorvane": {"api": "http:"})", true, false},
      {R"("zorvane": {"api": "HTTP:x"})", true, false},
      {R"("zorvane": {"api": "http://127.0.0.2:8600/app"})", true, false},
      {R"("zorvane": {"api": "http://127.0.0.1.evil.example/app"})", true, false},
      {R"("zorvane": {"api": "http://localhost.evil.example/app"})", true, false},
      {R"("zorvane": {"api": "http://127.0.0.1@api.example/app"})", true, false},
      {R"("zorvane": {"api": "http://127.0.0.1:8600@api.example/app"})", true, false},
      {R"("ethereum": {"infuraJsonRpc": "http://node.example:8545"})", true, false},
      {R"("zorvane": {"registrationEmail": "citizen@example.org"})", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + (c.switchOn ? " switch on" : " switch off"));
    std::filesystem::remove(config_ / "mainnet_info.json");
    loadApiList();
    setLoopbackHttpAllowed(c.switchOn);
    config_.write("mainnet_info.json", std::string("{") + c.entry + "}");
    if (c.taken) {
      EXPECT_NO_THROW(loadApiList());
    } else {
      try {
        loadApiList();
        ADD_FAILURE() << "a plain http server was taken";
      } catch (const ApiListError& e) {
        EXPECT_NE(std::string(e.what()).find("plain http"), std::string::npos) << e.what();
      }
      EXPECT_EQ(zorVaneApi().service.api, "https://main.example") << "the last list stays";
    }
  }
  setLoopbackHttpAllowed(true);
}

TEST(ApiListAssets, ShippedAssetsHoldEveryEntryAndPointOnlyAtPlaceholderHosts) {
  const char* source = std::getenv("ZW_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  config::setAssetRoot(source);
  TempDir emptyConfig;
  config::setConfigDir(emptyConfig.path());
  const std::regex hostOf(R"(^https://([^/:?]+))");
  for (const Network network : kAllNetworks) {
    SCOPED_TRACE(toString(network));
    config::setNetwork(network);
    loadApiList();
    std::vector<std::string> urls;
    const nlohmann::ordered_json zor = zorVaneApi().toJson();
    const nlohmann::ordered_json eth = ethereumApi().toJson();
    for (const auto& [key, value] : zor.items()) urls.push_back(value);
    for (const auto& [key, value] : eth.items()) urls.push_back(value);
    EXPECT_EQ(urls.size(), 11u);
    for (const std::string& url : urls) {
      std::smatch m;
      ASSERT_TRUE(std::regex_search(url, m, hostOf)) << url;
      EXPECT_TRUE(m[1].str().ends_with(".invalid")) << url;
    }
  }
  config::setNetwork(Network::MAIN_NET);
  config::setAssetRoot({});
  config::setConfigDir({});
}

TEST(AssetBundle, NamesThatLeaveTheAssetFolderAreRefused) {
  TempDir root;
  root.write("resources/raws/a.json", "{}");
  config::setAssetRoot(root / "resources");
  EXPECT_THROW(config::loadAssetString("../resources/raws/a.json"), config::AssetError);
  EXPECT_THROW(config::loadAssetString((root / "resources/raws/a.json").string()),
               config::AssetError);
  EXPECT_EQ(config::loadAssetString("raws/a.json"), "{}");
  config::setAssetRoot({});
}

}  // namespace
}  // namespace zw::net
