#include <gtest/gtest.h>

#include <thread>

#include "chain_client/crypto/ec_key_pair.h"
#include "chain_client/crypto/hash.h"
#include "chain_client/http/uri.h"
#include "chain_client/protocol/web3_provider.h"
#include "chain_client/ztk/ztk_calls.h"
#include "chain_client/ztk/ztk_gas.h"
#include "chain_client/ztk/ztk_standard_struct.h"
#include "common/app_config.h"
#include "common/hex_prefix.h"
#include "common/log.h"
#include "common/loopback_http.h"
#include "database/db_config.h"
#include "keystore/keystore_error.h"
#include "testnet/hostile_input.h"
#include "testnet/static_web3_service_source.h"
#include "testnet/test_network.h"
#include "testnet/zor_node.h"
#include "wallet/transaction/raw_transaction_util.h"
#include "wallet/transaction/value_converter.h"
#include "wallet_test_support.h"

namespace zw::wallet {
namespace {

using testing::kPassword;
using testing::kRegistryNodeId;

using chain::BigInt;
using chain::Bytes;
using testnet::RpcOverride;
using testnet::ZorNode;

constexpr const char* kRecipient = "0x0000000000000b0b0001";
constexpr const char* kMaterialsNodeId = "0x0000000000000000a0a0";
constexpr const char* kTokenContract = "000000000000000c0de2";  // as the coin list keeps it
const BigInt kZorGasPrice("100000000000");                      // 100 GHUG

data::CoinServiceInfo zorCoin() {
  data::CoinServiceInfo coin;
  coin.currencyId = "000000000001";
  coin.contract = "null";
  return coin;
}

data::CoinServiceInfo tokenCoin(const std::string& contract = kTokenContract) {
  data::CoinServiceInfo coin;
  coin.currencyId = "000000000105";
  coin.contract = contract;
  return coin;
}

nlohmann::json contractOfType(const std::string& type) {
  return {{"cpoint", "0x1"},    {"total", "0x3635c9adc5dea00000"},
          {"creator", "0x01"},  {"name", "Token"},
          {"owner", "0x01"},    {"state", "active"},
          {"stateCode", "0x1"}, {"symbol", "TKN"},
          {"type", type},       {"lock", "0x0"}};
}

// A wallet with one keystore, a registry of one node that checks every
// transaction it gets, and the node's knowledge of the wallet's account.
template <Network N>
class ZorSendTest : public testing::WalletTest {
 protected:
  ZorSendTest() : testing::WalletTest(N) {}

  void SetUp() override {
    testing::WalletTest::SetUp();
    keystore_ = testing::makeKeystore(testing::testPrivateKey(1), kPassword,
                                      keystore::ZorId{"00000000000a11ce", 1});
    account_ = keystore_.getZorId();
    node_ = &network_.mount<ZorNode>("/v1/rpc/node/1");
    registryClient_ = std::make_shared<chain::Web3Service>(node_->url(), kRegistryNodeId);
    chain::Web3Provider::install(std::make_shared<testnet::StaticWeb3ServiceSource>(
        std::vector<std::shared_ptr<chain::Web3Service>>{registryClient_}, nullptr));
    registerAccount(*node_);
    node_->setContract("0x" + std::string(kTokenContract), contractOfType("ztk20"));
  }

  // The node keeps the books: the account holds enough ZOR and tokens for
  // every send of these tests.
  void registerAccount(ZorNode& node) {
    node.setSigner(account_, keystore_.pubHash);
    node.setTransactionCount(account_, "0x5");
    node.setBalance(account_, "0xd3c21bcecceda1000000");  // 1,000,000 ZOR
    for (const char* contract : {kTokenContract, "000000000000000c0de3"}) {
      node.setContractAccount("0x" + std::string(contract), account_,
                              {{"balance", "0xd3c21bcecceda1000000"}, {"state", "normal"}});
    }
  }

  // What the node answers for the account now, as the balance updater
  // reads it: the deposit's balance and the contract account's.
  BigInt zorOf(const std::string& account) const {
    return BigInt(registryClient_->zor().getDeposit(account).getDeposit().balance());
  }
  BigInt tokensOf(const std::string& account) const {
    return BigInt(registryClient_->ztk()
                      .getContractAccount("0x" + std::string(kTokenContract), account)
                      .getContractAccount()
                      .getBalance());
  }

