#include <gtest/gtest.h>

#include "common/app_config.h"
#include "database/db_config.h"
#include "network/config/configuration.h"
#include "network/initialize/api_list.h"
#include "network/initialize/user_agent.h"
#include "network/initialize/web3_provider.h"

namespace zw::config {
namespace {

// Everything read before the first configuration fails with the same
// message, except the selected network, which is MAIN_NET from the start.
TEST(BeforeTheFirstConfiguration, GettersFailAsNotInitializedAndNetworkIsMain) {
  EXPECT_EQ(network(), Network::MAIN_NET);
  const std::function<void()> getters[] = {
      [] { (void)getSharedPreferences(); }, [] { (void)isDebugMode(); },
      [] { (void)net::zorVaneApi(); },      [] { (void)net::ethereumApi(); },
      [] { (void)net::getUserAgent(); },    [] { (void)net::appName(); },
      [] { (void)net::defaultBody(); },     [] { (void)net::uuid(); },
  };
  for (const auto& getter : getters) {
    try {
      getter();
      ADD_FAILURE() << "no failure";
    } catch (const NotInitializedError& e) {
      EXPECT_STREQ(e.what(), "not initialized.");
    }
  }
  // The database slots and the client registry fail with the same text.
  const std::function<void()> others[] = {
      [] { (void)db::memoryDb(); },
      [] { (void)db::serviceDb(); },
      [] { (void)db::personalizeDb(); },
      [] { (void)net::Web3Provider::anyZorWeb3Service(); },
      [] { (void)net::Web3Provider::ethWeb3Service(); },
  };
  for (const auto& getter : others) {
    try {
      getter();
      ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "not initialized.");
    }
  }
}

}  // namespace
}  // namespace zw::config
