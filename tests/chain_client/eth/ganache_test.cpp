// Every method of the Ethereum client against a real node (ganache, chain id
// 1, deterministic funded accounts). Accounts are split so the tests stay
// independent: 0 is only read, 1 only estimates, 2 signs transfers, 3 deploys
// contracts.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "chain_client/crypto/ec_key_pair.h"
#include "chain_client/eth/abi/erc_function.h"
#include "chain_client/eth/abi/erc_function_coder.h"
#include "chain_client/eth/abi/uint.h"
#include "chain_client/eth/abi/utf8_string.h"
#include "chain_client/eth/abi/zor_receipt_account_of.h"
#include "chain_client/eth/core/eth_transaction.h"
#include "chain_client/eth/protocol/web3_service.h"
#include "chain_client/test_vectors.h"
#include "testnet/ganache_node.h"

namespace zw::chain::eth {
namespace {

// The tests share one ganache node, started once for the suite, while each test gets its own
// Web3Service. Contracts and receipts go through rawCall() and deploy(), which bypass that
// service, so a fault in the client under test cannot hide in the setup. What the client reports
// is then compared with the node's receipts, balances and counts. Chain state lasts from one test
// to the next, so a test may rely on absolute values only for accounts that no other test changes.
const BigInt kEther("1000000000000000000");

class GanacheTest : public ::testing::Test {
 protected:
  // One node for the suite. A node that cannot start fails every test.
  static void SetUpTestSuite() {
    // The error text is kept so that SetUp() can show it in each test that fails for want of a
    // node.
    try {
      node_ = std::make_unique<testnet::GanacheNode>();
    } catch (const std::exception& e) {
      startError_ = e.what();
    }
  }
  // Ends the node when the suite is over instead of leaving it to static destruction.
  static void TearDownTestSuite() { node_.reset(); }

  void SetUp() override {
    // A fatal failure in SetUp() makes gtest skip the test body, so account() and rawCall() are
    // not reached with a null node_.
    ASSERT_NE(node_, nullptr) << startError_;
    service_.emplace(node_->url());
  }
  const EthAPI& eth() const { return service_->eth(); }

  // An index beyond the node's accounts throws from at().
  static const testnet::GanacheNode::Account& account(size_t i) { return node_->accounts().at(i); }

  // A JSON-RPC call outside the client under test, for setting up the chain.
  static nlohmann::json rawCall(const std::string& method, nlohmann::json params) {
    // The id can be fixed because each call uses a client of its own and waits for its single
    // reply.
    const nlohmann::json request = {
        {"jsonrpc", "2.0"}, {"id", 1}, {"method", method}, {"params", std::move(params)}};
    const auto response = HttpClient::create()->post(node_->url(), request.dump(),
                                                     {{"Content-Type", "application/json"}});
    const auto reply = nlohmann::json::parse(response.body);
    // An error reply becomes an exception, so a failed setup step ends the test there instead of
    // passing a missing result on.
    if (reply.contains("error")) throw std::runtime_error(method + ": " + reply["error"].dump());
    return reply["result"];
  }

