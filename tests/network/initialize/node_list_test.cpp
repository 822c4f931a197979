/*
 * Exercises updateNodeList from the gateway's published list to its three results: the returned
 * records, the rows in the memory database and the clients in the Web3Provider registry. A test
 * gateway publishes the nodes and forwards calls to them, so the clients can be used for real
 * requests. Rejected, late and empty lists are each checked against the rows and the registry,
 * since both are shared by the whole program. Other tests hold a client or a request across a swap
 * of the registry to show that it stays usable.
 */
#include "network/initialize/node_list.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <set>
#include <thread>

#include "chain_client/core/request/rpc_status_error.h"
#include "chain_client/http/http_error.h"
#include "chain_client/protocol/web3_provider.h"
#include "common/app_config.h"
#include "database/db_config.h"
#include "network/config/configuration.h"
#include "network/initialize/api_list.h"
#include "network/initialize/web3_provider.h"
#include "network/updater/updater_context.h"
#include "support/services_fixture.h"
#include "testnet/gateway.h"
#include "testnet/test_network.h"
#include "testnet/zor_node.h"

namespace zw::net {
namespace {

using testnet::Fault;
using testnet::Gateway;
using testnet::TestNetwork;
using testnet::ZorNode;

// The ids are distinct so that a record, row or client can be traced to its node. In the
// three-node fixture, kIds[i] belongs to node number i + 1.
const std::string kIds[] = {"0x00000000000000000000000000000000000e0de1",
                            "0x00000000000000000000000000000000000e0de2",
                            "0x00000000000000000000000000000000000e0de3"};

// Keeps the order of the list, so a comparison with the expected addresses also checks the order
// of the clients.
std::vector<std::string> uris(const std::vector<std::shared_ptr<chain::Web3Service>>& list) {
  std::vector<std::string> out;
  for (const auto& s : list) out.push_back(s->nodeUri());
  return out;
}

std::vector<db::Node> storedRows() { return db::memoryDb()->allNodes().get(); }

// The gateway and node pointers are borrowed: the objects are mounted on network_, which must
// outlive their use.
class NodeListTest : public zw::testing::ServicesFixture {
 protected:
  void SetUp() override {
    gateway_ = &network_.mount<Gateway>();
    for (int i = 0; i < 3; ++i) nodes_.push_back(&gateway_->addZorNode(i + 1, kIds[i]));
    configure({{"gateway", network_.origin()}});
  }
  TestNetwork network_;
  Gateway* gateway_ = nullptr;
  std::vector<ZorNode*> nodes_;
};

// A refresh made for one network and still going when the person switched
// to the other is never handed the other network's nodes: their balances
// would be stored in this network's database as its own.
TEST_F(NodeListTest, WorkForOneNetworkIsNeverGivenAnothersNodes) {
  const Network here = config::network();
  // Picks a network that differs from the selected one, whichever that is, so the test does not
  // depend on the default.
  const Network other = here == Network::MAIN_NET ? Network::TEST_NET : Network::MAIN_NET;
  const std::vector<data::NodeInfo> nodes = updateNodeList();
  // The context is tied to the network selected at this moment. The two calls below show that it
  // works before the registry changes hands, so the later throws can only come from the change.
  const UpdaterContext run = UpdaterContext::fromConfiguration();
  EXPECT_NO_THROW(run.web3->anyZorWeb3Service());
  EXPECT_NO_THROW(run.web3->ethWeb3Service());

  // Only the registry moves to the other network; the configuration still selects the first. The
  // registry serves one network at a time, so from here it must refuse requests made for the
  // earlier one, for both node and Ethereum clients.
  Web3Provider::initialize(nodes, "http://127.0.0.1:9/eth", other);
  EXPECT_THROW(run.web3->anyZorWeb3Service(), std::runtime_error);
  EXPECT_THROW(run.web3->ethWeb3Service(), std::runtime_error);
  EXPECT_NO_THROW(Web3Provider::anyZorWeb3Service(other));
  EXPECT_THROW(Web3Provider::ethWeb3Service(here), std::runtime_error);
}

// A gateway for each network, each with its own Ethereum node.
class NodeListSwitchTest : public zw::testing::ServicesFixture {
 protected:
  // Both nodes have number 1 and differ only in their id, so the id is what tells which network's
  // list was taken.
  void SetUp() override {
    main_.mount<Gateway>().addZorNode(1, kIds[0]);
    test_.mount<Gateway>().addZorNode(1, kIds[2]);
    configure(
        {{"gateway", {{"Network.MAIN_NET", main_.origin()}, {"Network.TEST_NET", test_.origin()}}}},
        "Network.MAIN_NET", "http://127.0.0.1:9/eth-main");
    // The test network takes its Ethereum address from this file, while the main network's is
    // passed to configure above. The different endings make a mix-up visible.
    dir_.write("assets/resources/raws/testnet_info.json",
               nlohmann::json{{"zorvane", {{"api", "http://127.0.0.1:9/app"}}},
                              {"ethereum", {{"infuraJsonRpc", "http://127.0.0.1:9/eth-test"}}}}
                   .dump());
  }
  TestNetwork main_;
  TestNetwork test_;
};

// The main network's node list, asked for by a refresh and answered only
// after the person switched to the test network, used to become the test
// network's registry and node rows, its proxies on the test gateway but
// labelled main: every test-network refresh then failed, and the main
// refresh still running stored the test nodes' balances as the main ones.
TEST_F(NodeListSwitchTest, AListThatArrivesAfterASwitchChangesNothingOfTheNewNetwork) {
  // Holds the main gateway's answer back long enough for the whole switch below to happen first.
  main_.setReplyDelay(std::chrono::milliseconds(1500));
  std::exception_ptr lateFailure;
  std::thread mainRefresh([&] {
    try {
      updateNodeList();
    } catch (...) {
      // An exception that leaves a thread's function ends the program, so it is carried out to the
      // test in lateFailure.
      lateFailure = std::current_exception();
    }
  });
  // Waits up to 500 times 10 ms, about five seconds, until the main gateway has been asked.
  // Switching earlier could send this refresh to the test gateway, and nothing would arrive late.
  for (int i = 0; i < 500 && main_.requestsTo("/v1/rpc/nodes").empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(main_.requestsTo("/v1/rpc/nodes").empty()) << "the main list was never asked for";
  // The stored preference comes first because initConfig takes the network from it. The server
  // list is then loaded for that network, and only after that are its nodes fetched.
  config::getSharedPreferences()->setString(std::string(config::kPrefNetwork), "Network.TEST_NET");
  config::initConfig();
  loadApiList();
  updateNodeList();
  // After the join the late list has been dealt with and lateFailure can be read without a race.
  mainRefresh.join();

  EXPECT_TRUE(lateFailure) << "the late list was taken";
  ASSERT_NO_THROW(Web3Provider::anyZorWeb3Service(Network::TEST_NET));
  // The id of the test node shows that the late main list did not replace the registry; the single
  // row below shows the same for the database.
  EXPECT_EQ(Web3Provider::anyZorWeb3Service(Network::TEST_NET)->nodeZorId(), kIds[2]);
  EXPECT_EQ(Web3Provider::ethWeb3Service(Network::TEST_NET)->nodeUri(),
            "http://127.0.0.1:9/eth-test");
  const std::vector<db::Node> rows = storedRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].zorId, kIds[2]);
}

TEST_F(NodeListTest, ThreeNodesGiveThreeRecordsRowsAndClientsOnTheGatewayProxies) {
  EXPECT_EQ(nodesApiUrl(), network_.origin() + "/v1/rpc/nodes");
  ScopedLogCapture log(LogChannel::Main);
  const std::vector<data::NodeInfo> nodes = updateNodeList();

  ASSERT_EQ(nodes.size(), 3u);
  const std::vector<std::string> proxies = {gateway_->proxyUrl(1), gateway_->proxyUrl(2),
                                            gateway_->proxyUrl(3)};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(nodes[i].number(), static_cast<int64_t>(i + 1));
    EXPECT_EQ(nodes[i].zorId(), kIds[i]);
    EXPECT_EQ(nodes[i].proxyUrl(), proxies[i]);
    EXPECT_EQ(nodes[i].proxyWs(),
              "ws://" + network_.hostPort() + "/v1/rpc/node/" + std::to_string(i + 1) + "/ws");
  }
  // The clients follow the published order and use the gateway's proxy addresses, not the nodes'
  // own.
  EXPECT_EQ(uris(Web3Provider::zorWeb3List()), proxies);
  EXPECT_EQ(Web3Provider::zorWeb3List()[1]->nodeZorId(), kIds[1]);
  EXPECT_EQ(Web3Provider::ethWeb3Service()->nodeUri(), "http://127.0.0.1:9/eth");