  // What the send sheet does once the user confirmed: the configuration's
  // context, the typed amount, the gas calculation, the send with the password.
  std::string send(const data::CoinServiceInfo& coin, const std::string& typed,
                   const std::string& recipient = kRecipient) {
    return send(WalletContext::fromConfiguration(), coin, typed, recipient);
  }
  std::string send(const WalletContext& context, const data::CoinServiceInfo& coin,
                   const std::string& typed, const std::string& recipient = kRecipient) {
    const BigInt amount = ValueConverter::decimalStringToBigInt(
        typed, RawTransactionUtil::amountDecimals(context, coin), "en_US");
    const CalcResult calc = RawTransactionUtil::calcZorGas(context, coin, recipient, amount);
    return RawTransactionUtil::sendTransaction(
        context, SendRequest::fromCalculation(coin, calc, recipient, kZorGasPrice), keystore_,
        kPassword);
  }

  static SendRequest coinRequest(const BigInt& gasLimit) {
    SendRequest request;
    request.coin = zorCoin();
    request.gasLimit = gasLimit;
    request.gasPrice = kZorGasPrice;
    request.recipient = kRecipient;
    request.destination = kRecipient;
    request.value = BigInt(1);
    return request;
  }

  std::optional<db::AddressBookData> addressBookEntry(const std::string& netCcyId,
                                                      const std::string& recipient) {
    return db::personalizeDb()->findAddress(netCcyId, recipient).getSingleOrNull();
  }

  testnet::TestNetwork network_;
  ZorNode* node_ = nullptr;
  std::shared_ptr<chain::Web3Service> registryClient_;
  keystore::Keystore keystore_;
  chain::ECKeyPair keyPair_{testing::testPrivateKey(1)};
  std::string account_;
};

using ZorSendMainNetTest = ZorSendTest<Network::MAIN_NET>;
using ZorSendTestNetTest = ZorSendTest<Network::TEST_NET>;

TEST_F(ZorSendMainNetTest, CoinTransferSignsOverTheGatewayMaterials) {
  node_->setMaterials(
      account_, {{"chainId", 7}, {"forkId", 2}, {"nodeId", kMaterialsNodeId}, {"nonce", "0x5"}});
  node_->verifyTransactions(7, 2);
  // A node row for the registry client: the materials path must not use it.
  db::memoryDb()->nodes().insertOrUpdate(db::Node(kRegistryNodeId, 1, "{}"));

  const std::string hash = send(zorCoin(), "1,000.5");

  const auto accepted = node_->acceptedTransactions();
  ASSERT_EQ(accepted.size(), 1u);
  const auto& tx = accepted[0];
  EXPECT_EQ(hash, tx.hash);
  EXPECT_EQ(tx.from, account_);
  EXPECT_EQ(tx.nonce, 5);
  EXPECT_EQ(tx.gasPrice, kZorGasPrice);
  EXPECT_EQ(tx.gasLimit, 49000);
  EXPECT_EQ(tx.to, kRecipient);
  EXPECT_EQ(tx.value, BigInt("1000500000000000000000"));
  EXPECT_TRUE(tx.data.empty());
  EXPECT_EQ(tx.type, 0u);
  EXPECT_EQ(tx.warrantNodes, std::vector<std::string>{kMaterialsNodeId});
  EXPECT_EQ(tx.signerPubKeyHash, keystore_.pubHash);
  // Materials answered: no transaction count was asked.
  EXPECT_TRUE(node_->calls("zor_getTransactionCount").empty());

  const auto entry = addressBookEntry("000000000001", "0000000000000b0b0001");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->name, "no_name");
  EXPECT_EQ(entry->useCount, 1);
  EXPECT_EQ(entry->body, R"({"raw":")" + tx.raw.substr(2) + R"(","hash":")" + hash + R"("})");
}

TEST_F(ZorSendMainNetTest, SecondSendTakesTheNextNonceAndCountsTheRecipientAgain) {
  node_->setMaterials(
      account_, {{"chainId", 7}, {"forkId", 2}, {"nodeId", kMaterialsNodeId}, {"nonce", "0x5"}});
  node_->verifyTransactions(7, 2);
  send(zorCoin(), "1");
  auto entry = addressBookEntry("000000000001", "0000000000000b0b0001");
  ASSERT_TRUE(entry);
  db::AddressBookChanges named;
  named.name = "Bob";
  named.favorite = 1;
  db::personalizeDb()->addressBook().insertOrUpdate(entry->copyWith(named));

  // A token to the same address shares the chain's one entry.
  const std::string second = send(tokenCoin(), "2");
  const auto accepted = node_->acceptedTransactions();
  ASSERT_EQ(accepted.size(), 2u);
  EXPECT_EQ(accepted[1].nonce, 6);
  entry = addressBookEntry("000000000001", "0000000000000b0b0001");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->name, "Bob");
  EXPECT_EQ(entry->favorite, 1);
  EXPECT_EQ(entry->useCount, 2);
  EXPECT_NE(entry->body.find(second), std::string::npos);
}

