#pragma once

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "common/app_config.h"
#include "common/log.h"
#include "database/app_support_dir.h"
#include "network/config/asset_bundle.h"
#include "network/config/config_dir.h"
#include "network/config/configuration.h"
#include "network/config/origin_table.h"
#include "network/initialize/api_list.h"
#include "network/initialize/user_agent.h"
#include "network/initialize/web3_provider.h"
#include "support/temp_dir.h"

namespace zw::testing {

// A configured application in a folder of its own: preferences, origins and
// server-list assets written by the test, then initConfig, initUserAgent and
// loadApiList run as the configuration reset runs them.
class ServicesFixture : public ::testing::Test {
 protected:
  void TearDown() override {
    // Drops the registry's clients and their open connections, so the test's
    // servers stop at once instead of waiting out their keep-alive.
    net::Web3Provider::initialize({}, "", Network::MAIN_NET);
    for (const LogChannel c : {LogChannel::Main, LogChannel::ZorKey, LogChannel::Web3Zor,
                               LogChannel::Web3Eth, LogChannel::Btc}) {
      setLogEnabled(c, false);
    }
    config::setNetwork(Network::MAIN_NET);
    config::installOrigins(config::OriginTable::defaults());
    config::setConfigDir({});
    config::setAssetRoot({});
    db::setApplicationSupportDirectory(std::nullopt);
  }

  // Origins (key -> origin text or per-network object), the "network"
  // preference, and the Ethereum node URL of both server lists.
  void configure(const nlohmann::json& origins, const std::string& network = "Network.MAIN_NET",
                 const std::string& ethereumUrl = "http://127.0.0.1:9/eth") {
    dir_.write("config/origins.json", origins.dump());
    dir_.write("config/preferences.json", nlohmann::json{{"network", network}}.dump());
    const nlohmann::json asset = {{"zorvane", {{"api", "http://127.0.0.1:9/app"}}},
                                  {"ethereum", {{"infuraJsonRpc", ethereumUrl}}}};
    dir_.write("assets/resources/raws/mainnet_info.json", asset.dump());
    dir_.write("assets/resources/raws/testnet_info.json", asset.dump());
    config::setConfigDir(dir_ / "config");
    config::setAssetRoot(dir_ / "assets");
    db::setApplicationSupportDirectory(dir_ / "data");
    config::initConfig();
    net::initUserAgent({"zorwallet", "1.0.0", "1"});
    net::loadApiList();
  }

  TempDir dir_;
};

}  // namespace zw::testing