  const std::vector<db::Node> rows = storedRows();
  ASSERT_EQ(rows.size(), 3u);
  // The ordered type is needed to check the key order, because a plain nlohmann::json would sort
  // the keys by name.
  const nlohmann::ordered_json body = nlohmann::ordered_json::parse(*rows[0].body);
  std::vector<std::string> keys;
  for (const auto& [key, value] : body.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"number", "zorId", "ip", "ws", "proxyUrl", "proxyWs"}));
  // The stored ip is the node's own address as published, whereas proxyUrl leads through the
  // gateway.
  EXPECT_EQ(body["ip"], network_.url("/nodes/1"));
  EXPECT_EQ(body["proxyUrl"], proxies[0]);

  EXPECT_TRUE(log.contains("nodesApiUrl : " + nodesApiUrl()));
  EXPECT_TRUE(log.contains("nodeInfo : " + gateway_->publishedList()[1].dump())) << log.text();
  EXPECT_EQ(network_.requestsTo("/v1/rpc/nodes").at(0).header("Content-Type"), "application/json");
}

TEST_F(NodeListTest, ARandomClientReachesItsNodeThroughTheGateway) {
  updateNodeList();
  std::set<std::string> picked;
  for (int i = 0; i < 200; ++i) picked.insert(Web3Provider::anyZorWeb3Service()->nodeUri());
  EXPECT_EQ(picked.size(), 3u);  // each node has (2/3)^200 odds of being missed

  // This is the chain client's own provider, not the one used above. It must draw on the same
  // nodes that updateNodeList registered.
  const auto client = chain::Web3Provider::anyZorWeb3Service();
  EXPECT_EQ(client->zor().getBalance(ZorNode::kAccount).getBalance(),
            chain::BigInt("1000000000000000000"));
  size_t calls = 0;
  // The client is picked at random, so the calls are added up over all nodes; exactly one node
  // must have received the request.
  for (const ZorNode* node : nodes_) calls += node->calls("zor_getBalance").size();
  EXPECT_EQ(calls, 1u);
  // The chain clients name the application too.
  size_t named = 0;
  for (int n = 1; n <= 3; ++n) {
    for (const auto& r : network_.requestsTo("/v1/rpc/node/" + std::to_string(n))) {
      EXPECT_EQ(r.header("User-Agent"), getUserAgent());
      ++named;
    }
  }
  // Proves that the header check in the loop ran, since it would pass unnoticed with no recorded
  // request.
  EXPECT_EQ(named, 1u);
}