TEST_F(ZorSendTestNetTest, MaterialsErrorFallsBackToNodeTableAndPendingCount) {
  // No materials for the account: the gateway answers with an error.
  node_->verifyTransactions(2, 0);  // TEST_NET signs with chain id 2, fork id 0
  node_->setTransactionCount(account_, "0x9");
  db::memoryDb()->nodes().insertOrUpdate(db::Node(kRegistryNodeId, 1, "{}"));

  send(zorCoin(), "0.25");

  const auto accepted = node_->acceptedTransactions();
  ASSERT_EQ(accepted.size(), 1u);
  EXPECT_EQ(accepted[0].nonce, 9);
  EXPECT_EQ(accepted[0].warrantNodes, std::vector<std::string>{kRegistryNodeId});
  const auto counts = node_->calls("zor_getTransactionCount");
  ASSERT_EQ(counts.size(), 1u);
  EXPECT_EQ(counts[0]["params"], nlohmann::json::array({account_, "pending"}));
}

TEST_F(ZorSendMainNetTest, CoinWithItsOwnGatewaySendsEverythingThere) {
  ZorNode& gateway = network_.mount<ZorNode>("/coin-gateway");
  registerAccount(gateway);
  gateway.setTransactionCount(account_, "0x2");
  gateway.verifyTransactions(1, 0);  // fallback on MAIN_NET
  data::CoinServiceInfo coin = zorCoin();
  coin.bgwUrl = gateway.url();

  const std::string hash = send(coin, "3");

  EXPECT_TRUE(node_->calls().empty());  // the registry's node heard nothing
  EXPECT_EQ(gateway.calls("bgw_getMaterials").size(), 1u);
  const auto accepted = gateway.acceptedTransactions();
  ASSERT_EQ(accepted.size(), 1u);
  EXPECT_EQ(accepted[0].hash, hash);
  EXPECT_EQ(accepted[0].nonce, 2);
  // No node row has the gateway client's node id "0x".
  EXPECT_EQ(accepted[0].warrantNodes, std::vector<std::string>{"0x"});
}

// A coin's own gateway is a service address like any other: plain http is
// taken on this computer only while the developer test switch is on. The
// materials and the signed transaction would otherwise cross the network in
// the clear, and a host on the path could answer with a made-up hash.
TEST_F(ZorSendMainNetTest, AGatewayOverPlainHttpIsRefusedBeforeAnyRequest) {
  ZorNode& gateway = network_.mount<ZorNode>("/coin-gateway");
  registerAccount(gateway);
  data::CoinServiceInfo coin = zorCoin();
  coin.bgwUrl = gateway.url();
  ASSERT_EQ(gateway.url().rfind("http://127.0.0.1:", 0), 0u);
  const bool before = loopbackHttpAllowed();
  setLoopbackHttpAllowed(false);
  EXPECT_THROW(send(coin, "3"), chain::UriFormatError);
  setLoopbackHttpAllowed(before);
  EXPECT_TRUE(gateway.calls().empty());
  EXPECT_TRUE(node_->acceptedTransactions().empty());
}

