// One zor_getBalance round trip against the local test node over loopback:
// request building, HTTP exchange, reply parsing and the getter.
#include <benchmark/benchmark.h>

#include "chain_client/protocol/web3_service.h"
#include "testnet/test_network.h"
#include "testnet/zor_node.h"

namespace {

using zw::chain::Web3Service;
using zw::testnet::TestNetwork;
using zw::testnet::ZorNode;

// With an opened client, as the node registry uses them: the connection is reused.
void BM_JsonRpcRoundTrip(benchmark::State& state) {
  TestNetwork network;
  auto& node = network.mount<ZorNode>();
  Web3Service service(node.url(), ZorNode::kNodeZorId);
  service.open();
  for (auto _ : state) {
    auto reply = service.zor().getBalance(ZorNode::kAccount);
    if (reply.hasError()) state.SkipWithError("error reply");
    benchmark::DoNotOptimize(reply.getBalance());
  }
  service.close();
}
BENCHMARK(BM_JsonRpcRoundTrip)->UseRealTime();

// Never opened: each request makes, connects and closes a client of its own.
void BM_JsonRpcRoundTripOneOffClient(benchmark::State& state) {
  TestNetwork network;
  auto& node = network.mount<ZorNode>();
  Web3Service service(node.url(), ZorNode::kNodeZorId);
  for (auto _ : state) {
    auto reply = service.zor().getBalance(ZorNode::kAccount);
    if (reply.hasError()) state.SkipWithError("error reply");
    benchmark::DoNotOptimize(reply.getBalance());
  }
}
BENCHMARK(BM_JsonRpcRoundTripOneOffClient)->UseRealTime();

}  // namespace
