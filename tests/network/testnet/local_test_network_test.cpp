// The local test network as the wallet sees it: only the files it writes
// point the configuration at it.
#include "testnet/local_test_network.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "network/config/origin_table.h"
#include "network/initialize/node_list.h"
#include "network/initialize/web3_provider.h"
#include "support/services_fixture.h"
#include "chain_client/http/http_client.h"
#include "testnet/contract_deployer.h"
#include "testnet/json_rpc_endpoint.h"

namespace zw::testnet {
namespace {

// Starts no network by itself: each test emplaces one with the options it needs and then calls
// configureFrom, which needs it running to have addresses to write.
class LocalTestNetworkTest : public zw::testing::ServicesFixture {
 protected:
  // A member, so the registry lets go of its connections (TearDown) before
  // the network stops.
  std::optional<LocalTestNetwork> local_;

  // What the configuration reset does, on the files the network wrote.
  void configureFrom(const LocalTestNetwork& local, const std::string& network) {
    // The files and the preference come first, then the folders, then initConfig; loadApiList goes
    // last because it builds on the configuration.
    local.writeClientFiles(dir_ / "xdg/zorwallet");
    dir_.write("xdg/zorwallet/preferences.json", nlohmann::json{{"network", network}}.dump());
    config::setConfigDir(dir_ / "xdg/zorwallet");
    db::setApplicationSupportDirectory(dir_ / "data");
    config::initConfig();
    net::initUserAgent({"zorwallet", "1.0.0", "1"});
    net::loadApiList();
  }
};

// Checks the route in layers: the configured origins, the node list fetched through the gateway, a
// call to each node, and last a balance read from ganache.
TEST_F(LocalTestNetworkTest, WalletReachesNodesThroughTheGatewayAndEthereumThroughOnePort) {
  LocalTestNetwork& local = local_.emplace(LocalTestNetwork::Options{});
  configureFrom(local, "Network.TEST_NET");
  // Every service the wallet carries an address of points here, none at a
  // placeholder host.
  for (const config::OriginKey key : config::kAllOriginKeys) {
    // Compared for each key in turn, so a newly added key that the written files leave out fails
    // here with its name.
    EXPECT_EQ(config::origin(key).toString(), local.network().origin()) << config::toString(key);
  }

  const std::vector<data::NodeInfo> nodes = net::updateNodeList();
  ASSERT_EQ(nodes.size(), 3u);
  // Node numbers start at 1 while the list starts at 0, so nodes[2] is node 3.
  EXPECT_EQ(nodes[2].zorId(), LocalTestNetwork::nodeZorId(3));
  EXPECT_EQ(nodes[2].proxyUrl(), local.network().url("/v1/rpc/node/3"));

  for (const auto& service : net::Web3Provider::zorWeb3List()) {
    // One call per service. The count below relies on this loop making no second balance request.
    EXPECT_EQ(service->zor().getBalance(ZorNode::kAccount).getBalance(),
              chain::BigInt("1000000000000000000"));
  }
  // Exactly one call on each node shows that the gateway spread the three requests by path; had
  // all gone to node 1, the counts would be 3, 0 and 0.
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(local.node(n).calls("zor_getBalance").size(), 1u) << n;

  const auto eth = net::Web3Provider::ethWeb3Service();
  // Ethereum shares the network's port and differs only in its path, so the wallet never sees
  // ganache's own port.
  EXPECT_EQ(eth->nodeUri(), local.network().url(LocalTestNetwork::kEthPath));
  ASSERT_NE(local.ganache(), nullptr);
  // The address comes from ganache's own account list, so a positive balance shows that the call
  // really reached ganache.
  const auto funded = eth->eth().getBalance(local.ganache()->accounts().at(0).address);
  EXPECT_FALSE(funded.hasError());
  EXPECT_GT(funded.getBalance(), 0);
}

// The Ethereum explorer lists what ganache mined, read from ganache: each
// side's transactions and ERC-20 transfers, newest first, in the explorer's
// own form, and nothing for an address ganache never saw.
TEST(LocalEthereumExplorer, ListsWhatGanacheMinedForBothSidesNewestFirst) {
  // Uses no wallet configuration: the explorer is queried over plain HTTP and its answers are
  // compared with the node's.
  LocalTestNetwork local(LocalTestNetwork::Options{});
  const std::string funder = local.ganache()->accounts().at(0).address;
  const std::string holder = local.ganache()->accounts().at(1).address;
  const std::string stranger = "0x" + std::string(40, '7');
  const ContractDeployer deployer(local.ganache()->url(), funder);
  // A second deployer whose sender is the holder, needed because the last transfer must come from
  // the holder's account.
  const ContractDeployer asHolder(local.ganache()->url(), holder);
  // The constructor argument is the token's number of decimals, which the explorer must report as
  // tokenDecimal below.
  const std::string token = deployer.deploy("TestToken", ContractDeployer::word("6"));
  // 2.5 ether to the holder; 7 of the token minted to it, 1.25 of them sent back.
  deployer.transact(holder, "0x", "0x22b1c8c1227a0000");
  // 0x40c10f19 is the selector of mint(address,uint256). The amount 0x6acfc0 is 7000000, which is
  // 7 tokens at 6 decimals.
  deployer.transact(token, "0x40c10f19" + ContractDeployer::word(holder) + ContractDeployer::word("6acfc0"));
  // 0xa9059cbb is transfer(address,uint256), and 0x1312d0 is 1250000, or 1.25 tokens.
  asHolder.transact(token, "0xa9059cbb" + ContractDeployer::word(funder) +
                               ContractDeployer::word("1312d0"));

  httplib::Client client("127.0.0.1", local.network().port());
  const auto query = [&](const std::string& parameters) {
    const auto reply = client.Get("/ethscan/api?module=account&" + parameters);
    // EXPECT, not ASSERT, because an ASSERT can only return from a void function and this lambda
    // returns a value.
    EXPECT_TRUE(reply && reply->status == 200);
    return reply ? nlohmann::json::parse(reply->body) : nlohmann::json();
  };
  // Looks the record up on the node itself. A hash ganache does not know gives an empty string, so
  // the comparison with the record fails.
  const auto minedHash = [&](const nlohmann::json& record) {
    const nlohmann::json tx = deployer.call("eth_getTransactionByHash", {record["hash"]});
    return tx.is_object() ? tx["hash"].get<std::string>() : std::string();
  };

  const nlohmann::json holderTxs = query("action=txlist&address=" + holder + "&offset=100");
  ASSERT_EQ(holderTxs["status"], "1") << holderTxs.dump();
  const auto& list = holderTxs["result"];
  // The deployment and the mint are missing because the funder sent them and neither has the
  // holder as recipient; the mint's recipient is the token contract.
  ASSERT_EQ(list.size(), 2u) << "the transfer it sent, then the ether it got";
  EXPECT_EQ(list[0]["from"], holder);
  EXPECT_EQ(list[0]["to"], token);
  EXPECT_EQ(list[1]["from"], funder);
  EXPECT_EQ(list[1]["value"], "2500000000000000000");
  EXPECT_EQ(list[1]["txreceipt_status"], "1");
  EXPECT_EQ(list[1]["isError"], "0");
  // 21000 is the fixed gas cost of a plain ether transfer without data.
  EXPECT_EQ(list[1]["gasUsed"], "21000");
  for (const auto& record : list) {
    EXPECT_EQ(minedHash(record), record["hash"]) << "a transaction ganache mined";
    EXPECT_GT(std::stoll(record["blockNumber"].get<std::string>()), 0);
    // A lower bound in Unix seconds, from 2020, which catches a zero or a block number put in the
    // wrong field.
    EXPECT_GT(std::stoll(record["timeStamp"].get<std::string>()), 1600000000);
  }
  EXPECT_GT(std::stoll(list[0]["blockNumber"].get<std::string>()),
            std::stoll(list[1]["blockNumber"].get<std::string>()));
  // Here offset is the page size, not a starting position: 1 returns one of the two transactions.
  EXPECT_EQ(query("action=txlist&address=" + holder + "&offset=1")["result"].size(), 1u);

  // Both parties must see the same single transfer, so the expected values do not depend on the
  // side.
  for (const std::string& side : {holder, funder}) {
    SCOPED_TRACE(side);
    const nlohmann::json transfers =
        query("action=tokentx&contractaddress=" + token + "&address=" + side + "&offset=100");
    ASSERT_EQ(transfers["result"].size(), 1u) << "a mint is no transfer";
    const auto& transfer = transfers["result"][0];
    EXPECT_EQ(transfer["from"], holder);
    EXPECT_EQ(transfer["to"], funder);
    EXPECT_EQ(transfer["value"], "1250000");
    EXPECT_EQ(transfer["tokenDecimal"], "6");
    EXPECT_EQ(transfer["contractAddress"], token);
    EXPECT_EQ(minedHash(transfer), transfer["hash"]);
  }
  const nlohmann::json none = query("action=txlist&address=" + stranger);
  EXPECT_EQ(none["status"], "0");
  EXPECT_TRUE(none["result"].empty());
}

// The probe takes a free port and releases it at the end of its scope, so that the next network
// can ask for that number.
TEST(TestNetworkPort, AGivenPortIsUsedAndATakenOneRefused) {
  int port = 0;
  {
    TestNetwork probe;
    port = probe.port();
  }
  TestNetwork fixed(port);
  EXPECT_EQ(fixed.origin(), "http://127.0.0.1:" + std::to_string(port));
  // The network above still holds the port, so this constructor must throw rather than move to
  // another port.
  EXPECT_THROW(TestNetwork second(port), std::runtime_error);
}

// With recording off (a long-running network, a benchmark) neither the
// network nor its JSON-RPC endpoints keep what they answered; calls still
// get their answers, and recording again picks up from there.
TEST(TestNetworkRecording, EndpointCallsFollowTheNetworksRecording) {
  struct Step {
    bool recording;
    std::size_t requests;  // kept after the step's call
    std::size_t calls;
  };
  // Counts are running totals: of four calls the first and the last are kept, so they go 1, 1, 1,
  // 2. Turning recording off keeps what was already recorded.
  const Step steps[] = {{true, 1, 1}, {false, 1, 1}, {false, 1, 1}, {true, 2, 2}};
  TestNetwork network;
  auto& endpoint = network.mount<JsonRpcEndpoint>("/rpc");
  endpoint.method("ping", [](const nlohmann::json&) { return nlohmann::json("pong"); });
  const auto client = chain::HttpClient::create();
  int step = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(step++);
    // Set before the call, since the step's counts depend on the state in force while it is
    // answered.
    network.setRecording(s.recording);
    EXPECT_EQ(network.isRecording(), s.recording);
    const chain::HttpResponse response =
        client->post(network.url("/rpc"),
                     R"({"jsonrpc":"2.0","id":1,"method":"ping","params":[]})",
                     {{"Content-Type", "application/json"}});
    ASSERT_EQ(response.status, 200);
    // Checked in each step, so switching recording off cannot also switch off the answers.
    EXPECT_EQ(nlohmann::json::parse(response.body).value("result", ""), "pong");
    EXPECT_EQ(network.requests().size(), s.requests);
    EXPECT_EQ(endpoint.calls("ping").size(), s.calls);
  }
}

// The program: one command, one port, files for the wallet, stops on SIGTERM.
TEST(TestNetworkProgram, ServesTheGatewayWritesTheFilesAndStopsOnTerm) {
  zw::testing::TempDir dir;
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The child sends its output into the pipe and becomes the program. If exec fails, _exit leaves
  // at once without running the test process's exit handlers.
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::execl(ZW_TESTNET_PROGRAM, ZW_TESTNET_PROGRAM, "--nodes", "2", "--no-ethereum", "--dir",
            dir.path().c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  // The parent has closed its own write end, so a program that dies early gives end of file here
  // instead of blocking the read for good.
  FILE* stream = ::fdopen(out[0], "r");
  char line[512] = {};
  const bool gotLine = std::fgets(line, sizeof line, stream) != nullptr;
  const std::string first = line;
  const std::string prefix = "local test network on http://127.0.0.1:";
  std::string rest;
  // Reads on to the line that mentions Ctrl-C, so the program has finished its announcement before
  // its port and files are checked.
  while (gotLine && std::fgets(line, sizeof line, stream) != nullptr) {
    rest += line;
    if (rest.find("Ctrl-C") != std::string::npos) break;
  }

  ASSERT_TRUE(gotLine && first.rfind(prefix, 0) == 0) << first;
  // The port is known only from the printed line; stoi stops at the first character that is no
  // digit.
  const int port = std::stoi(first.substr(prefix.size()));
  httplib::Client client("127.0.0.1", port);
  const auto reply = client.Get("/v1/rpc/nodes");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  // Two entries, as asked for with --nodes 2, show that the option reached the network.
  EXPECT_EQ(nlohmann::json::parse(reply->body).size(), 2u);
  const auto origins =
      nlohmann::json::parse(zw::testing::TempDir::read(dir / "xdg/zorwallet/origins.json"));
  EXPECT_EQ(origins["gateway"], "http://127.0.0.1:" + std::to_string(port));
  EXPECT_TRUE(std::filesystem::exists(dir / "xdg/zorwallet/testnet_info.json"));
  EXPECT_TRUE(std::filesystem::exists(dir / "xdg/zorwallet/mainnet_info.json"));

  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // WIFEXITED is false for a process killed by the signal, so this passes only if the program
  // handles SIGTERM and ends with status 0.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // Closed only after the child has ended, so its last output cannot hit a pipe without a reader.
  std::fclose(stream);
}

}  // namespace
}  // namespace zw::testnet