TEST_F(ZorSendMainNetTest, TokenTransfersCarryTheAmountInTheirPayload) {
  node_->setMaterials(
      account_, {{"chainId", 7}, {"forkId", 2}, {"nodeId", kMaterialsNodeId}, {"nonce", "0x5"}});
  node_->verifyTransactions(7, 2);
  const std::string ztk21 = "000000000000000c0de3";
  node_->setContract("0x" + ztk21, contractOfType("ztk21"));
  const BigInt amount("2250000000000000000");

  send(tokenCoin(), "2.25");
  send(tokenCoin(ztk21), "2.25");

  const auto accepted = node_->acceptedTransactions();
  ASSERT_EQ(accepted.size(), 2u);
  const chain::Ztk20Struct ztk20Payload(chain::Ztk20Transfer(std::string(kRecipient), amount));
  const chain::Ztk21Struct ztk21Payload(chain::Ztk21Transfer(std::string(kRecipient), amount));
  const std::pair<std::string, const chain::ZtkStruct*> expected[] = {
      {kTokenContract, &ztk20Payload}, {ztk21, &ztk21Payload}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const auto& tx = accepted[i];
    EXPECT_EQ(tx.type, 1u);
    EXPECT_EQ(tx.to, "0x" + expected[i].first);
    EXPECT_EQ(tx.value, 0);
    EXPECT_EQ(tx.data, expected[i].second->encodeParameters());
    EXPECT_EQ(tx.gasLimit, chain::calcZtkNeedGas(*expected[i].second));
  }
  const auto decoded = chain::ZtkStruct::fromRawData(accepted[0].data);
  EXPECT_EQ(decoded->method().name(), "TRANSFER");
}

