// The main road below the user interface: the node registry is built from
// the gateway's node list, and a typed amount leaves through the gateway's
// proxy to the node, which checks the signature and the nonce.
#include <gtest/gtest.h>

#include "chain_client/crypto/ec_key_pair.h"
#include "common/app_config.h"
#include "data/node_info.h"
#include "database/db_config.h"
#include "network/config/origin_table.h"
#include "network/initialize/web3_provider.h"
#include "testnet/gateway.h"
#include "testnet/test_network.h"
#include "testnet/zor_node.h"
#include "wallet/transaction/raw_transaction_util.h"
#include "wallet/transaction/value_converter.h"
#include "wallet_test_support.h"

namespace zw::wallet {
namespace {

using chain::BigInt;

// Runs one ZOR coin send on TEST_NET against an in-process network that holds a gateway with a
// single node. SetUp turns the gateway's published list into both the client registry and the node
// table, so the test depends on that list being parsed correctly. The test then gives the node the
// account's key hash, count and balance, sends, and compares what the node accepted with what was
// typed. Registry and origins outlive a single test, so TearDown must reset them.
constexpr const char* kNodeZorId = "0x000000000000000e0d01";
constexpr const char* kRegistryRecipient = "0x0000000000000b0b0001";

class RegistrySendTest : public testing::WalletTest {
 protected:
  RegistrySendTest() : testing::WalletTest(Network::TEST_NET) {}

  void SetUp() override {
    testing::WalletTest::SetUp();
    // The lambda captures this, so it may only be called while the fixture lives; TearDown puts
    // the default origins back.
    config::setGatewayOriginProvider([this](Network) {
      return config::GatewayOrigin{"http", network_.hostPort()};
    });
    gateway_ = &network_.mount<testnet::Gateway>();
    node_ = &gateway_->addZorNode(1, kNodeZorId);
    std::vector<data::NodeInfo> nodes;
    for (const auto& entry : gateway_->publishedList())
      nodes.push_back(data::NodeInfo::fromJson(entry));
    net::Web3Provider::initialize(nodes, "http://127.0.0.1:9/eth", Network::MAIN_NET);
    // With no materials for the account, the send takes its warrant node from this table, which
    // the warrantNodes check below relies on.
    for (const auto& node : nodes) {
      db::memoryDb()->nodes().insertOrUpdate(
          db::Node(node.zorId(), node.number(), node.toJson().dump()));
    }
  }

  void TearDown() override {
    net::Web3Provider::initialize({}, "", Network::MAIN_NET);
    config::installOrigins(config::OriginTable::defaults());
    testing::WalletTest::TearDown();
  }

  // Owns the mounted gateway, and through it the node; the two raw pointers below are null until
  // SetUp and valid only as long as this member.
  testnet::TestNetwork network_;
  testnet::Gateway* gateway_ = nullptr;
  testnet::ZorNode* node_ = nullptr;
};

TEST_F(RegistrySendTest, TypedAmountReachesTheNodeThroughTheGatewayProxy) {
  const auto keystore = testing::makeKeystore(testing::testPrivateKey(1), "pw",
                                              keystore::ZorId{"00000000000a11ce", 1});
  const std::string account = keystore.getZorId();
  node_->setSigner(account, keystore.pubHash);
  node_->setTransactionCount(account, "0x3");
  node_->setBalance(account, "0x3635c9adc5dea00000");  // 1,000 ZOR
  node_->verifyTransactions(2, 0);  // TEST_NET, no materials for the account

  data::CoinServiceInfo coin;
  coin.currencyId = "000000000001";
  // 18 decimals: 12.5 * 10^18 = 12500000000000000000, the value the node must receive.
  const BigInt amount = ValueConverter::decimalStringToBigInt("12.5", 18, "en_US");
  const WalletContext context = WalletContext::fromConfiguration();
  // For a plain coin this asks the node nothing, so the three requests counted at the end all come
  // from sendTransaction.
  const CalcResult calc = RawTransactionUtil::calcZorGas(context, coin, kRegistryRecipient, amount);
  const std::string hash = RawTransactionUtil::sendTransaction(
      context,
      SendRequest::fromCalculation(coin, calc, kRegistryRecipient,
                                   ValueConverter::doubleToBigInt(1e-7)),
      keystore, "pw");

  const auto accepted = node_->acceptedTransactions();
  ASSERT_EQ(accepted.size(), 1u);
  EXPECT_EQ(accepted[0].hash, hash);
  // The count 0x3 is itself the next nonce, since nonces start at 0.
  EXPECT_EQ(accepted[0].nonce, 3);
  EXPECT_EQ(accepted[0].value, BigInt("12500000000000000000"));
  EXPECT_EQ(accepted[0].warrantNodes, std::vector<std::string>{kNodeZorId});
  // Every call went through the gateway's proxy address of node 1.
  EXPECT_EQ(network_.requestsTo("/v1/rpc/node/1").size(), 3u);  // materials, count, send
}

}  // namespace
}  // namespace zw::wallet
