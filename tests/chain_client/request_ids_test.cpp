// Request ids in a fresh process: both clients draw from one counter that
// starts at 1. This suite is a program of its own so no earlier request can
// have advanced the counter.
#include <gtest/gtest.h>

#include "chain_client/eth/protocol/web3_service.h"
#include "chain_client/protocol/web3_service.h"
#include "testnet/json_rpc_endpoint.h"
#include "testnet/zor_node.h"

namespace zw::chain {
namespace {

TEST(RequestIds, FirstRequestsOfTheProcessCarryOneAndTwo) {
  testnet::TestNetwork network;
  auto& zorNode = network.mount<testnet::ZorNode>();
  auto& ethNode = network.mount<testnet::JsonRpcEndpoint>("/eth");
  ethNode.method("eth_gasPrice", [](const nlohmann::json&) { return "0x1"; });

  Web3Service zor(zorNode.url(), "");
  eth::Web3Service eth(ethNode.url());
  const auto first = zor.zor().getBalance(testnet::ZorNode::kAccount);
  const auto second = eth.eth().gasPrice();
  EXPECT_EQ(zorNode.calls().at(0)["id"], 1);
  EXPECT_EQ(ethNode.calls().at(0)["id"], 2);
  // The node echoes the id; the reply keeps it.
  EXPECT_EQ(first.id(), 1);
  EXPECT_EQ(second.id(), 2);
}

}  // namespace
}  // namespace zw::chain