// The node keeps the books as the chain does: it refuses what the balance
// cannot cover, with the node's words, and moves what it takes.
TEST_F(ZorSendMainNetTest, TheNodeMovesWhatItTakesAndRefusesWhatTheBalanceCannotCover) {
  node_->setMaterials(
      account_, {{"chainId", 7}, {"forkId", 2}, {"nodeId", kMaterialsNodeId}, {"nonce", "0x5"}});
  node_->verifyTransactions(7, 2);
  const BigInt zor("1000000000000000000");
  const BigInt coinFee = 49000 * kZorGasPrice;  // 0.0049 ZOR
  struct Case {
    const char* what;
    BigInt zorHeld;
    BigInt tokensHeld;
    bool token;
    const char* typed;
    const char* refusal;  // empty: accepted
    BigInt moved;         // what reaches the recipient
  };
  const Case cases[] = {
      {"coin within the balance", 10 * zor, 0, false, "2.5", "", 25 * zor / 10},
      {"coin and fee exactly the balance", zor + coinFee, 0, false, "1", "", zor},
      {"coin whose fee the balance misses", 10 * zor, 0, false, "10",
       "insufficient funds for gas * price + value", 0},
      {"token within its holding", zor, 300 * zor, true, "300", "", 300 * zor},
      {"token beyond its holding", zor, 300 * zor, true, "300.000000000000000001",
       "insufficient token balance", 0},
      {"token whose fee the coin balance misses", 0, 300 * zor, true, "1",
       "insufficient funds for gas * price + value", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    node_->setBalance(account_, "0x" + chain::BigIntExtension::toHexString(c.zorHeld));
    node_->setContractAccount("0x" + std::string(kTokenContract), account_,
                              {{"balance", "0x" + chain::BigIntExtension::toHexString(c.tokensHeld)},
                               {"state", "normal"}});
    const std::string recipient = "0x0000000000000b0b" + std::string(c.token ? "0002" : "0003");
    const BigInt recipientZor = zorOf(recipient);
    const BigInt recipientTokens = tokensOf(recipient);
    const size_t acceptedBefore = node_->acceptedTransactions().size();

    if (*c.refusal != '\0') {
      try {
        send(c.token ? tokenCoin() : zorCoin(), c.typed, recipient);
        ADD_FAILURE() << "accepted";
      } catch (const WalletError& error) {
        EXPECT_EQ(error.kind(), WalletError::Kind::TransactionRejected);
        EXPECT_EQ(std::string(error.what()),
                  nlohmann::json({{"code", -32000}, {"message", c.refusal}}).dump());
      }
      EXPECT_EQ(node_->acceptedTransactions().size(), acceptedBefore);
      EXPECT_EQ(zorOf(account_), c.zorHeld) << "a refused send moves nothing";
      EXPECT_EQ(tokensOf(account_), c.tokensHeld);
      EXPECT_EQ(zorOf(recipient), recipientZor);
      EXPECT_EQ(tokensOf(recipient), recipientTokens);
      continue;
    }
    send(c.token ? tokenCoin() : zorCoin(), c.typed, recipient);
    const auto accepted = node_->acceptedTransactions();
    ASSERT_EQ(accepted.size(), acceptedBefore + 1);
    const BigInt fee = accepted.back().gasLimit * kZorGasPrice;
    if (!c.token) {
      EXPECT_EQ(fee, coinFee);
    }
    EXPECT_EQ(zorOf(account_), c.zorHeld - fee - (c.token ? BigInt(0) : c.moved));
    EXPECT_EQ(zorOf(recipient), recipientZor + (c.token ? BigInt(0) : c.moved));
    EXPECT_EQ(tokensOf(account_), c.tokensHeld - (c.token ? c.moved : BigInt(0)));
    EXPECT_EQ(tokensOf(recipient), recipientTokens + (c.token ? c.moved : BigInt(0)));
  }
  // Refusals leave the nonce where it was: the next send takes the next one.
  const auto accepted = node_->acceptedTransactions();
  ASSERT_EQ(accepted.size(), 3u);
  EXPECT_EQ(accepted[2].nonce, 7);
}

TEST_F(ZorSendMainNetTest, GasCalculationForCoinsAndUnsupportedTokens) {
  const WalletContext context = WalletContext::fromConfiguration();
  const CalcResult coin =
      RawTransactionUtil::calcZorGas(context, zorCoin(), kRecipient, std::nullopt);
  EXPECT_EQ(coin, CalcResult(0, 49000, 0, std::nullopt));
  EXPECT_TRUE(node_->calls().empty());

  node_->setContract("0x000000000000000c0de4", contractOfType("ztk30"));
  // A token the coin list gives no contract would otherwise be sent as ZOR
  // while the person confirmed the token.
  for (const char* contract : {"000000000000000c0de4", "null", ""}) {
    SCOPED_TRACE(contract);
    try {
      RawTransactionUtil::calcZorGas(context, tokenCoin(contract), kRecipient, BigInt(1));
      FAIL() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "not support operation.");
      const auto* walletError = dynamic_cast<const WalletError*>(&error);
      ASSERT_NE(walletError, nullptr);
      EXPECT_EQ(walletError->kind(), WalletError::Kind::UnsupportedOperation);
    }
  }
  // A node that cannot answer for the contract says nothing of the token's
  // standard: a failed estimate, which a later try may pass.
  try {
    RawTransactionUtil::calcZorGas(context, tokenCoin("00000000000000000bad"), kRecipient,
                                   BigInt(1));
    FAIL() << "no error";
  } catch (const GasEstimateError& error) {
    EXPECT_NE(std::string(error.what()).find("contract not found"), std::string::npos)
        << error.what();
  }
}

TEST_F(ZorSendMainNetTest, RefusalsAndMissingCountsFailWithTheNodesWords) {
  node_->verifyTransactions(1, 0);
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string expected;
    WalletError::Kind kind;
  };
  const Case cases[] = {
      {"count unavailable",
       [&] { node_->override("zor_getTransactionCount", RpcOverride::error(-32000, "busy"), 1); },
       "can not get to tx count from " + account_ + ".", WalletError::Kind::NonceUnavailable},
      {"signed by a key the chain does not know",
       [&] { node_->setSigner(account_, std::string(40, 'f')); },
       R"({"code":-32000,"message":"transaction refused: invalid sender"})",
       WalletError::Kind::TransactionRejected},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    registerAccount(*node_);
    c.arrange();
    try {
      send(zorCoin(), "1");
      FAIL() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), c.expected);
      const auto* walletError = dynamic_cast<const WalletError*>(&error);
      ASSERT_NE(walletError, nullptr);
      EXPECT_EQ(walletError->kind(), c.kind);
    }
  }
  EXPECT_TRUE(node_->acceptedTransactions().empty());
  EXPECT_FALSE(addressBookEntry("000000000001", "0000000000000b0b0001"));
}

