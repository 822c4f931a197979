// The local test network as the wallet sees it: only the files it writes
// point the configuration at it.
#include "testnet/local_test_network.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "network/initialize/node_list.h"
#include "network/initialize/web3_provider.h"
#include "support/services_fixture.h"

namespace zw::testnet {
namespace {

class LocalTestNetworkTest : public zw::testing::ServicesFixture {
 protected:
  // A member, so the registry lets go of its connections (TearDown) before
  // the network stops.
  std::optional<LocalTestNetwork> local_;

  // What the configuration reset does, on the files the network wrote.
  void configureFrom(const LocalTestNetwork& local, const std::string& network) {
    local.writeClientFiles(dir_ / "xdg/zorwallet", dir_ / "assets");
    dir_.write("xdg/zorwallet/preferences.json", nlohmann::json{{"network", network}}.dump());
    config::setConfigDir(dir_ / "xdg/zorwallet");
    config::setAssetRoot(dir_ / "assets");
    db::setApplicationSupportDirectory(dir_ / "data");
    config::initConfig();
    net::initUserAgent({"zorwallet", "1.0.0", "1"});
    net::loadApiList();
  }
};

TEST_F(LocalTestNetworkTest, WalletReachesNodesThroughTheGatewayAndEthereumThroughOnePort) {
  LocalTestNetwork& local = local_.emplace(LocalTestNetwork::Options{});
  configureFrom(local, "Network.TEST_NET");

  const std::vector<data::NodeInfo> nodes = net::updateNodeList();
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(nodes[2].zorId(), LocalTestNetwork::nodeZorId(3));
  EXPECT_EQ(nodes[2].proxyUrl(), local.network().url("/v1/rpc/node/3"));

  for (const auto& service : net::Web3Provider::zorWeb3List()) {
    EXPECT_EQ(service->zor().getBalance(ZorNode::kAccount).getBalance(),
              chain::BigInt("1000000000000000000"));
  }
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(local.node(n).calls("zor_getBalance").size(), 1u) << n;

  const auto eth = net::Web3Provider::ethWeb3Service();
  EXPECT_EQ(eth->nodeUri(), local.network().url(LocalTestNetwork::kEthPath));
  ASSERT_NE(local.ganache(), nullptr);
  const auto funded = eth->eth().getBalance(local.ganache()->accounts().at(0).address);
  EXPECT_FALSE(funded.hasError());
  EXPECT_GT(funded.getBalance(), 0);
}

TEST(TestNetworkPort, AGivenPortIsUsedAndATakenOneRefused) {
  int port = 0;
  {
    TestNetwork probe;
    port = probe.port();
  }
  TestNetwork fixed(port);
  EXPECT_EQ(fixed.origin(), "http://127.0.0.1:" + std::to_string(port));
  EXPECT_THROW(TestNetwork second(port), std::runtime_error);
}

// The program: one command, one port, files for the wallet, stops on SIGTERM.
TEST(TestNetworkProgram, ServesTheGatewayWritesTheFilesAndStopsOnTerm) {
  zw::testing::TempDir dir;
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::execl(ZW_TESTNET_PROGRAM, ZW_TESTNET_PROGRAM, "--nodes", "2", "--no-ethereum", "--dir",
            dir.path().c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  FILE* stream = ::fdopen(out[0], "r");
  char line[512] = {};
  const bool gotLine = std::fgets(line, sizeof line, stream) != nullptr;
  const std::string first = line;
  const std::string prefix = "local test network on http://127.0.0.1:";
  std::string rest;
  while (gotLine && std::fgets(line, sizeof line, stream) != nullptr) {
    rest += line;
    if (rest.find("Ctrl-C") != std::string::npos) break;
  }

  ASSERT_TRUE(gotLine && first.rfind(prefix, 0) == 0) << first;
  const int port = std::stoi(first.substr(prefix.size()));
  httplib::Client client("127.0.0.1", port);
  const auto reply = client.Get("/v1/rpc/nodes");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(nlohmann::json::parse(reply->body).size(), 2u);
  const auto origins =
      nlohmann::json::parse(zw::testing::TempDir::read(dir / "xdg/zorwallet/origins.json"));
  EXPECT_EQ(origins["gateway"], "http://127.0.0.1:" + std::to_string(port));
  EXPECT_TRUE(std::filesystem::exists(dir / "assets/resources/raws/testnet_info.json"));

  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::fclose(stream);
}

}  // namespace
}  // namespace zw::testnet
