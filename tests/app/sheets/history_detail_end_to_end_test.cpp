// A ZTK transfer from send to detail: the wallet signs and sends it to a node
// of the local test network, the explorer lists it, the history updater
// stores it, and the history row opens the sheet with the decoded transfer.
#include <gtest/gtest.h>

#include <QWidget>
#include <optional>

#include "bridge/tasks.h"
#include "chain_client/crypto/ec_key_pair.h"
#include "common/app_config.h"
#include "database/app_support_dir.h"
#include "database/db_config.h"
#include "keystore/scrypt_kdf_params.h"
#include "network/config/config_dir.h"
#include "network/config/configuration.h"
#include "network/initialize/api_list.h"
#include "network/initialize/node_list.h"
#include "network/initialize/user_agent.h"
#include "network/updater/history_updater.h"
#include "sheets/history_detail_opener.h"
#include "sheets/label_description_with_button_box.h"
#include "sheets/label_long_description_box.h"
#include "sheets/sheet_test_support.h"
#include "support/app_test_support.h"
#include "temp_dir.h"
#include "testnet/app_service.h"
#include "testnet/local_test_network.h"
#include "wallet/transaction/raw_transaction_util.h"
#include "wallet/transaction/value_converter.h"
#include "wallet_test_support.h"

namespace zw::sheets {
namespace {

using chain::BigInt;
using nlohmann::json;

// The same id ties the steps together: the coin list entry, the lookup of the stored token, the
// history search and the "Service ID" line the sheet is expected to show.
constexpr const char* kTokenId = "000000000123";
// Without a "0x" prefix, so the test adds one wherever it hands the contract to the node or the
// explorer.
constexpr const char* kContract = "000000000000000c0de2";  // as the coin list keeps it
constexpr const char* kRecipient = "0x0000000000000b0b0001";

// Runs the client's process-wide settings against a local network and a temporary directory. SetUp
// points the configuration and the databases there, and TearDown puts the settings back so that
// later tests in the same process don't inherit them.
class HistoryDetailEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A low scrypt cost keeps making the test's keystore quick; TearDown restores the standard
    // one.
    keystore::ScryptKdfParams::setFreshCost({1024, 1, 1});
    local_.emplace(testnet::LocalTestNetwork::Options{0, 1, false});
    // The order counts: the client files are written and their directory is set before initConfig
    // and the API and node lists are loaded.
    local_->writeClientFiles(dir_.path() / "config");
    config::setConfigDir(dir_.path() / "config");
    db::setApplicationSupportDirectory(dir_.path() / "data");
    config::initConfig();
    net::initUserAgent({"zorwallet", "1.0.0", "1"});
    net::loadApiList();
    net::updateNodeList();
    // The expected lines of the sheet are English text.
    testing::useEnglish();
  }
  void TearDown() override {
    // Background tasks finish first, while the directories and the local network they may use are
    // still in place.
    bridge::Tasks::waitForIdle();
    keystore::ScryptKdfParams::setFreshCost(keystore::ScryptKdfParams::kStandardCost);
    db::setApplicationSupportDirectory(std::nullopt);
    config::setConfigDir({});
  }

  // Declared before the network, so it is destroyed after it: the directory outlives the server
  // whose client files it holds.
  wallet::testing::TempDir dir_;
  std::optional<testnet::LocalTestNetwork> local_;
};