TEST_F(NodeListTest, MissingFieldsAndSecureSocketAddressesAreMappedAsStored) {
  gateway_->setPublishedList(nlohmann::json::array({
      {{"number", 4}, {"httpUrl", "http://10.0.0.4:8545"}, {"wsUrl", "https://10.0.0.4:8546/ws"}},
      {{"number", 5}, {"zorId", kIds[0]}, {"wsUrl", "http://10.0.0.5:8546"}},
      nlohmann::json::object(),
  }));
  const std::vector<data::NodeInfo> nodes = updateNodeList();
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(nodes[0].zorId(), "0x");
  EXPECT_EQ(nodes[0].ws(), "wss://10.0.0.4:8546/ws");
  EXPECT_EQ(nodes[1].ws(), "ws://10.0.0.5:8546");
  EXPECT_EQ(nodes[1].ip(), "http://");
  EXPECT_EQ(nodes[2].number(), 0);
  EXPECT_EQ(nodes[2].ws(), "ws://");

  std::map<std::string, nlohmann::json> byId;
  for (const db::Node& row : storedRows()) byId[*row.zorId] = nlohmann::json::parse(*row.body);
  // The third entry has no id either: it replaces the first one's row.
  ASSERT_EQ(byId.size(), 2u);
  // Number 0 instead of 4 shows that the later entry with the same id won.
  EXPECT_EQ(byId["0x"]["number"], 0);
  EXPECT_EQ(byId[kIds[0]]["ws"], "ws://10.0.0.5:8546");
  // The registry is not keyed by id, so it keeps three clients where the table has two rows.
  EXPECT_EQ(Web3Provider::zorWeb3List().size(), 3u);
}

