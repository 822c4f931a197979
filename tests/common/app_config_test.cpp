#include "common/app_config.h"

#include <gtest/gtest.h>

#include "common/log.h"

namespace zw::config {
namespace {

TEST(AppConfig, NetworkStartsOnMainAndFollowsTheSetter) {
  EXPECT_EQ(network(), Network::MAIN_NET);
  setNetwork(Network::DEV_NET);
  EXPECT_EQ(network(), Network::DEV_NET);
  setNetwork(Network::MAIN_NET);
}

TEST(AppConfig, GatewayFollowsTheSelectedNetworkAndNeverFails) {
  setGatewayOriginProvider([](Network n) -> GatewayOrigin {
    if (n == Network::DEV_NET) throw std::runtime_error("table broken");
    return {"http", n == Network::MAIN_NET ? "127.0.0.1:8545" : "127.0.0.1:9545"};
  });
  EXPECT_EQ(baseApiUrl(), "127.0.0.1:8545");
  EXPECT_EQ(baseApiScheme(), "http");
  setNetwork(Network::TEST_NET);
  EXPECT_EQ(baseApiUrl(), "127.0.0.1:9545");
  setNetwork(Network::DEV_NET);
  {
    ScopedLogCapture capture(LogChannel::Main);
    EXPECT_FALSE(baseApiUrl().empty());
    EXPECT_TRUE(capture.contains("[Config] the gateway lookup failed: table broken"));
  }
  EXPECT_EQ(baseApiScheme(), "https");
  setNetwork(Network::MAIN_NET);
  setGatewayOriginProvider(nullptr);
  EXPECT_EQ(baseApiScheme(), "https");
  EXPECT_EQ(baseApiUrl().find('/'), std::string::npos);
}

}  // namespace
}  // namespace zw::config