TEST_F(HistoryDetailEndToEndTest, ASentTokenTransferOpensWithItsDecodedTransfer) {
  // The wallet, its token and what the node knows of both.
  const auto privateKey = wallet::testing::testPrivateKey(1);
  const keystore::Keystore keystore = wallet::testing::makeKeystore(
      privateKey, "pw", keystore::ZorId{"00000000000a11ce", 1}, "main");
  const std::string account = keystore.getZorId();
  testnet::ZorNode& node = local_->node(1);
  node.setSigner(account, keystore.pubHash);
  // The transaction count and the nonce in the materials below agree on 5.
  node.setTransactionCount(account, "0x5");
  node.setMaterials(account, {{"chainId", 7}, {"forkId", 2}, {"nonce", "0x5"}});
  // The same chain id 7 and fork id 2 as in the materials above, which the wallet's transaction
  // has to match.
  node.verifyTransactions(7, 2);
  node.setContract("0x" + std::string(kContract),
                   {{"name", "Token"}, {"symbol", "TTK"}, {"type", "ztk20"}});
  // What the transfer and its fee need.
  node.setBalance(account, "0xde0b6b3a7640000");  // 1 ZOR
  // In units of 10^-18: 0x1bc16d674ec80000 is 2 * 10^18, which covers the 1.5 * 10^18 sent below.
  node.setContractAccount("0x" + std::string(kContract), account,
                          {{"balance", "0x1bc16d674ec80000"}, {"state", "normal"}});  // 2 TTK
  const json coins = json::array({testnet::AppService::coin("000000000001", "ZOR", "ZOR"),
                                  testnet::AppService::coin(kTokenId, "TTK", "ZOR", kContract)});
  for (const auto& entry : coins) {
    const data::CoinServiceInfo coin =
        data::CoinServiceInfo::fromJson(zw::Json::parse(entry.dump()));
    // The whole JSON entry goes in as the body, which is what the token is parsed from again
    // further down.
    db::serviceDb()->coinInfo().insertOrUpdate(db::CoinInfoData(
        *coin.currencyId, coin.dappSymbol.value_or(""), "ZOR", coin.contract, 0, entry.dump()));
  }
  const db::KeystoreData walletRow(keystore.pubHash, 0, keystore.toJson().dump());
  db::serviceDb()->keystore().insertOrUpdate(walletRow);
  // Read back from the database rather than taken from the loop, so the transfer uses the token as
  // it was stored.
  const data::CoinServiceInfo token = data::CoinServiceInfo::fromJson(
      zw::Json::parse(db::serviceDb()->findCoinInfo(kTokenId).getSingle().body));

  // Send 1.5 of the token.
  const BigInt amount = wallet::ValueConverter::decimalStringToBigInt("1.5", 18, "en_US");
  const wallet::WalletContext context = wallet::WalletContext::fromConfiguration();
  // The calculation carries the amount on to the send request, which is given none of its own.
  const wallet::CalcResult calc =
      wallet::RawTransactionUtil::calcZorGas(context, token, kRecipient, amount);
  const std::string hash = wallet::RawTransactionUtil::sendZorTransaction(
      context, wallet::SendRequest::fromCalculation(token, calc, kRecipient, BigInt(1000000000)),
      chain::ECKeyPair(privateKey), keystore);
  const auto accepted = node.acceptedTransactions();
  // Fatal on failure, since the next line indexes the list.
  ASSERT_EQ(accepted.size(), 1u);
  // The explorer's record is filled from this transaction, so the input the sheet decodes is what
  // the wallet really signed. Its value is "0" because a token transfer keeps its amount in the
  // input.
  const auto& tx = accepted[0];

  // The explorer lists what the node accepted, as it does once a block holds it.
  local_->explorer().putTransaction(hash, {{"blockNumber", "77"},
                                           {"hash", hash},
                                           {"from", tx.from},
                                           {"to", tx.to},
                                           {"value", "0"},
                                           {"gas", tx.gasLimit.str()},
                                           {"gasUsed", tx.gasLimit.str()},
                                           {"gasPrice", tx.gasPrice.str()},
                                           {"input", "0x" + chain::hex::encode(tx.data)},
                                           {"nonce", tx.nonce.str()},
                                           {"type", "ZTK"},
                                           {"status", 1},
                                           {"timestamp", "2021-05-03T15:04:05"},
                                           {"workNodes", tx.warrantNodes}});
  // Listed apart from the transaction and joined to it by the hash. The amount here is the decimal
  // "1.5", not the base units.
  local_->explorer().addTransfer("0x" + std::string(kContract), account,
                                 {{"ztkType", "ZTK20"},
                                  {"txHash", hash},
                                  {"contract", "0x" + std::string(kContract)},
                                  {"from", account},
                                  {"to", kRecipient},
                                  {"amount", "1.5"},
                                  {"status", 1}});
  net::HistoryUpdater(
      std::make_shared<net::UpdaterContext>(net::UpdaterContext::fromConfiguration()))
      .updateHistories({walletRow}, db::serviceDb()->allCoinInfoList().get());
  // Found by wallet, token and the hash the send returned, which shows that the updater stored
  // this very transfer.
  const auto history =
      db::personalizeDb()->findHistory(keystore.pubHash, kTokenId, hash).getSingleOrNull();
  ASSERT_TRUE(history.has_value());

  // The row opens the sheet, as the coin's history list does.
  QWidget window;
  window.resize(420, 800);
  window.show();
  HistoryDetailBottomWidget* sheet =
      apptest::await(HistoryDetailOpener::open(token, keystore, *history));
  // The window now owns the sheet and deletes it at the end of the test. Setting a parent hides a
  // widget, hence the show() that follows.
  sheet->setParent(&window);
  sheet->show();
  // Fatal, because the rows are reached by index and by back() below.
  ASSERT_EQ(sheet->rowBoxes().size(), 15u);
  // The cast gives null if the second row is of another kind, which the next line catches.
  auto* hashRow = dynamic_cast<LabelDescriptionWithButtonBox*>(sheet->rowBoxes()[1]);
  ASSERT_NE(hashRow, nullptr);
  EXPECT_EQ(hashRow->valueText()->text(), QString::fromStdString(hash));
  auto* decoded = dynamic_cast<LabelLongDescriptionBox*>(sheet->rowBoxes().back());
  ASSERT_NE(decoded, nullptr);
  const QStringList lines = decoded->view()->toPlainText().split(QLatin1Char('\n'));
  const QStringList transfer = {
      "[ZTK Information]",           "Name : TTK coin",
      "Service ID : 000000000123",   "Blockchain Gateway : Not supported.",
      "ZTK : ZTK20 (0x14)",          "Method : TRANSFER (0x1)",
      "To : 0x0000000000000b0b0001", "Value : 1.5 TTK"};
  // Keeps the start position below from going negative: with the 8 expected lines, a text of 20
  // lines is compared from index 12 to its end.
  ASSERT_GE(lines.size(), transfer.size());
  EXPECT_EQ(lines.mid(lines.size() - transfer.size()), transfer);
  // These two stand outside the compared tail, so they are looked for anywhere in the text.
  EXPECT_TRUE(lines.contains(QStringLiteral("From : ") + QString::fromStdString(account)));
  EXPECT_TRUE(lines.contains(QStringLiteral("Type : ZTK (1)")));
}

}  // namespace
}  // namespace zw::sheets
