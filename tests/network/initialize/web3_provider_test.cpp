/*
 * Replaces the provider's services again and again while four threads read them, and checks that
 * no reader meets a half-replaced set. Each initialize call swaps the node list and the Ethereum
 * address together.
 */
#include "network/initialize/web3_provider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "chain_client/protocol/web3_provider.h"

namespace zw::net {
namespace {

// The number is written in decimal after "0x", so nodes 1-3 get ids of three characters and nodes
// 11-14 ids of four. Readers tell the sets apart by that length.
std::vector<data::NodeInfo> nodes(int first, int count) {
  std::vector<data::NodeInfo> out;
  for (int n = first; n < first + count; ++n) {
    out.push_back(
        data::NodeInfo::fromJson(zw::Json{{"number", n}, {"zorId", "0x" + std::to_string(n)}}));
  }
  return out;
}

TEST(Web3Provider, ReadersDuringSwapsAlwaysSeeOneWholeSet) {
  Web3Provider::initialize(nodes(1, 3), "http://127.0.0.1:9/eth-a", Network::MAIN_NET);
  std::atomic<bool> stop{false};
  std::atomic<int> mixed{0};
  std::atomic<int> failures{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        // An exception that leaves a thread function ends the process, so it is counted as a
        // failure here.
        try {
          const auto zor = chain::Web3Provider::anyZorWeb3Service();
          const auto list = Web3Provider::zorWeb3List();
          // Sets hold nodes 1-3 or 11-14: a list mixing both was torn.
          const bool low = list.front()->nodeZorId().size() == 3;
          for (const auto& s : list) {
            if ((s->nodeZorId().size() == 3) != low) ++mixed;
          }
          if (zor->nodeZorId().empty()) ++failures;
        } catch (...) {
          ++failures;
        }
      }
    });
  }
  // The last pass has i = 49, which is odd, so nodes 1-3 and eth-a remain for the checks below.
  for (int i = 0; i < 50; ++i) {
    Web3Provider::initialize(i % 2 ? nodes(1, 3) : nodes(11, 4),
                             i % 2 ? "http://127.0.0.1:9/eth-a" : "http://127.0.0.1:9/eth-b",
                             Network::MAIN_NET);
  }
  stop = true;
  for (auto& t : readers) t.join();
  EXPECT_EQ(mixed.load(), 0);
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(Web3Provider::zorWeb3List().size(), 3u);
  EXPECT_EQ(chain::Web3Provider::ethWeb3Service()->nodeUri(), "http://127.0.0.1:9/eth-a");
  // The services are static state, so they are emptied for whatever test runs next.
  Web3Provider::initialize({}, "", Network::MAIN_NET);
}

}  // namespace
}  // namespace zw::net
