/*
 * Checks the text form of the network enum in both directions, and the integers behind its values.
 * Near-miss texts must find nothing, so a change of spelling, letter case or order in the enum
 * shows up here.
 */
#include "common/network_type.h"

#include <gtest/gtest.h>

namespace zw {
namespace {

TEST(NetworkType, TextFormRoundTripsForEveryValue) {
  for (Network n : kAllNetworks) {
    EXPECT_EQ(findNetwork(toString(n)), n);
  }
  // The round trip above would pass with other distinct texts too, so the spelling itself is fixed
  // here.
  EXPECT_EQ(toString(Network::MAIN_NET), "Network.MAIN_NET");
  EXPECT_EQ(toString(Network::TEST_NET), "Network.TEST_NET");
  EXPECT_EQ(toString(Network::DEV_NET), "Network.DEV_NET");
}

TEST(NetworkType, FindNetworkMatchesOnlyTheExactText) {
  struct Case {
    const char* text;
    std::optional<Network> expected;
  };
  const Case cases[] = {
      {"Network.DEV_NET", Network::DEV_NET},
      {"DEV_NET", std::nullopt},
      {"network.dev_net", std::nullopt},
      {"Network.DEV_NET ", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(findNetwork(c.text), c.expected) << c.text;
  }
}

TEST(NetworkType, IndexesFollowDeclarationOrder) {
  EXPECT_EQ(static_cast<int>(Network::MAIN_NET), 0);
  EXPECT_EQ(static_cast<int>(Network::TEST_NET), 1);
  EXPECT_EQ(static_cast<int>(Network::DEV_NET), 2);
}

}  // namespace
}  // namespace zw
