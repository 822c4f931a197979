#pragma once

#include <string>

#include "common/app_config.h"
#include "network/config/asset_bundle.h"
#include "network/config/config_dir.h"
#include "network/config/configuration.h"
#include "network/initialize/api_list.h"
#include "network/initialize/user_agent.h"
#include "support/temp_dir.h"
#include "testnet/test_network.h"

namespace zw::testing {

// A configured installation whose server list points the application service
// ("api") and the citizen registration service ("service") of the test
// network at one local test network. Puts the process-wide state back after.
class ServiceExchange {
 public:
  ServiceExchange() {
    config::setConfigDir(dir_ / "config");
    config::setAssetRoot(dir_.path());
    const std::string list = R"({"zorvane": {"api": ")" + network_.origin() + R"(", "service": ")" +
                             network_.origin() + R"("}})";
    dir_.write(net::kTestNetInfoAsset, list);
    config::initConfig();
    config::setNetwork(Network::TEST_NET);
    net::loadApiList();
    net::initUserAgent({"zorwallet", "1.0.0", "1"});
  }
  ~ServiceExchange() {
    config::setNetwork(Network::MAIN_NET);
    config::setAssetRoot({});
    config::setConfigDir({});
  }
  ServiceExchange(const ServiceExchange&) = delete;
  ServiceExchange& operator=(const ServiceExchange&) = delete;

  testnet::TestNetwork& network() { return network_; }

 private:
  TempDir dir_;
  testnet::TestNetwork network_;
};

}  // namespace zw::testing
