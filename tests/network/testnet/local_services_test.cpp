// The explorer, the application service and the citizen registration of the
// local test network, reached only through the files the network writes.
#include <gtest/gtest.h>

#include "database/app_support_dir.h"
#include "network/explorer/zor_scan_api_bridge_response.h"
#include "network/explorer/zor_scan_client.h"
#include "network/initialize/http.h"
#include "network/initialize/init_request.h"
#include "network/initialize/init_response.h"
#include "network/join/join_register_request.h"
#include "network/join/join_register_response.h"
#include "support/services_fixture.h"
#include "testnet/local_test_network.h"

namespace zw::testnet {
namespace {

using zw::Json;

// Runs the configuration on files written by a live local network. The network is a member, so it
// outlives TearDown, which drops the wallet's clients first.
class LocalServicesTest : public zw::testing::ServicesFixture {
 protected:
  void SetUp() override {
    local_.writeClientFiles(dir_ / "xdg/zorwallet");
    // Written before initConfig below, so the configuration starts with the development network
    // selected.
    dir_.write("xdg/zorwallet/preferences.json",
               nlohmann::json{{"network", "Network.DEV_NET"}}.dump());
    config::setConfigDir(dir_ / "xdg/zorwallet");
    db::setApplicationSupportDirectory(dir_ / "data");
    config::initConfig();
    net::initUserAgent({"zorwallet", "1.0.0", "1"});
    net::loadApiList();
  }

  LocalTestNetwork local_{LocalTestNetwork::Options{0, 0, false}};
};

// Follows one person through three services: the start-up request, the registration, then the
// history of the id that registration returned.
TEST_F(LocalServicesTest, StartUpRegistrationAndHistoryReachTheirServices) {
  net::InitRequest init;
  net::HttpResponse reply = net::post(init.url(), init.toJson().dump());
  ASSERT_EQ(reply.status, 200);
  EXPECT_EQ(net::InitResponse::fromJson(Json::parse(reply.body)).popup().size(), 1u);

  const std::string publicKeyHash = "0x00000000000000000000000000000000000a11ce";
  net::JoinRegisterRequest join("ko_KR", publicKeyHash, "tester");
  reply = net::post(join.url(), join.toJson().dump());
  ASSERT_EQ(reply.status, 200);
  auto citizen = net::JoinRegisterResponse::fromJson(Json::parse(reply.body)).result();
  ASSERT_TRUE(citizen.has_value());
  // The service hands back the submitted hash as the citizen's id, and the history steps below
  // depend on that id.
  EXPECT_EQ(citizen->zorId(), publicKeyHash);

  // Filed under the same id that the bridge request asks for; under another id the count below
  // would not be 1.
  local_.explorer().addTransaction(*citizen->zorId(), {{"hash", "0x01"}, {"timestamp", "t"}});
  // Every network but the main one reads the test network's explorer.
  Json history = net::apiHandle(net::ClientRequest(std::nullopt, *citizen->zorId(), "ZOR"), true);
  auto collected = net::ZorScanApiBridgeResponse::fromJson(history);
  ASSERT_EQ(collected.count(), 1);
  // The hash ties the answer to the record added above, not just to a list of the right length.
  EXPECT_EQ(collected.txs()[0].hash(), "0x01");
}

}  // namespace
}  // namespace zw::testnet