  // Deploys a contract whose code answers every call with `returned`, or
  // reverts when `reverts` is set. Returns its address.
  static std::string deploy(const Bytes& returned, bool reverts = false) {
    // Two programs are nested here. The init code runs once at deployment and returns the runtime
    // code, which the chain stores and runs on each later call.
    Bytes runtime;
    if (reverts) {
      runtime = {0x60, 0x00, 0x60, 0x00, 0xfd};  // revert(0, 0)
    } else {
      // The length is pushed as two bytes, high byte first, so the data plus the 15 bytes of code
      // before it must fit in 16 bits.
      const auto n = static_cast<uint16_t>(returned.size());
      // codecopy(0, 15, n); return(0, n); followed by the data itself
      runtime = {0x61, uint8_t(n >> 8), uint8_t(n), 0x61, 0x00, 0x0f, 0x60, 0x00, 0x39,
                 0x61, uint8_t(n >> 8), uint8_t(n), 0x60, 0x00, 0xf3};
      // The data starts at offset 15 (0x0f) because the instructions before it take 9 bytes up to
      // codecopy and 6 more up to return.
      runtime.insert(runtime.end(), returned.begin(), returned.end());
    }
    const auto r = static_cast<uint16_t>(runtime.size());
    // The same 15-byte loader, now copying the runtime code. For one returned word, n is 32 and r
    // is 47.
    Bytes init = {0x61, uint8_t(r >> 8), uint8_t(r), 0x61, 0x00, 0x0f, 0x60, 0x00, 0x39,
                  0x61, uint8_t(r >> 8), uint8_t(r), 0x60, 0x00, 0xf3};
    init.insert(init.end(), runtime.begin(), runtime.end());
    // With no "to" field the transaction creates a contract. The node signs it for account 3, and
    // the gas limit 0x2dc6c0 is 3000000.
    const auto hash = rawCall(
        "eth_sendTransaction",
        {{{"from", account(3).address}, {"data", "0x" + hex::encode(init)}, {"gas", "0x2dc6c0"}}});
    // Read without polling, so the node must have mined the transaction by now; at() throws on a
    // null receipt.
    const auto receipt = rawCall("eth_getTransactionReceipt", {hash});
    return receipt.at("contractAddress").get<std::string>();
  }

