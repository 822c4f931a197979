#include "keystore/chain_address.h"

#include <gtest/gtest.h>

#include "common/app_config.h"
#include "keystore/test_keys.h"

namespace zw::keystore {
namespace {

// Which of the keystore's addresses a coin of each chain is sent from and
// received at, on both networks (the Bitcoin addresses of the key 1).
TEST(ChainAddressTest, ACurrencyIdNamesTheAddressOfItsChain) {
  Keystore keystore;
  keystore.ethereum = Ethereum::fromPrivateKey(keyOne());
  keystore.address = keystore.ethereum->address;
  keystore.bitcoin = Bitcoin::fromPrivateKey(keyOne());
  keystore.zorId = ZorId{"1000000000000001", 1};
  const std::string zor = keystore.getZorId();
  const std::string ethereum = keystore.getEthereum();
  ASSERT_NE(zor, ethereum);

  const Network before = config::network();
  for (const Network network : {Network::MAIN_NET, Network::TEST_NET}) {
    config::setNetwork(network);
    const bool mainNet = network == Network::MAIN_NET;
    EXPECT_EQ(onMainNet(), mainNet);
    const std::string bitcoin =
        mainNet ? "1BgGZ9tcN4rm9KBzDn7KprQz87SZ26SAMH" : "mrCDrCybB6J1vRfbwM5hemdJz73FwDBC8r";
    const struct {
      const char* currencyId;
      std::string address;
    } cases[] = {
        {"000000000001", zor},
        {"0x000000000101", zor},
        {"010000000002", ethereum},
        {"0x010000000003", ethereum},
        {"020000000003", bitcoin},
        // A chain the wallet does not know: the account id.
        {"990000000001", zor},
        {"", zor},
    };
    for (const auto& c : cases) {
      EXPECT_EQ(chainAddress(c.currencyId, keystore), c.address) << c.currencyId;
    }
  }
  config::setNetwork(before);
}

}  // namespace
}  // namespace zw::keystore
