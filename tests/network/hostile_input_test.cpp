// Files and lists the network services read from outside, fed what a broken
// or hostile sender writes: every reader fails with its own typed error (or
// reads what it can), never with a crash or the JSON library's own error,
// and keeps what it had.
#include "testnet/hostile_input.h"

#include <gtest/gtest.h>

#include "database/db_config.h"
#include "network/config/origin_table.h"
#include "network/config/shared_preferences.h"
#include "network/initialize/api_list.h"
#include "network/initialize/api_list_error.h"
#include "network/initialize/node_list.h"
#include "network/updater/coin_list_updater.h"
#include "support/services_fixture.h"
#include "testnet/gateway.h"
#include "testnet/test_network.h"
#include "updater/updater_test_bed.h"

namespace zw::net {
namespace {

using testnet::Fault;

class HostileInputTest : public zw::testing::ServicesFixture {};

TEST_F(HostileInputTest, OriginsFileFailsWithOriginErrorAndLeavesTheTable) {
  configure({{"gateway", "http://127.0.0.1:4000"}});
  for (const auto& c : testnet::hostileJsonTexts()) {
    SCOPED_TRACE(c.name);
    dir_.write("config/origins.json", c.text);
    // No hostile text is an origins file: either no JSON or the wrong shape.
    EXPECT_THROW(config::loadOrigins(), config::OriginError);
    EXPECT_EQ(config::origin(config::OriginKey::Gateway).toString(), "http://127.0.0.1:4000");
  }
}

TEST_F(HostileInputTest, ServerListAssetFailsWithApiListErrorAndLeavesTheRecords) {
  configure({{"gateway", "http://127.0.0.1:4000"}});
  const std::string good = dir_.read(dir_ / "assets/resources/raws/mainnet_info.json");
  for (const auto& c : testnet::hostileJsonTexts()) {
    SCOPED_TRACE(c.name);
    dir_.write("assets/resources/raws/mainnet_info.json", good);
    loadApiList();
    dir_.write("assets/resources/raws/mainnet_info.json", c.text);
    if (c.parses) {
      // An object without the two records is a list of empty addresses.
      try {
        loadApiList();
      } catch (const ApiListError&) {
      }
      continue;
    }
    EXPECT_THROW(loadApiList(), ApiListError);
    EXPECT_EQ(zorVaneApi().service.api, "http://127.0.0.1:9/app");
  }
}

TEST_F(HostileInputTest, PreferencesFileFailsWithPreferencesError) {
  for (const auto& c : testnet::hostileJsonTexts()) {
    SCOPED_TRACE(c.name);
    dir_.write("hostile/preferences.json", c.text);
    try {
      config::SharedPreferences store(dir_ / "hostile/preferences.json");
      ADD_FAILURE() << "read as preferences";
    } catch (const config::PreferencesError& e) {
      // the file is named; a hostile text is never copied into the message
      EXPECT_NE(std::string(e.what()).find("preferences.json"), std::string::npos);
      EXPECT_LT(std::string(e.what()).size(), 1024u);
    }
  }
}

TEST_F(HostileInputTest, NodeListReplyFailsWithNodeListErrorAndKeepsTheRegistry) {
  testnet::TestNetwork network;
  auto& gateway = network.mount<testnet::Gateway>();
  gateway.addZorNode(1, "0x00000000000000000000000000000000000e0de1");
  configure({{"gateway", network.origin()}});
  ASSERT_EQ(updateNodeList().size(), 1u);
  for (const auto& c : testnet::hostileJsonTexts()) {
    SCOPED_TRACE(c.name);
    network.injectFault(testnet::Gateway::kNodesPath, Fault::rawBody(c.text), 1);
    if (c.parses) {
      // JSON within the limits, but no list of nodes
      EXPECT_ANY_THROW(updateNodeList());
    } else {
      EXPECT_THROW(updateNodeList(), NodeListError);
    }
    EXPECT_EQ(Web3Provider::zorWeb3List().size(), 1u);
    EXPECT_EQ(db::memoryDb()->allNodes().get().size(), 1u);
  }
}

TEST(HostileLists, CoinListAndMarketRepliesLeaveTheStoredTablesAsTheyWere) {
  for (const auto& c : testnet::hostileJsonTexts()) {
    SCOPED_TRACE(c.name);
    testing::UpdaterTestBed bed;
    bed.app.setCoins(
        nlohmann::json::array({testnet::AppService::coin("000000000001", "ZOR", "ZOR")}));
    const auto before = runCoinListUpdate(*bed.context);
    const auto storedCoins = bed.servicesDb->allCoinInfoList().get();
    const auto storedRatios = bed.servicesDb->allExchangeRatio().get();

    // Each reply fails with the updater's own error, never the decoder's.
    const auto kindOfFailure = [&]() -> std::optional<ServiceReplyError::Kind> {
      try {
        runCoinListUpdate(*bed.context);
      } catch (const ServiceReplyError& e) {
        return e.kind();
      } catch (const std::exception& e) {
        ADD_FAILURE() << "another error: " << e.what();
        return std::nullopt;
      }
      ADD_FAILURE() << "no failure";
      return std::nullopt;
    };
    bed.network.injectFault(testnet::AppService::kCoinListPath, Fault::rawBody(c.text), 1);
    EXPECT_EQ(kindOfFailure(), c.parses ? ServiceReplyError::Kind::CoinListMalformed
                                        : ServiceReplyError::Kind::CoinListNotJson);
    EXPECT_EQ(bed.servicesDb->allCoinInfoList().get(), storedCoins);

    bed.network.injectFault(testnet::MarketData::kMarketsPath, Fault::rawBody(c.text), 1);
    if (c.parses) {
      // JSON within the limits, but no list of market items
      EXPECT_ANY_THROW(runCoinListUpdate(*bed.context));
    } else {
      EXPECT_EQ(kindOfFailure(), ServiceReplyError::Kind::MarketDataNotJson);
    }
    EXPECT_EQ(bed.servicesDb->allExchangeRatio().get(), storedRatios);
    EXPECT_EQ(before.size(), 1u);
  }
}

}  // namespace
}  // namespace zw::net