TEST_F(NodeListTest, ARejectedReplyLeavesTheStoredListAndTheRegistryAsTheyWere) {
  updateNodeList();
  // These are shared pointers, so the comparisons below check identity. A registry rebuilt with
  // equal contents would fail them.
  const auto before = Web3Provider::zorWeb3List();
  const auto ethBefore = Web3Provider::ethWeb3Service();
  const std::vector<db::Node> rowsBefore = storedRows();

  struct Case {
    const char* name;
    Fault fault;
  };
  const nlohmann::json validList = gateway_->publishedList();
  // The second case has a usable body, so the status alone must be enough to reject it. The list
  // with a 7 in it starts with a valid entry, which must not be stored before the bad one is
  // found.
  const Case cases[] = {
      {"503 with an HTML page", Fault::httpStatus(503)},
      {"503 whose body is a valid list",
       Fault{Fault::Kind::Answer, testnet::Reply::json(validList, 503)}},
      {"200 with HTML", Fault::rawBody("<html><body>maintenance</body></html>", "text/html")},
      {"200 with an object", Fault::rawBody(R"({"nodes": []})")},
      {"200 with a non-object element", Fault::rawBody(R"([{"number": 1, "zorId": "0x01"}, 7])")},
      {"200 with a text number", Fault::rawBody(R"([{"number": "1", "zorId": "0x01"}])")},
      {"200 with a fraction", Fault::rawBody(R"([{"number": 1.5, "zorId": "0x01"}])")},
      {"200 with a truncated array", Fault::rawBody(R"([{"number": 1, "zorId": "0x01"})")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    network_.injectFault(Gateway::kNodesPath, c.fault, 1);
    // The cases fail in different ways, so any exception type will do here; the particular kinds
    // are checked further down.
    EXPECT_ANY_THROW(updateNodeList());
    EXPECT_EQ(storedRows(), rowsBefore);
    EXPECT_EQ(Web3Provider::zorWeb3List(), before);
    EXPECT_EQ(Web3Provider::ethWeb3Service(), ethBefore);
  }
  try {
    network_.injectFault(Gateway::kNodesPath, Fault::httpStatus(503), 1);
    updateNodeList();
  } catch (const NodeListError& e) {
    EXPECT_STREQ(e.what(), "node list: the gateway answered status 503");
    EXPECT_EQ(e.kind(), NodeListError::Kind::Status);
  }
  // A body that does not parse and one that parses to something other than a list are reported as
  // different kinds.
  const std::pair<Fault, NodeListError::Kind> kinds[] = {
      {Fault::rawBody("<html><body>maintenance</body></html>", "text/html"),
       NodeListError::Kind::NotJson},
      {Fault::rawBody(R"({"nodes": []})"), NodeListError::Kind::NotAList},
  };
  for (const auto& [fault, kind] : kinds) {
    network_.injectFault(Gateway::kNodesPath, fault, 1);
    try {
      updateNodeList();
      ADD_FAILURE() << "no failure";
    } catch (const NodeListError& e) {
      EXPECT_EQ(e.kind(), kind) << e.what();
    }
  }
}

TEST_F(NodeListTest, AnUnreachableGatewayChangesNothing) {
  updateNodeList();
  const auto before = Web3Provider::zorWeb3List();
  std::string gone;
  {
    TestNetwork closed;
    gone = closed.origin();
  }
  // Only the gateway's address is replaced. Running the fixture's configure again could disturb
  // the rows and the registry that must be found unchanged.
  config::OriginTable table = config::OriginTable::defaults();
  table.applyOverrides({{"gateway", gone}});
  config::installOrigins(table);
  EXPECT_THROW(updateNodeList(), chain::HttpError);
  EXPECT_EQ(storedRows().size(), 3u);
  EXPECT_EQ(Web3Provider::zorWeb3List(), before);
}

TEST_F(NodeListTest, AnEmptyListLeavesNoNodeClientButTheEthereumOne) {
  updateNodeList();
  gateway_->setPublishedList(nlohmann::json::array());
  // An empty list is a valid answer, unlike the rejected replies: it clears the rows and the node
  // clients instead of keeping the old ones.
  EXPECT_TRUE(updateNodeList().empty());
  EXPECT_TRUE(storedRows().empty());
  try {
    Web3Provider::anyZorWeb3Service();
    ADD_FAILURE() << "a client of an empty list";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "not initialized.");
  }
  EXPECT_THROW(chain::Web3Provider::anyZorWeb3Service(), std::runtime_error);
  // The Ethereum client does not come from the node list, so it must survive an empty one.
  EXPECT_EQ(Web3Provider::ethWeb3Service()->nodeUri(), "http://127.0.0.1:9/eth");
}

