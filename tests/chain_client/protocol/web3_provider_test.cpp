// The process-wide access to the chain clients that lower layers use, with
// the registry stood in for by a fixed list.
#include "chain_client/protocol/web3_provider.h"

#include <gtest/gtest.h>

#include <map>

#include "testnet/static_web3_service_source.h"

namespace zw::chain {
namespace {

// Passes only if the call throws a std::runtime_error with exactly this text. An exception of
// another type is not caught here and fails the test through gtest.
void expectNotInitialized(const std::function<void()>& call) {
  try {
    call();
    ADD_FAILURE() << "no failure";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "not initialized.");
  }
}

TEST(Web3Provider, NotInitializedWithoutSourceOrClients) {
  Web3Provider::install(nullptr);
  expectNotInitialized([] { Web3Provider::anyZorWeb3Service(); });
  expectNotInitialized([] { Web3Provider::ethWeb3Service(); });

  // A source that is installed but has no node clients and a null Ethereum client must give the
  // same error as no source at all.
  Web3Provider::install(std::make_shared<testnet::StaticWeb3ServiceSource>(
      std::vector<std::shared_ptr<Web3Service>>{}, nullptr));
  expectNotInitialized([] { Web3Provider::anyZorWeb3Service(); });
  expectNotInitialized([] { Web3Provider::ethWeb3Service(); });
  // The source is process-wide, so it is removed to keep it from leaking into later tests.
  Web3Provider::install(nullptr);
}

TEST(Web3Provider, HandsOutEveryNodeClientAndTheEthereumClient) {
  std::vector<std::shared_ptr<Web3Service>> nodes;
  for (int i = 0; i < 3; ++i) {
    nodes.push_back(std::make_shared<Web3Service>("http://127.0.0.1:1/node" + std::to_string(i),
                                                  "0x0" + std::to_string(i)));
  }
  const auto eth = std::make_shared<eth::Web3Service>("http://127.0.0.1:1/eth");
  Web3Provider::install(std::make_shared<testnet::StaticWeb3ServiceSource>(nodes, eth));

  std::map<std::string, int> seen;
  // With 300 draws over 3 nodes an even spread gives 100 each. The bound of 50 leaves wide room
  // for chance but still catches a node that is rarely picked.
  for (int i = 0; i < 300; ++i) ++seen[Web3Provider::anyZorWeb3Service()->nodeZorId()];
  ASSERT_EQ(seen.size(), 3u);
  for (const auto& [id, count] : seen) EXPECT_GT(count, 50) << id;  // about 100 each
  EXPECT_EQ(Web3Provider::ethWeb3Service(), eth);
  Web3Provider::install(nullptr);
}

}  // namespace
}  // namespace zw::chain
