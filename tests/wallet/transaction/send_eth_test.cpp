/*
 * Sends Ether and tokens through the wallet's code and checks what reaches the chain, what the
 * wallet stores and which error stops a bad send. The first half runs against real ganache nodes,
 * one per chain id, whose state lasts from test to test, so those tests compare balances and
 * counts before and after. The second half uses a scripted node whose answers each test sets. Both
 * fixtures install their own service in the shared Web3Provider during SetUp, which must happen
 * before the wallet code is called.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "chain_client/crypto/ec_key_pair.h"
#include "chain_client/crypto/hash.h"
#include "chain_client/eth/abi/erc_function.h"
#include "chain_client/eth/abi/erc_function_coder.h"
#include "chain_client/eth/abi/uint.h"
#include "chain_client/http/http_client.h"
#include "chain_client/protocol/web3_provider.h"
#include "common/app_config.h"
#include "common/hex_prefix.h"
#include "database/db_config.h"
#include "testnet/eth_node_proxy.h"
#include "testnet/ganache_node.h"
#include "testnet/hostile_input.h"
#include "testnet/json_rpc_endpoint.h"
#include "testnet/static_web3_service_source.h"
#include "testnet/test_network.h"
#include "wallet/transaction/fee_options.h"
#include "wallet/transaction/raw_transaction_util.h"
#include "wallet/transaction/value_converter.h"
#include "wallet_test_support.h"

namespace zw::wallet {
namespace {

using testing::kPassword;

using chain::BigInt;
using chain::Bytes;

const BigInt kGasPrice = ValueConverter::doubleToBigInt(0.00000002);  // 20 gwei

std::string tokenBytecode() {
  std::ifstream in(std::string(ZW_SOURCE_DIR) + "/tests/wallet/contracts/SixDecimalToken.bin");
  std::string hex;
  in >> hex;
  // A file that cannot be opened also leaves the text empty, so this covers both a missing and an
  // empty file.
  if (hex.empty()) throw std::runtime_error("token bytecode missing");
  return hex;
}

// Pads a number to 64 hex digits, the 32-byte word in which the ABI passes an integer: 1000000 is
// f4240, so 59 zeros go in front. The value must fit in 256 bits, as 64 minus a longer size would
// wrap round to a huge count.
std::string word(const BigInt& value) {
  const std::string digits = chain::BigIntExtension::toHexString(value);
  return std::string(64 - digits.size(), '0') + digits;
}

data::CoinServiceInfo ether() {
  data::CoinServiceInfo coin;
  coin.currencyId = "010000000002";
  coin.contract = "null";
  return coin;
}

data::CoinServiceInfo erc20(const std::string& contract) {
  data::CoinServiceInfo coin;
  coin.currencyId = "010000000077";
  // The coin holds its contract without 0x, so callers may pass the address in either form.
  coin.contract = std::string(zw::stripHexPrefix(contract));
  return coin;
}

// One ganache per chain id for the whole program: starting one takes seconds.
testnet::GanacheNode& ganache(int64_t chainId) {
  // The nodes live until the program exits, so fixtures may keep plain pointers to them. If
  // starting one throws, its entry stays empty and the next call tries again.
  static std::map<int64_t, std::unique_ptr<testnet::GanacheNode>> nodes;
  auto& node = nodes[chainId];
  if (!node) node = std::make_unique<testnet::GanacheNode>(chainId);
  return *node;
}

// Fixture for sends on a real chain, with the wallet's network and the node's chain id set
// together by the template arguments. The sender is the node's first account, and it is shared by
// the tests on that chain, so its balance and nonce do not start from zero each time.
template <Network N, int64_t ChainId>
class EthSendTest : public testing::WalletTest {
 protected:
  EthSendTest() : testing::WalletTest(N) {}

  void SetUp() override {
    testing::WalletTest::SetUp();
    node_ = &ganache(ChainId);
    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no transfer is tried on the
    // wrong chain.
    ASSERT_EQ(node_->chainId(), ChainId);
    service_ = std::make_shared<chain::eth::Web3Service>(node_->url());
    chain::Web3Provider::install(std::make_shared<testnet::StaticWeb3ServiceSource>(
        std::vector<std::shared_ptr<chain::Web3Service>>{}, service_));
    privateKey_ = chain::hex::decode(zw::stripHexPrefix(node_->accounts().at(0).privateKey));
    keystore_ = testing::makeKeystore(privateKey_, kPassword);
    // The keystore must give the same address as the node's account, or the sends would come from
    // an account without funds.
    ASSERT_EQ(keystore_.getEthereum(), node_->accounts().at(0).address);
  }

  // A call outside the code under test, for setting up and reading the chain.
  nlohmann::json rawCall(const std::string& method, nlohmann::json params) {
    const nlohmann::json request = {
        {"jsonrpc", "2.0"}, {"id", 1}, {"method", method}, {"params", std::move(params)}};
    const auto response = chain::HttpClient::create()->post(node_->url(), request.dump(),
                                                            {{"Content-Type", "application/json"}});
    const auto reply = nlohmann::json::parse(response.body);
    // JSON-RPC reports errors inside an ordinary reply, so they are turned into exceptions here
    // instead of being read as a missing result.
    if (reply.contains("error")) throw std::runtime_error(method + ": " + reply["error"].dump());
    return reply["result"];
  }

  // Deploys the 6-decimal token with the whole supply on the keystore's account.
  std::string deployToken(const BigInt& supply) {
    // The node signs this itself for its own account. The constructor's argument, the supply, is
    // appended to the bytecode as one word, and the gas is 3000000. The receipt is asked for at
    // once, which relies on ganache mining each transaction as it arrives. A deployment also uses
    // up one nonce of the sender, so a test must read nonce() after it.
    const auto hash =
        rawCall("eth_sendTransaction", {{{"from", keystore_.getEthereum()},
                                         {"data", "0x" + tokenBytecode() + word(supply)},
                                         {"gas", "0x2dc6c0"}}});
    return rawCall("eth_getTransactionReceipt", {hash})
        .at("contractAddress")
        .template get<std::string>();
  }

  // Reads the balance with eth_call, which changes nothing on the chain and uses no nonce. An
  // empty result throws at at(0), and a value of another type throws in the reference cast.
  BigInt tokenBalance(const std::string& contract, const std::string& owner) {
    const auto function = chain::eth::ErcFunction::balanceOf(owner);
    const auto reply =
        service_->eth().call(owner, contract, chain::eth::ErcFunctionCoder::encode(function));
    const auto values = chain::eth::ErcFunctionCoder::decode(
        function, chain::hex::decode(zw::stripHexPrefix(reply.getData())));
    return dynamic_cast<const chain::eth::Uint&>(*values.at(0)).toBigInt();
  }

  BigInt etherBalance(const std::string& owner) {
    return service_->eth().getBalance(owner).getBalance();
  }
  BigInt nonce() { return service_->eth().getTransactionCount(keystore_.getEthereum()).getCount(); }

  // What the send sheet does after the user typed the amount.
  std::string send(const data::CoinServiceInfo& coin, const std::string& typed,
                   const std::string& recipient) {
    // The order matters: the coin's decimals scale the typed text, the scaled amount goes into the
    // gas calculation, and that calculation makes the request to be signed. With six decimals
    // "1.5" becomes 1500000. An error in the first steps therefore leaves nothing signed. The
    // context is built anew for each send, so a change of network takes effect on the next one.
    const WalletContext context = WalletContext::fromConfiguration();
    const BigInt amount = ValueConverter::decimalStringToBigInt(
        typed, RawTransactionUtil::amountDecimals(context, coin), "en_US");
    const CalcResult calc =
        RawTransactionUtil::calcEthGas(context, coin, keystore_, recipient, amount);
    return RawTransactionUtil::sendTransaction(
        context, SendRequest::fromCalculation(coin, calc, recipient, kGasPrice), keystore_,
        kPassword);
  }

  // Owned by ganache(), not by the fixture.
  testnet::GanacheNode* node_ = nullptr;
  std::shared_ptr<chain::eth::Web3Service> service_;
  Bytes privateKey_;
  keystore::Keystore keystore_;
};

using EthSendMainNetTest = EthSendTest<Network::MAIN_NET, 1>;
using EthSendTestNetTest = EthSendTest<Network::TEST_NET, 3>;

TEST_F(EthSendMainNetTest, EtherTransferMovesExactlyTheTypedAmount) {
  const std::string recipient = node_->accounts().at(1).address;
  const BigInt before = etherBalance(recipient);
  const BigInt nonceBefore = nonce();

  const CalcResult calc =
      RawTransactionUtil::calcEthGas(WalletContext::fromConfiguration(), ether(), keystore_,
                                     recipient, BigInt("1500000000000000000"));
  EXPECT_EQ(calc, CalcResult(0, 29000, BigInt("1500000000000000000"), std::nullopt));
  const std::string hash = send(ether(), "1.5", recipient);

  // "0x" and the 64 hex digits of a 32-byte hash.
  EXPECT_EQ(hash.size(), 66u);
  EXPECT_EQ(etherBalance(recipient) - before, BigInt("1500000000000000000"));
  EXPECT_EQ(nonce(), nonceBefore + 1);
  const auto receipt = rawCall("eth_getTransactionReceipt", {hash});
  EXPECT_EQ(receipt.at("status"), "0x1");
  // A send also records the recipient in the wallet's database, under the chain's coin id and the
  // address without its 0x.
  const auto entry = db::personalizeDb()
                         ->findAddress("010000000002", std::string(zw::stripHexPrefix(recipient)))
                         .getSingleOrNull();
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->useCount, 1);
  EXPECT_NE(entry->body.find(hash), std::string::npos);
}

TEST_F(EthSendMainNetTest, TokenOfSixDecimalsMovesTypedAmountInItsOwnUnits) {
  // 1000 tokens of 1000000 units each.
  const std::string token = deployToken(BigInt(1000) * 1000000);
  const std::string recipient = node_->accounts().at(2).address;
  EXPECT_EQ(RawTransactionUtil::amountDecimals(WalletContext::fromConfiguration(), erc20(token)),
            6u);
  const BigInt senderBefore = tokenBalance(token, keystore_.getEthereum());
  const BigInt recipientBefore = tokenBalance(token, recipient);

  send(erc20(token), "1.5", recipient);

  // 1.5 tokens are 1500000 units. Scaled with Ether's 18 decimals the amount would be far above
  // the whole supply.
  EXPECT_EQ(tokenBalance(token, recipient) - recipientBefore, 1500000);
  EXPECT_EQ(senderBefore - tokenBalance(token, keystore_.getEthereum()), 1500000);
  // Token and Ether sends to one address share the chain's entry.
  const auto entry = db::personalizeDb()
                         ->findAddress("010000000002", std::string(zw::stripHexPrefix(recipient)))
                         .getSingleOrNull();
  ASSERT_TRUE(entry);
}

TEST_F(EthSendMainNetTest, RefusedEstimateAndUnreadableDecimalsStopBeforeSigning) {
  const std::string token = deployToken(1000000);  // 1 token
  const std::string recipient = node_->accounts().at(2).address;
  // Read after the deployment, which itself raises the sender's count.
  const BigInt nonceBefore = nonce();
  // More than the balance: the contract reverts, so the node cannot estimate.
  EXPECT_THROW(send(erc20(token), "2", recipient), GasEstimateError);
  // An address without code has no decimals() to read.
  EXPECT_THROW(send(erc20(node_->accounts().at(3).address), "1", recipient), TokenDecimalsError);
  // An unchanged count shows that neither failed send reached the chain.
  EXPECT_EQ(nonce(), nonceBefore);
}

// The node took the transfer, but the answer that came back was lost or
// unusable: the send says its outcome is unknown, with the wallet's own hash
// of the transfer, and that is the hash the chain knows it by.
TEST_F(EthSendMainNetTest, ABroadcastWhoseAnswerIsLostHasAnUnknownOutcomeAndTheChainsHash) {
  // The shorter timeout lets the case without an answer end after about three seconds. These
  // options are shared by the whole program, so the old ones are put back at the end.
  const chain::HttpClientOptions before = chain::defaultHttpClientOptions();
  chain::HttpClientOptions quick = before;
  quick.totalTimeout = std::chrono::milliseconds(3000);
  chain::setDefaultHttpClientOptions(quick);
  testnet::TestNetwork network;
  // Only the wallet's own traffic goes through the proxy. The fixture's service_ and rawCall still
  // reach the node directly, so the checks are not touched by the faults.
  auto& proxy = network.mount<testnet::EthNodeProxy>(node_->url());
  chain::Web3Provider::install(std::make_shared<testnet::StaticWeb3ServiceSource>(
      std::vector<std::shared_ptr<chain::Web3Service>>{},
      std::make_shared<chain::eth::Web3Service>(proxy.url())));
  const std::string recipient = node_->accounts().at(1).address;
  const struct {
    const char* what;
    testnet::Fault fault;
  } cases[] = {
      {"a gateway's error page", testnet::Fault::httpStatus(502)},
      {"a reply that does not read", testnet::Fault::rawBody("<html>")},
      {"a reply naming neither a result nor an error",
       testnet::Fault::rawBody(R"({"jsonrpc":"2.0","id":1})")},
      {"a null result", testnet::Fault::rawBody(R"({"jsonrpc":"2.0","id":1,"result":null})")},
      {"no answer in time", testnet::Fault::stall()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const BigInt received = etherBalance(recipient);
    const BigInt nonceBefore = nonce();
    // For one call only, the proxy first passes the transfer on and then gives the fault in place
    // of the node's reply, so the chain has the transfer while the wallet cannot tell.
    proxy.override("eth_sendRawTransaction",
                   testnet::RpcOverride{[&proxy, fault = c.fault](const nlohmann::json& request) {
                     proxy.forward(request);
                     return fault;
                   }},
                   1);
    try {
      send(ether(), "0.25", recipient);
      ADD_FAILURE() << "reported as sent";
    } catch (const SendOutcomeUnknown& unknown) {
      // Finding a successful receipt under this hash proves that it is the one the chain uses.
      EXPECT_EQ(rawCall("eth_getTransactionReceipt", {unknown.hash()}).at("status"), "0x1");
    }
    EXPECT_EQ(etherBalance(recipient) - received, BigInt("250000000000000000"));
    // One step up means the wallet did not send a second transfer after the fault.
    EXPECT_EQ(nonce(), nonceBefore + 1) << "sent once";
  }
  network.releaseStalls();
  chain::setDefaultHttpClientOptions(before);
}

TEST_F(EthSendTestNetTest, TestNetSignsWithChainIdThree) {
  const std::string recipient = node_->accounts().at(1).address;
  const BigInt before = etherBalance(recipient);
  send(ether(), "0.5", recipient);
  EXPECT_EQ(etherBalance(recipient) - before, BigInt("500000000000000000"));

  // Signed for the main network, the same transfer is refused by this chain.
  config::setNetwork(Network::MAIN_NET);
  // The new context signs for chain id 1, while the installed service still points at the node of
  // chain 3.
  EXPECT_THROW(send(ether(), "0.5", recipient), TransactionRejected);
  EXPECT_EQ(etherBalance(recipient) - before, BigInt("500000000000000000"));
}

}  // namespace
}  // namespace zw::wallet

namespace zw::wallet {
namespace {

// An Ethereum node that answers what a test sets, recording what it gets.
class ScriptedEthNode : public testnet::JsonRpcEndpoint {
 public:
  // The count, the gas estimate and the gas price share one quantity, so a test that sets it
  // changes all three. Sending always answers with the same well-formed hash, which says nothing
  // about the transaction received.
  explicit ScriptedEthNode(testnet::TestNetwork& network) : JsonRpcEndpoint(network, "/eth") {
    method("eth_getTransactionCount", [this](const nlohmann::json&) { return answer(); });
    method("eth_estimateGas", [this](const nlohmann::json&) { return answer(); });
    method("eth_gasPrice", [this](const nlohmann::json&) { return answer(); });
    method("eth_sendRawTransaction",
           [](const nlohmann::json&) { return nlohmann::json("0x" + std::string(64, 'a')); });
  }
  // What the count and the gas estimate answer from now on.
  void setQuantity(std::string quantity) {
    const std::lock_guard lock(mutex_);
    quantity_ = std::move(quantity);
  }

 private:
  nlohmann::json answer() const {
    const std::lock_guard lock(mutex_);
    return quantity_;
  }
  // Guards quantity_, which the test writes while requests are answered on another thread.
  mutable std::mutex mutex_;
  std::string quantity_ = "0x0";
};

// Fixture for what the wallet does with the node's numbers. Each test gets its own network and
// scripted node, so recorded calls start empty.
class EthSendQuantityTest : public testing::WalletTest {
 protected:
  void SetUp() override {
    testing::WalletTest::SetUp();
    node_ = &network_.mount<ScriptedEthNode>();
    chain::Web3Provider::install(std::make_shared<testnet::StaticWeb3ServiceSource>(
        std::vector<std::shared_ptr<chain::Web3Service>>{},
        std::make_shared<chain::eth::Web3Service>(node_->url())));
  }

  // Gas limit and price are given here, so the node's quantity comes in only as the transaction
  // count.
  std::string sendEther(const BigInt& gasLimit) {
    SendRequest request;
    request.coin = ether();
    request.gasLimit = gasLimit;
    request.gasPrice = kGasPrice;
    request.recipient = kRecipient;
    request.destination = kRecipient;
    request.value = BigInt(1);
    return RawTransactionUtil::sendEthTransaction(WalletContext::fromConfiguration(), request,
                                                  keyPair_, keystore_);
  }
  // The coin needs a contract, since Ether gets a fixed gas limit and would never ask for an
  // estimate.
  CalcResult tokenGas() {
    return RawTransactionUtil::calcEthGas(WalletContext::fromConfiguration(),
                                          erc20("0x00000000000000000000000000000000000000c0"),
                                          keystore_, kRecipient, BigInt(1));
  }

  static constexpr const char* kRecipient = "0x00000000000000000000000000000000000000b0";
  testnet::TestNetwork network_;
  ScriptedEthNode* node_ = nullptr;
  chain::ECKeyPair keyPair_{testing::testPrivateKey(1)};
  keystore::Keystore keystore_ = testing::makeKeystore(testing::testPrivateKey(1), kPassword);
};

TEST_F(EthSendQuantityTest, AMalformedCountOrGasEstimateFailsBeforeSigning) {
  const auto quantities = testnet::hostileQuantities();
  for (const auto& c : quantities) {
    SCOPED_TRACE(c.text.substr(0, 80) + " (" + std::to_string(c.text.size()) + " chars)");
    node_->setQuantity(c.text);
    // A quantity with a strict value is well formed and must be taken as that number; without one
    // it must be refused in both paths.
    if (c.strict) {
      EXPECT_EQ(sendEther(29000).size(), 66u);
      // Zero is a valid count, for an account that has sent nothing, but not a usable gas
      // estimate.
      if (*c.strict > 0) {
        EXPECT_EQ(tokenGas().gasLimit, *c.strict);
      } else {
        EXPECT_THROW(tokenGas(), GasEstimateError) << "no gas is no estimate";
      }
    } else {
      EXPECT_THROW(sendEther(29000), chain::QuantityError);
      EXPECT_THROW(tokenGas(), chain::QuantityError);
    }
  }
  // Only sends with a readable count may reach the node, and tokenGas() sends nothing, so the
  // recorded broadcasts must equal the well-formed quantities.
  const auto strictCount = std::count_if(quantities.begin(), quantities.end(),
                                         [](const auto& c) { return c.strict.has_value(); });
  EXPECT_EQ(node_->calls("eth_sendRawTransaction").size(), static_cast<size_t>(strictCount));
}

// Without a contract a coin is sent as Ether; a token the coin list gives no
// contract would be signed as Ether while the person confirmed the token.
TEST_F(EthSendQuantityTest, ATokenWithoutAContractIsNotSentAsEther) {
  const WalletContext context = WalletContext::fromConfiguration();
  // 0x5208 is 21000. The Ether result below must still carry the wallet's own constant, which
  // shows that the node's figure is not used.
  node_->setQuantity("0x5208");
  EXPECT_EQ(RawTransactionUtil::calcEthGas(context, ether(), keystore_, kRecipient, BigInt(7)),
            CalcResult(0, RawTransactionUtil::kEthCoinGasLimit, BigInt(7), std::nullopt));
  for (const char* contract : {"null", ""}) {
    SCOPED_TRACE(contract);
    try {
      RawTransactionUtil::calcEthGas(context, erc20(contract), keystore_, kRecipient, BigInt(7));
      ADD_FAILURE() << "priced as a transfer";
    } catch (const WalletError& error) {
      EXPECT_EQ(error.kind(), WalletError::Kind::UnsupportedOperation);
    }
  }
}

// With no oracle, the node's own gas price is the one fee option; a price of
// nothing is no price, or the transfer would be signed to be refused or left
// unmined ahead of every later send.
TEST_F(EthSendQuantityTest, TheNodesPriceOfNothingOffersNoFee) {
  // Answers with status 500 whatever URL it is given, which forces the fallback to the node's
  // price.
  const GasStationFetch noOracle = [](const std::string&) {
    chain::HttpResponse busy;
    busy.status = 500;
    return busy;
  };
  const WalletContext context = WalletContext::fromConfiguration();
  for (const char* nothing : {"0x0", "0x00"}) {
    node_->setQuantity(nothing);
    EXPECT_THROW(takeRecommendFee(context, ether(), keystore_, "http://127.0.0.1:9/", noOracle),
                 GasEstimateError)
        << nothing;
  }
  node_->setQuantity("0x3b9aca00");  // one gwei
  const FeeOptions fees =
      takeRecommendFee(context, ether(), keystore_, "http://127.0.0.1:9/", noOracle);
  ASSERT_EQ(fees.options.size(), 1u);
  // The option must turn back into the exact wei the node named, 0x3b9aca00 or 1000000000.
  EXPECT_EQ(fees.options[0].gasPriceUnits(), BigInt("1000000000"));
}

// Whatever the node names as the hash of an accepted send (another
// transaction's, or no hash at all), the send gives and stores the hash of
// what the wallet signed.
TEST_F(EthSendQuantityTest, AnAcceptedSendGivesItsOwnHashWhateverTheNodeNames) {
  for (const auto& c : testnet::transactionHashAnswers()) {
    SCOPED_TRACE(c.text.substr(0, 80));
    node_->override("eth_sendRawTransaction", testnet::RpcOverride::result(c.text), 1);
    const std::string hash = sendEther(29000);
    // Calls pile up over the loop, so the last one belongs to this send.
    const auto given = node_->calls("eth_sendRawTransaction");
    ASSERT_FALSE(given.empty());
    const Bytes raw =
        chain::hex::decode(zw::stripHexPrefix(given.back()["params"][0].get<std::string>()));
    // Ethereum's transaction hash is the Keccak-256 of the raw signed bytes, so the expected value
    // is worked out from what the node received.
    EXPECT_EQ(hash, "0x" + chain::hex::encode(chain::Brevik_Hash::keccak_256(raw)));
    const auto entry = db::personalizeDb()
                           ->findAddress("010000000002", std::string(kRecipient).substr(2))
                           .getSingleOrNull();
    ASSERT_TRUE(entry);
    // Each pass sends to the same address, so the stored entry must hold the newest hash each
    // time.
    EXPECT_EQ(nlohmann::json::parse(entry->body)["hash"], hash);
  }
}

}  // namespace
}  // namespace zw::wallet
