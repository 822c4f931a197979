#include <gtest/gtest.h>

#include "common/app_config.h"
#include "network/config/configuration.h"
#include "network/initialize/api_list.h"
#include "network/initialize/user_agent.h"

namespace zw::config {
namespace {

// Everything read before the first configuration fails with the same
// message, except the selected network, which is MAIN_NET from the start.
TEST(BeforeTheFirstConfiguration, GettersFailAsNotInitializedAndNetworkIsMain) {
  EXPECT_EQ(network(), Network::MAIN_NET);
  const std::function<void()> getters[] = {
      [] { (void)getSharedPreferences(); },
      [] { (void)isDebugMode(); },
      [] { (void)net::zorVaneApi(); },
      [] { (void)net::ethereumApi(); },
      [] { (void)net::getUserAgent(); },
      [] { (void)net::appName(); },
      [] { (void)net::defaultBody(); },
      [] { (void)net::uuid(); },
  };
  for (const auto& getter : getters) {
    try {
      getter();
      ADD_FAILURE() << "no failure";
    } catch (const NotInitializedError& e) {
      EXPECT_STREQ(e.what(), "not initialized.");
    }
  }
}

}  // namespace
}  // namespace zw::config