TEST_F(NodeListTest, AClientHandedOutEarlierKeepsWorkingAfterTheSwap) {
  updateNodeList();
  const std::shared_ptr<chain::Web3Service> held = Web3Provider::zorWeb3List()[0];
  const std::shared_ptr<chain::HttpClient> heldClient = held->client();
  ASSERT_NE(heldClient, nullptr);
  updateNodeList();
  // The second refresh builds new client objects even though the list is the same, so the held one
  // has really been replaced.
  EXPECT_NE(Web3Provider::zorWeb3List()[0], held);
  EXPECT_FALSE(heldClient->isClosed());
  // An open client is not enough; a call through it must still reach the node and bring back its
  // count of 5.
  EXPECT_EQ(held->zor().getTransactionCount(ZorNode::kAccount).getCount(), 5);
}

TEST_F(NodeListTest, ARequestInFlightDuringTheSwapCompletes) {
  updateNodeList();
  const std::shared_ptr<chain::Web3Service> held = Web3Provider::zorWeb3List()[0];
  // The stall is placed on the node's own path, behind the gateway, so the held client's request
  // is left waiting for an answer.
  network_.injectFault("/nodes/1", Fault::stall(), 1);
  std::exception_ptr outcome;
  std::thread caller([&] {
    try {
      held->zor().getTransactionCount(ZorNode::kAccount);
    } catch (...) {
      outcome = std::current_exception();
    }
  });
  // The swap must not start until the request has reached the stall; otherwise it could happen
  // before there was anything in flight.
  ASSERT_TRUE(network_.waitForStall(std::chrono::seconds(5)));
  updateNodeList();
  EXPECT_NE(Web3Provider::zorWeb3List()[0], held);
  // Released, the stalled request gets its answer (a 503) over the client it
  // started on: a reply status, not a client closed under the request.
  network_.releaseStalls();
  caller.join();
  // The 503 makes the call throw, so an empty outcome would mean that the stall was never hit.
  ASSERT_TRUE(outcome);
  try {
    std::rethrow_exception(outcome);
  } catch (const chain::RpcStatusError& e) {
    EXPECT_STREQ(e.what(), "Failed to load post");
  } catch (const chain::HttpError& e) {
    ADD_FAILURE() << "the request lost its client: " << e.what();
  }
  // The fault covered a single request, so the same client now gets a normal answer.
  EXPECT_EQ(held->zor().getTransactionCount(ZorNode::kAccount).getCount(), 5);
}