  static std::unique_ptr<testnet::GanacheNode> node_;
  static std::string startError_;
  // Optional because the URL is known only once the node runs; SetUp() fills it anew for each
  // test.
  std::optional<Web3Service> service_;
};

std::unique_ptr<testnet::GanacheNode> GanacheTest::node_;
std::string GanacheTest::startError_;

TEST_F(GanacheTest, GetBalance) {
  const auto funded = eth().getBalance(account(0).address);
  EXPECT_FALSE(funded.hasError());
  // 1000 ether is 10^21 wei, more than 64 bits can hold, so the value has to stay a BigInt
  // throughout.
  EXPECT_EQ(funded.getBalance(), 1000 * kEther);
  EXPECT_EQ(funded.tryQuantity(), 1000 * kEther);
  const auto empty = eth().getBalance("0x00000000000000000000000000000000000a11ce");
  EXPECT_FALSE(empty.hasError());
  EXPECT_EQ(empty.getBalance(), 0);
  // A true zero is present in tryQuantity(), whereas after an error reply it is empty.
  EXPECT_EQ(empty.tryQuantity(), BigInt(0));
}

TEST_F(GanacheTest, GetTransactionCountCountsSentTransactions) {
  EXPECT_EQ(eth().getTransactionCount(account(0).address).getCount(), 0);
  // Compared with an earlier count, since deployments in other tests also raise the count of
  // account 3.
  const BigInt before = eth().getTransactionCount(account(3).address).getCount();
  deploy({0x01});
  EXPECT_EQ(eth().getTransactionCount(account(3).address).getCount(), before + 1);
}

TEST_F(GanacheTest, GasPrice) {
  const auto price = eth().gasPrice();
  EXPECT_FALSE(price.hasError());
  EXPECT_EQ(price.getGasPrice(), 2000000000);  // the pinned ganache's default
}

TEST_F(GanacheTest, EstimateGas) {
  const auto transfer = eth().estimateGas(account(0).address, {}, account(1).address);
  EXPECT_FALSE(transfer.hasError());
  // 21000 is Ethereum's base cost of a transaction, and a plain transfer without data adds nothing
  // to it.
  EXPECT_EQ(transfer.getGas(), 21000);

  const std::string contract = deploy(hex::decode(word("")));
  // The deployed code never reads its call data, so the arguments only need to be well formed.
  const Bytes call = ErcFunctionCoder::encode(ErcFunction::transfer(account(0).address, 1));
  const auto callGas = eth().estimateGas(contract, call, account(1).address);
  EXPECT_FALSE(callGas.hasError());
  // Call data and the code that runs cost gas on top of the base 21000.
  EXPECT_GT(callGas.getGas(), 21000);

  // A call that reverts cannot be estimated: an error reply, and a zero that
  // must not be taken for a gas limit.
  const std::string reverting = deploy({}, true);
  const auto failed = eth().estimateGas(reverting, call, account(1).address);
  EXPECT_TRUE(failed.hasError());
  EXPECT_EQ(failed.getGas(), 0);
  EXPECT_FALSE(failed.tryQuantity());
}

TEST_F(GanacheTest, CallDecodesWhatAContractReturns) {
  // decimals(): one word holding 18.
  const std::string token = deploy(hex::decode(word("12")));
  const auto decimals =
      eth().call(account(0).address, token, ErcFunctionCoder::encode(ErcFunction::decimals()));
  ASSERT_FALSE(decimals.hasError());
  const auto values = ErcFunctionCoder::decode(ErcFunction::decimals(),
                                               HexToDecimals::hexToBinary(decimals.getData()));
  // The cast to a reference throws std::bad_cast if the decoder yields another type.
  EXPECT_EQ(dynamic_cast<const Uint&>(*values.at(0)).toBigInt(), 18);

  // receiptAccountOf(address): a string holding a JSON object.
  const std::string json = R"({"availableBalance":"5000","chargeAmount":"20","unlockAmount":"7"})";
  // ABI layout of a single string: the offset of its content (0x20, just after this first word),
  // its length in bytes, then the bytes themselves.
  std::string returned = word("20") + word(BigIntExtension::toHexString(json.size())) +
                         hex::encode(Bytes(json.begin(), json.end()));
  // Pads to whole words of 64 hex digits. The JSON has 66 bytes, so 64 + 64 + 132 = 260 digits
  // become (260 + 63) / 64 * 64 = 320.
  returned.resize((returned.size() + 63) / 64 * 64, '0');
  const std::string receiptContract = deploy(hex::decode(returned));
  const ErcFunction receiptOf = ErcFunction::receiptAccountOf(account(0).address);
  const auto reply =
      eth().call(account(0).address, receiptContract, ErcFunctionCoder::encode(receiptOf));
  ASSERT_FALSE(reply.hasError());
  const auto decoded =
      ErcFunctionCoder::decode(receiptOf, HexToDecimals::hexToBinary(reply.getData()));
  const auto receipt = ZorReceiptAccountOf::fromJson(
      nlohmann::json::parse(dynamic_cast<const Utf8String&>(*decoded.at(0)).text()));
  EXPECT_EQ(receipt.availableBalance(), "5000");
  EXPECT_EQ(receipt.chargeAmount(), "20");
  EXPECT_EQ(receipt.unlockAmount(), "7");

  // No data to an account without code: nothing comes back.
  const auto plain = eth().call(account(0).address, account(1).address);
  EXPECT_FALSE(plain.hasError());
  // An empty result is "0x" with no error, the same text getData() gives after an error reply.
  EXPECT_EQ(plain.getData(), "0x");
}

TEST_F(GanacheTest, SendRawTransactionOfGarbageIsAnErrorReply) {
  const auto sent = eth().sendRawTransaction({0x01, 0x02});
  EXPECT_TRUE(sent.hasError());
  // The getter gives "0x" instead of a hash, so callers must check hasError() before they treat it
  // as one.
  EXPECT_EQ(sent.getTransactionHash(), "0x");
  EXPECT_FALSE(sent.error()->message().empty());
}

TEST_F(GanacheTest, TransferSignedByOurKeyIsAcceptedAndMovesExactlyItsValue) {
  const ECKeyPair sender(HexToDecimals::hexToBinary(account(2).privateKey));
  // Checks that the key leads to the node's own address for this account; otherwise the transfer
  // would be signed for a different sender.
  ASSERT_EQ("0x" + hex::encode(sender.address()), account(2).address);

  struct Case {
    const char* name;
    BigInt value;
  };
  // The second amount uses all 18 decimals of an ether, so rounding anywhere on the way would
  // show.
  const Case cases[] = {
      {"one wei", 1},
      {"an odd amount of ether", BigInt("1234567890123456789")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new recipient starts at zero, so its balance afterwards must be exactly the value sent.
    const std::string recipient = "0x" + hex::encode(ECKeyPair::generatePair().address());
    // Read again in each round, because the round before used up a nonce.
    const auto nonce = eth().getTransactionCount(account(2).address);
    const auto gasPrice = eth().gasPrice();
    const auto gas = eth().estimateGas(recipient, {}, account(2).address);
    // After an error reply getGas() returns 0, which would otherwise be signed as the gas limit.
    ASSERT_TRUE(nonce.tryQuantity() && gasPrice.tryQuantity() && gas.tryQuantity());
    const BigInt senderBefore = eth().getBalance(account(2).address).getBalance();

    const EthTransaction tx{.nonce = nonce.getCount(),
                            .gasPrice = gasPrice.getGasPrice(),
                            .gasLimit = gas.getGas(),
                            .to = recipient,
                            .value = c.value,
                            .data = std::nullopt};
    // The chain id is part of what is signed, so it must be the one this node runs.
    const Bytes signedTx =
        sender.signMessage(tx.parameters(), node_->chainId(), 0, HashAlgorithm::Keccak256);
    const auto sent = eth().sendRawTransaction(signedTx);
    ASSERT_FALSE(sent.hasError()) << sent.error()->message();
    // A transaction's hash is the Keccak-256 of its raw signed bytes, so it can be worked out
    // without the node.
    EXPECT_EQ(sent.getTransactionHash(), "0x" + hex::encode(Brevik_Hash::keccak_256(signedTx)));

    const auto receipt = rawCall("eth_getTransactionReceipt", {sent.getTransactionHash()});
    ASSERT_TRUE(receipt.is_object());
    // A mined transaction can still have failed; 0x1 means it was carried out.
    EXPECT_EQ(receipt["status"], "0x1");
    // The node recovers the sender from the signature, so this also checks the signing.
    EXPECT_EQ(receipt["from"], account(2).address);
    EXPECT_EQ(eth().getBalance(recipient).getBalance(), c.value);
    // The sender pays for gas used, not for the limit. At 21000 gas and a price of 2000000000 the
    // fee is 42000000000000 wei, so sending one wei costs 42000000000001.
    const BigInt fee = HexToDecimals::hexToBigInt(receipt["gasUsed"].get<std::string>()) *
                       HexToDecimals::hexToBigInt(receipt["effectiveGasPrice"].get<std::string>());
    EXPECT_EQ(eth().getBalance(account(2).address).getBalance(), senderBefore - c.value - fee);
    EXPECT_EQ(eth().getTransactionCount(account(2).address).getCount(), nonce.getCount() + 1);
  }
}

TEST_F(GanacheTest, TransferSignedForAnotherChainIsRefused) {
  const ECKeyPair sender(HexToDecimals::hexToBinary(account(2).privateKey));
  const std::string recipient = "0x" + hex::encode(ECKeyPair::generatePair().address());
  // Nonce, price and gas limit are all valid here, which leaves the chain id as the reason for the
  // refusal.
  const EthTransaction tx{.nonce = eth().getTransactionCount(account(2).address).getCount(),
                          .gasPrice = eth().gasPrice().getGasPrice(),
                          .gasLimit = 21000,
                          .to = recipient,
                          .value = 1000,
                          .data = std::nullopt};
  // Chain id 3 is what the test networks sign with; this node runs chain 1.
  const auto sent =
      eth().sendRawTransaction(sender.signMessage(tx.parameters(), 3, 0, HashAlgorithm::Keccak256));
  EXPECT_TRUE(sent.hasError());
  EXPECT_EQ(sent.getTransactionHash(), "0x");
  // The recipient is newly generated, so a zero balance shows that nothing was transferred.
  EXPECT_EQ(eth().getBalance(recipient).getBalance(), 0);
}

}  // namespace
}  // namespace zw::chain::eth