// Whatever the node names as the hash of an accepted send (another
// transaction's, or no hash at all), the send gives, stores and shows the
// hash of what the wallet signed.
TEST_F(ZorSendMainNetTest, AnAcceptedSendGivesItsOwnHashWhateverTheNodeNames) {
  node_->verifyTransactions(1, 0);
  for (const auto& c : testnet::transactionHashAnswers()) {
    SCOPED_TRACE(c.text.substr(0, 80));
    node_->override("zor_sendRawTransaction", RpcOverride::result(c.text), 1);
    const std::string hash = send(zorCoin(), "1");
    const auto given = node_->calls("zor_sendRawTransaction");
    ASSERT_FALSE(given.empty());
    const Bytes raw =
        chain::hex::decode(zw::stripHexPrefix(given.back()["params"][0].get<std::string>()));
    EXPECT_EQ(hash, "0x" + chain::hex::encode(chain::Brevik_Hash::sha3_256(raw)));
    const auto entry = addressBookEntry("000000000001", "0000000000000b0b0001");
    ASSERT_TRUE(entry);
    EXPECT_EQ(nlohmann::json::parse(entry->body)["hash"], hash);
  }
}

// An error page or a reply that does not read, in place of the node's
// answer: the transaction went out, so whether it was taken is unknown, and
// the send says so with the wallet's own hash of what the node was given,
// remembered as a sent one is. Never "not sent", which invites sending again.
TEST_F(ZorSendMainNetTest, ABroadcastWithoutAUsableAnswerHasAnUnknownOutcome) {
  const struct {
    const char* what;
    testnet::Fault fault;
  } cases[] = {
      {"a gateway's error page", testnet::Fault::httpStatus(502)},
      {"a reply cut short", testnet::Fault::rawBody(R"({"jsonrpc":"2.0","id":)")},
      {"a reply naming neither a result nor an error",
       testnet::Fault::rawBody(R"({"jsonrpc":"2.0","id":1})")},
      {"a null result", testnet::Fault::rawBody(R"({"jsonrpc":"2.0","id":1,"result":null})")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    node_->clearCalls();
    node_->override("zor_sendRawTransaction", RpcOverride::http(c.fault), 1);
    try {
      send(zorCoin(), "1");
      ADD_FAILURE() << "reported as sent";
    } catch (const SendOutcomeUnknown& unknown) {
      const auto given = node_->calls("zor_sendRawTransaction");
      ASSERT_EQ(given.size(), 1u) << "sent once";
      const Bytes raw =
          chain::hex::decode(zw::stripHexPrefix(given[0]["params"][0].get<std::string>()));
      EXPECT_EQ(unknown.hash(), "0x" + chain::hex::encode(chain::Brevik_Hash::sha3_256(raw)));
      const auto entry = addressBookEntry("000000000001", "0000000000000b0b0001");
      ASSERT_TRUE(entry);
      EXPECT_EQ(nlohmann::json::parse(entry->body)["hash"], unknown.hash());
    }
  }
}

TEST_F(ZorSendMainNetTest, AMalformedNonceFailsTheSendBeforeSigning) {
  node_->verifyTransactions(7, 2);
  // From the gateway's materials: decimal, or hexadecimal after 0x or 0X,
  // within 256 bits; anything else is never read as nonce 0.
  for (const std::string& nonce :
       {std::string("-1"), std::string(" 5"), std::string("5 "), std::string(""), std::string("0x"),
        std::string("12a"), std::string("0x-1"), std::string(79, '1'), "0x" + std::string(65, '1'),
        std::string(4 * 1000 * 1000, '9')}) {
    SCOPED_TRACE(nonce.substr(0, 80));
    node_->setMaterials(
        account_, {{"chainId", 7}, {"forkId", 2}, {"nodeId", kMaterialsNodeId}, {"nonce", nonce}});
    EXPECT_THROW(send(zorCoin(), "1"), chain::QuantityError);
  }
  // Materials that leave out the nonce or the chain id would sign nonce 0,
  // or for the main network's id 1 wherever the wallet is.
  for (const nlohmann::json& materials :
       {nlohmann::json{{"chainId", 7}, {"forkId", 2}, {"nodeId", kMaterialsNodeId}},
        nlohmann::json{
            {"chainId", 7}, {"forkId", 2}, {"nodeId", kMaterialsNodeId}, {"nonce", nullptr}},
        nlohmann::json{{"forkId", 2}, {"nodeId", kMaterialsNodeId}, {"nonce", "0x5"}},
        nlohmann::json{
            {"chainId", nullptr}, {"forkId", 2}, {"nodeId", kMaterialsNodeId}, {"nonce", "0x5"}}}) {
    SCOPED_TRACE(materials.dump());
    node_->setMaterials(account_, materials);
    EXPECT_THROW(send(zorCoin(), "1"), chain::QuantityError);
  }
  // From the node's transaction count when the gateway has no materials.
  node_->override("bgw_getMaterials", RpcOverride::error(-32000, "no materials"));
  for (const auto& c : testnet::hostileQuantities()) {
    if (c.strict) continue;
    SCOPED_TRACE(c.text.substr(0, 80));
    node_->setTransactionCount(account_, c.text);
    EXPECT_THROW(send(zorCoin(), "1"), chain::QuantityError);
  }
  EXPECT_TRUE(node_->calls("zor_sendRawTransaction").empty());
  EXPECT_FALSE(addressBookEntry("000000000001", "0000000000000b0b0001"));

  // The forms a node or gateway does send still sign.
  node_->clearOverrides();
  node_->setTransactionCount(account_, "0x5");
  node_->setMaterials(
      account_, {{"chainId", 7}, {"forkId", 2}, {"nodeId", kMaterialsNodeId}, {"nonce", "0X5"}});
  send(zorCoin(), "1");
  ASSERT_EQ(node_->acceptedTransactions().size(), 1u);
  EXPECT_EQ(node_->acceptedTransactions()[0].nonce, 5);
}

TEST_F(ZorSendMainNetTest, EmptyRegistryIsNotInitialized) {
  chain::Web3Provider::install(std::make_shared<testnet::StaticWeb3ServiceSource>(
      std::vector<std::shared_ptr<chain::Web3Service>>{}, nullptr));
  try {
    send(zorCoin(), "1");
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "not initialized.");
    EXPECT_NE(dynamic_cast<const chain::NoClientError*>(&error), nullptr);
  }
}