TEST_F(NodeListTest, RowsAreRewrittenInOneTransaction) {
  updateNodeList();
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<size_t> seen;
  // The first function runs each job right where it is handed over. The lock and the condition
  // variable are there because the rows may be delivered on another thread than the one waiting
  // below.
  auto subscription = db::memoryDb()->allNodes().watch([](std::function<void()> job) { job(); },
                                                       [&](const std::vector<db::Node>& rows) {
                                                         std::lock_guard lock(mutex);
                                                         seen.push_back(rows.size());
                                                         changed.notify_all();
                                                       },
                                                       [](std::exception_ptr) {});
  {
    std::unique_lock lock(mutex);
    // The first delivery shows that the watch is active. Starting the rewrites before it could
    // hide a gap.
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(5), [&] { return !seen.empty(); }));
  }
  const nlohmann::json three = gateway_->publishedList();
  nlohmann::json two = three;
  // Drops the second of the three nodes, so each rewrite below changes the number of rows.
  two.erase(1);
  // Several rewrites, so a reader has many chances to catch a gap.
  for (int i = 0; i < 10; ++i) {
    // Even rounds publish two nodes and odd rounds three. The last round, i = 9, is odd, so the
    // table ends with three rows, which the wait below relies on.
    gateway_->setPublishedList(i % 2 == 0 ? two : three);
    updateNodeList();
  }
  std::unique_lock lock(mutex);
  ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(5), [&] { return seen.back() == 3; }));
  // No reader ever saw the table emptied between the delete and the inserts.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 0u), 0);
}

TEST_F(NodeListTest, AFailedRowWriteDoesNotHoldBackTheListOrTheRegistry) {
  // With no memory database the row write fails, while fetching the list and building the registry
  // do not need one.
  db::setMemoryDb(nullptr);
  ScopedLogCapture log(LogChannel::Main);
  EXPECT_EQ(updateNodeList().size(), 3u);
  EXPECT_EQ(Web3Provider::zorWeb3List().size(), 3u);
  // The failure is not thrown to the caller, so the log is where it shows.
  EXPECT_TRUE(log.contains("node rows not stored: not initialized.")) << log.text();
}

TEST_F(NodeListTest, StoredNodesAreReadBackWithTheCurrentGateway) {
  updateNodeList();
  // Adds a row with an id and a number but no body, next to the three from the refresh.
  db::memoryDb()->nodes().insertOrUpdate(db::Node("0xbody-less", 9, std::nullopt));
  const std::vector<data::NodeInfo> stored = nodeList();
  ASSERT_EQ(stored.size(), 4u);
  std::map<std::string, data::NodeInfo> byId;
  for (const auto& n : stored) byId.emplace(n.zorId(), n);
  EXPECT_EQ(byId.at(kIds[2]).proxyUrl(), gateway_->proxyUrl(3));
  // The stored map's "ip" is not read back: the record's own default stands.
  EXPECT_EQ(byId.at(kIds[2]).ip(), "http://");
  // The record is built from the body and not from the row's columns, so neither the id
  // 0xbody-less nor the number 9 comes back. An empty body gives the defaults 0x and 0.
  EXPECT_EQ(byId.at("0x").number(), 0);  // "{}" for the row without a body
}

// Has no set-up of its own, because the test must create both gateways before it can configure
// their addresses.
class DevNetNodeListTest : public zw::testing::ServicesFixture {};

TEST_F(DevNetNodeListTest, TheSelectedNetworksGatewayIsAskedAndNamesTheProxies) {
  TestNetwork mainNet;
  TestNetwork devNet;
  mainNet.mount<Gateway>().addZorNode(1, kIds[0]);
  Gateway& devGateway = devNet.mount<Gateway>();
  // Number 7 on the only node shows that the proxy address follows the published number and not
  // the position in the list.
  devGateway.addZorNode(7, kIds[1]);
  configure(
      {{"gateway", {{"Network.MAIN_NET", mainNet.origin()}, {"Network.DEV_NET", devNet.origin()}}}},
      "Network.DEV_NET");
  EXPECT_EQ(config::network(), Network::DEV_NET);
  const std::vector<data::NodeInfo> nodes = updateNodeList();
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0].proxyUrl(), devGateway.proxyUrl(7));
  // The main gateway is configured and would answer, so its empty request list shows that the
  // selection was respected.
  EXPECT_TRUE(mainNet.requests().empty());
  EXPECT_EQ(devNet.requestsTo(Gateway::kNodesPath).size(), 1u);
}

}  // namespace
}  // namespace zw::net