TEST_F(ZorSendMainNetTest, TheKeyStaysShutWithoutThePasswordOrForACoinTheWalletDoesNotSend) {
  node_->verifyTransactions(1, 0);
  const WalletContext context = WalletContext::fromConfiguration();
  SendRequest request = coinRequest(49000);
  try {
    RawTransactionUtil::sendTransaction(context, request, keystore_, "not the password");
    ADD_FAILURE() << "no error";
  } catch (const keystore::KeystoreError& error) {
    EXPECT_EQ(error.kind(), keystore::KeystoreError::Kind::WrongPassword);
  }
  request.coin.currencyId = "020000000003";  // Bitcoin: balances only
  try {
    RawTransactionUtil::sendTransaction(context, request, keystore_, kPassword);
    ADD_FAILURE() << "no error";
  } catch (const WalletError& error) {
    EXPECT_EQ(error.kind(), WalletError::Kind::UnsupportedOperation);
    EXPECT_STREQ(error.what(), "not support operation.");
  }
  EXPECT_TRUE(node_->calls().empty());
}

// The caller hears when the keystore has opened, before anything reaches
// the node, and never for a password that does not open it.
TEST_F(ZorSendMainNetTest, UnlockingIsReportedBeforeTheTransactionIsSent) {
  node_->setMaterials(
      account_, {{"chainId", 7}, {"forkId", 2}, {"nodeId", kMaterialsNodeId}, {"nonce", "0x5"}});
  node_->verifyTransactions(7, 2);
  const WalletContext context = WalletContext::fromConfiguration();
  const SendRequest request = coinRequest(49000);
  std::vector<size_t> callsWhenUnlocked;
  const auto unlocked = [&] { callsWhenUnlocked.push_back(node_->calls().size()); };
  EXPECT_THROW(
      RawTransactionUtil::sendTransaction(context, request, keystore_, "not the password", unlocked),
      keystore::KeystoreError);
  EXPECT_TRUE(callsWhenUnlocked.empty());

  const std::string hash =
      RawTransactionUtil::sendTransaction(context, request, keystore_, kPassword, unlocked);
  EXPECT_EQ(callsWhenUnlocked, std::vector<size_t>{0}) << "once, with nothing sent yet";
  ASSERT_EQ(node_->acceptedTransactions().size(), 1u);
  EXPECT_EQ(node_->acceptedTransactions()[0].hash, hash);
}

// A send works in the world it was handed: a configuration reset, a new node
// list or another network selected while it runs change nothing for it.
TEST_F(ZorSendMainNetTest, ASendKeepsTheContextItWasGiven) {
  node_->verifyTransactions(1, 0);  // no materials: MAIN_NET's chain id 1, fork id 0
  db::memoryDb()->nodes().insertOrUpdate(db::Node(kRegistryNodeId, 1, "{}"));
  const WalletContext context = WalletContext::fromConfiguration();
  // The personal database opens its file (of the network selected then) on
  // first use.
  EXPECT_TRUE(context.personalizeDb->allAddresses().get().empty());

  chain::Web3Provider::install(nullptr);
  config::setNetwork(Network::TEST_NET);
  resetDatabases();
  const std::string hash = send(context, zorCoin(), "1");

  const auto accepted = node_->acceptedTransactions();
  ASSERT_EQ(accepted.size(), 1u);
  EXPECT_EQ(accepted[0].hash, hash);
  EXPECT_EQ(accepted[0].warrantNodes, std::vector<std::string>{kRegistryNodeId});
  EXPECT_TRUE(
      context.personalizeDb->findAddress("000000000001", "0000000000000b0b0001").getSingleOrNull());
  EXPECT_FALSE(addressBookEntry("000000000001", "0000000000000b0b0001"));
}

TEST_F(ZorSendMainNetTest, ZeroGasLimitOrAForeignKeyNeverLeavesTheWallet) {
  node_->verifyTransactions(1, 0);
  const WalletContext context = WalletContext::fromConfiguration();
  EXPECT_THROW(RawTransactionUtil::sendZorTransaction(context, coinRequest(0), keyPair_, keystore_),
               std::invalid_argument);
  const chain::ECKeyPair otherKey(testing::testPrivateKey(9));
  EXPECT_THROW(
      RawTransactionUtil::sendZorTransaction(context, coinRequest(49000), otherKey, keystore_),
      keystore::KeystoreError);
  EXPECT_TRUE(node_->calls().empty());
}

TEST_F(ZorSendMainNetTest, ConcurrentSendsFromOneAccountTakeDistinctNonces) {
  node_->setMaterials(
      account_, {{"chainId", 7}, {"forkId", 2}, {"nodeId", kMaterialsNodeId}, {"nonce", "0x5"}});
  node_->verifyTransactions(7, 2);
  constexpr int kThreads = 4;
  constexpr int kSendsEach = 3;
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kSendsEach; ++i) {
        try {
          send(zorCoin(), "0.001");
        } catch (const std::exception&) {
          ++failures;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  const auto accepted = node_->acceptedTransactions();
  ASSERT_EQ(accepted.size(), static_cast<size_t>(kThreads * kSendsEach));
  for (size_t i = 0; i < accepted.size(); ++i) EXPECT_EQ(accepted[i].nonce, 5 + i);
  EXPECT_EQ(addressBookEntry("000000000001", "0000000000000b0b0001")->useCount,
            kThreads * kSendsEach);
}

TEST_F(ZorSendMainNetTest, AddressBookFailureDoesNotFailTheSend) {
  node_->setMaterials(
      account_, {{"chainId", 7}, {"forkId", 2}, {"nodeId", kMaterialsNodeId}, {"nonce", "0x5"}});
  node_->verifyTransactions(7, 2);
  WalletContext context = WalletContext::fromConfiguration();
  context.personalizeDb = nullptr;  // "not initialized."
  ScopedLogCapture log(LogChannel::Main);
  const std::string hash = send(context, zorCoin(), "1");
  EXPECT_EQ(node_->acceptedTransactions().at(0).hash, hash);
  EXPECT_TRUE(log.contains("address book not updated")) << log.text();
}

}  // namespace
}  // namespace zw::wallet
