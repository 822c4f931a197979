// Sends through the real main window on the local test network and ganache:
// the send sheet, the summary, the password sheet, the core's signing and
// sending, and what the chain then holds.
#include <gtest/gtest.h>

#include <QTest>
#include <optional>

#include "bridge/tasks.h"
#include "chain_client/ztk/ztk_calls.h"
#include "chain_client/ztk/ztk_standard_struct.h"
#include "chain_client/ztk/ztk_struct.h"
#include "database/db_config.h"
#include "network/initialize/node_list.h"
#include "screen/wallet/sheets/gas_display_bottom_widget.h"
#include "screen/wallet/sheets/password_bottom_widget.h"
#include "screen/wallet/sheets/send_bottom_widget.h"
#include "screen/wallet/sheets/sheets.h"
#include "screen/wallet/sheets/stored_keystores.h"
#include "support/app_test_support.h"
#include "support/wallet_app.h"
#include "testnet/app_service.h"
#include "testnet/contract_deployer.h"
#include "testnet/demo/demo_wallets.h"
#include "wallet/transaction/raw_transaction_util.h"
#include "widget/feedback.h"
#include "widget/sheet_host.h"

namespace zw::sheets {
namespace {

using apptest::waitUntil;
using chain::BigInt;
using testnet::ContractDeployer;
using testnet::DemoData;

constexpr const char* kZor = "000000000001";
constexpr const char* kEther = "010000000002";
constexpr const char* kUsd6 = "010000000106";
constexpr const char* kZorRecipient = "0x0000000000000b0b0001";

// Holds one running app for the whole suite and the steps a test strings together: openSend()
// brings up the sheet, send() fills it in and confirms, sent() or failureShown() waits for the
// outcome, and awaiting the task from openSend() gives the flow's result. Nodes and chain keep
// what earlier tests sent, so tests compare with a count or balance taken beforehand where that
// matters.
class SendEndToEndTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    apptest::WalletApp::Options options;
    // Options are read from this object by the app's constructor, so ganache has to be asked for
    // before the app is made.
    options.ethereum = true;
    app_ = std::make_unique<apptest::WalletApp>(options);
    // The wallets are stored before the app starts, so it comes up with wallets in place.
    app_->storeDemoWallets();
    app_->start();
    // What the splash does at the start of the program: the zorvane nodes.
    net::updateNodeList();
    // Toasts go after a second; the tests read what showed.
    QObject::connect(&frame::Feedback::instance(), &frame::Feedback::changed, [] {
      const auto& current = frame::Feedback::instance().current();
      // The signal can come with no message showing, so the check is needed. The lambda captures
      // nothing and can still reach the list because the list is static.
      if (current) shownTexts_.push_back(current->text);
    });
    const keystore::Keystore wallet = storedKeystores().front();
    // Ganache's first account pays for the deployment and the call below, so the demo wallet is
    // not charged for them.
    ContractDeployer deployer(app_->network().ganache()->url(),
                              app_->network().ganache()->accounts().front().address);
    token6_ = deployer.deploy("TestToken", ContractDeployer::word("6"));
    // 5 of the token, in its six decimals.
    deployer.transact(token6_, "0x40c10f19" + ContractDeployer::word(wallet.address) +
                                   ContractDeployer::word("4c4b40"));
  }
  // Ends the app here and not during static destruction, when Qt's application object may already
  // be gone.
  static void TearDownTestSuite() { app_.reset(); }

  void SetUp() override {
    wallet_ = storedKeystores().front();
    frame::Feedback::instance().dismiss();
    // Cleared after the dismissal, so that anything noted while dismissing goes too.
    shownTexts_.clear();
  }
  void TearDown() override {
    // Faults go first, so that requests made while closing meet a normal network. The wait for
    // background tasks comes last, so that none of them runs on into the next test.
    app_->network().network().clearFaults();
    closeSheets();
    bridge::Tasks::waitForIdle();
  }

  // Dismisses every open sheet, as the backdrop does, and what the last
  // step left on screen, so that the next step's message is its own.
  static void closeSheets() {
    // A flow learns of a close through the event loop and may answer it
    // with another sheet: settle before looking again.
    apptest::settleEvents();
    while (auto* frame = qobject_cast<frame::SheetFrame*>(app_->navigator().currentWidget())) {
      // Closing with no value is the answer of a user who backs out. The loop looks again after
      // settling and ends once the current widget is no longer a sheet.
      frame->closeWith(std::nullopt);
      apptest::settleEvents();
    }
    frame::Feedback::instance().dismiss();
  }

  static data::CoinServiceInfo coin(const std::string& id) {
    // The address of this token is known only after deployment, so its coin is built here. The
    // coin takes the contract without its 0x, hence substr(2). Other ids are read from the service
    // database.
    if (id == kUsd6) {
      // A coin the coin list need not know: the sheet takes it as given.
      const nlohmann::json usd6 =
          testnet::AppService::coin(kUsd6, "USD6", "ETH", token6_.substr(2), "");
      return data::CoinServiceInfo::fromJson(zw::Json::parse(usd6.dump()));
    }
    return data::CoinServiceInfo::fromJson(
        zw::Json::parse(db::serviceDb()->findCoinInfo(id).getSingle().body));
  }

  template <class W>
  static W* shown() {
    // Looks at the navigator's current widget alone. Null therefore means that no sheet is there
    // or that the one in front is of another kind, and a W beneath another sheet is not found.
    auto* frame = qobject_cast<frame::SheetFrame*>(app_->navigator().currentWidget());
    return frame ? qobject_cast<W*>(frame->content()) : nullptr;
  }

  // Opens the send sheet of `id` and waits until its fees are there.
  QCoro::Task<std::optional<QString>> openSend(const std::string& id) {
    SendTarget target(coin(id), wallet_);
    // The flow starts with this call and runs as the event loop turns. The task is kept and handed
    // to the caller, who awaits it after working the sheet.
    auto task = openSendSheet(target, &app_->navigator());
    // Sending stays disabled without a fee option, so typing and clicking before the fees arrive
    // would lead nowhere. The toasts seen so far are printed if they never come.
    EXPECT_TRUE(waitUntil(
        [] {
          auto* sheet = shown<SendBottomWidget>();
          return sheet && !sheet->controller()->isBusy() &&
                 !sheet->controller()->fees().options.empty();
        }))
        << toastText();
    return task;
  }

  // Types the recipient and amount, sends, confirms the summary and types
  // the password. The summary as shown.
  std::vector<QString> send(const QString& recipient, const QString& amount,
                            const QString& password) {
    SendBottomWidget* sheet = shown<SendBottomWidget>();
    EXPECT_NE(sheet, nullptr);
    if (!sheet) return {};
    // Typed as a person does: the field puts the "0x" in front by itself.
    QTest::keyClicks(sheet->recipientField(), recipient.mid(2));
    EXPECT_EQ(sheet->recipientField()->text(), recipient);
    // The field already holds a first amount, so it is selected and the typing replaces it.
    sheet->amountField()->selectAll();
    QTest::keyClicks(sheet->amountField(), amount);
    EXPECT_TRUE(sheet->sendButton()->isEnabled());
    QTest::mouseClick(sheet->sendButton(), Qt::LeftButton);
    // A send that fails before the summary gives an empty list here without failing the test,
    // because some tests expect just that and then read the error.
    if (!waitUntil([] { return shown<GasDisplayBottomWidget>() != nullptr; })) {
      return {};
    }
    std::vector<QString> summary;
    // The texts are copied before OK is clicked, because the labels belong to a sheet that is
    // about to close.
    for (QLabel* value : shown<GasDisplayBottomWidget>()->values())
      summary.push_back(value->text());
    QTest::mouseClick(shown<GasDisplayBottomWidget>()->okButton(), Qt::LeftButton);
    // The password sheet may open in its Waiting face, so typing starts only after it has moved on
    // to another one.
    EXPECT_TRUE(waitUntil([] {
      auto* sheet = shown<PasswordBottomWidget>();
      return sheet && sheet->shownFace() != PasswordSheetController::Face::Waiting;
    }));
    auto* passwordSheet = shown<PasswordBottomWidget>();
    QTest::keyClicks(passwordSheet->passwordField()->lineEdit(), password);
    // Return submits the password. The method does not wait for the outcome, which is left to
    // sent() or failureShown().
    QTest::keyClick(passwordSheet->passwordField()->lineEdit(), Qt::Key_Return);
    return summary;
  }

  // Joins the messages seen since SetUp, as in "[first] [second] ", to explain a failed check
  // after the toasts themselves have gone.
  static std::string toastText() {
    std::string all;
    for (const QString& text : shownTexts_) all += "[" + text.toStdString() + "] ";
    return all;
  }

  // Waits until the send sheet has closed after a send.
  static bool sent() {
    return waitUntil([] { return shown<SendBottomWidget>() == nullptr; });
  }

  // The error toast the send ends with; the send sheet stays.
  static QString failureShown() {
    // The result of the wait is not checked: if no error appears in time, the text below is empty
    // or another message, and the caller's comparison fails.
    waitUntil(
        [] {
          const auto& current = frame::Feedback::instance().current();
          return current && current->kind == frame::Feedback::Kind::Error;
        });
    const auto& current = frame::Feedback::instance().current();
    return current ? current->text : QString();
  }

  // Runs a read-only contract call against the latest block and returns the node's answer as a hex
  // string. It changes nothing on the chain.
  static std::string ethCall(const std::string& to, const std::string& data) {
    const ContractDeployer node(app_->network().ganache()->url(),
                                app_->network().ganache()->accounts().front().address);
    return node.call("eth_call", {{{"to", to}, {"data", data}}, "latest"}).get<std::string>();
  }
  // The balance comes as a hex string in the smallest unit, 18 decimals below one ether.
  static BigInt etherOf(const std::string& address) {
    const ContractDeployer node(app_->network().ganache()->url(),
                                app_->network().ganache()->accounts().front().address);
    return BigInt(node.call("eth_getBalance", {address, "latest"}).get<std::string>());
  }

  // Static because SetUpTestSuite() and the toast listener run without a fixture object. wallet_
  // is a member and is read afresh for each test.
  static inline std::unique_ptr<apptest::WalletApp> app_;
  static inline std::string token6_;
  static inline std::vector<QString> shownTexts_;
  keystore::Keystore wallet_;
};

TEST_F(SendEndToEndTest, ZorReachesTheNodeWithExactlyTheTypedAmount) {
  testnet::ZorNode& node = app_->network().node(1);
  const std::string account = wallet_.getZorId();
  node.setSigner(account, wallet_.pubHash);
  // The chain and fork numbers given to the wallet here must match those passed to
  // verifyTransactions() below, against which the node checks what it receives.
  node.setMaterials(account, {{"chainId", 7}, {"forkId", 2}, {"nonce", "0x0"}});
  node.verifyTransactions(7, 2);

  auto task = openSend(kZor);
  // The typed amount is followed through its two forms: the summary repeats it as 1000.5, and the
  // node receives it with 18 decimals as 1000500000000000000000.
  const auto summary = send(QString::fromLatin1(kZorRecipient), "1000.5", DemoData::kPassword);
  ASSERT_EQ(summary.size(), 4u);
  EXPECT_EQ(summary[0], QString::fromStdString(account));
  EXPECT_EQ(summary[1], QString::fromLatin1(kZorRecipient));
  EXPECT_EQ(summary[2], QStringLiteral("1000.5 ZOR"));
  EXPECT_EQ(summary[3], QStringLiteral("0.0049 ZOR"));
  ASSERT_TRUE(sent()) << toastText();
  const std::optional<QString> hash = apptest::await(std::move(task));
  ASSERT_TRUE(hash.has_value());
  const auto accepted = node.acceptedTransactions();
  // Exactly one, so this test counts on no earlier test having had a transaction accepted by the
  // same node.
  ASSERT_EQ(accepted.size(), 1u);
  // The flow's result is the transaction's hash, and it has to be the one the node recorded.
  EXPECT_EQ(QString::fromStdString(accepted[0].hash), *hash);
  EXPECT_EQ(accepted[0].to, kZorRecipient);
  EXPECT_EQ(accepted[0].value, BigInt("1000500000000000000000"));
  // This fits the fee in the summary: 0.0049 ZOR is 4900000000000000 units, or 49000 units of gas
  // at this price.
  EXPECT_EQ(accepted[0].gasPrice, BigInt("100000000000"));
}

TEST_F(SendEndToEndTest, AZtkTwentyTransferCarriesTheAmountToTheContract) {
  testnet::ZorNode& node = app_->network().node(1);
  // The node still lists earlier transactions, so the test checks that the count grew and then
  // looks at the last one accepted.
  const size_t before = node.sentTransactions().size();
  auto task = openSend(DemoData::kTokenCurrencyId);
  send(QString::fromLatin1(kZorRecipient), "2.25", DemoData::kPassword);
  ASSERT_TRUE(sent()) << toastText();
  ASSERT_TRUE(apptest::await(std::move(task)).has_value());
  const auto accepted = node.acceptedTransactions();
  ASSERT_FALSE(accepted.empty());
  ASSERT_GT(node.sentTransactions().size(), before);
  const auto& tx = accepted.back();
  // A token transfer goes to the contract and carries no coin of its own. The real recipient and
  // amount are in the data, which is decoded below: 2.25 becomes 2250000000000000000.
  EXPECT_EQ(tx.to, DemoData::kTokenContract);
  EXPECT_EQ(tx.value, 0);
  const auto payload = chain::ZtkStruct::fromRawData(tx.data);
  EXPECT_TRUE(payload->method() ==
              chain::Ztk20Transfer(kZorRecipient, BigInt("2250000000000000000")))
      << payload->method().toJson().dump();
}

TEST_F(SendEndToEndTest, EtherAndASixDecimalTokenArriveExactlyOnGanache) {
  // 38 zeros and e1 make the 40 digits of an address. With no capitals in it, no checksum applies.
  const std::string etherTo = "0x" + std::string(38, '0') + "e1";
  // Taken before the send, so that the test measures the increase and does not depend on an
  // untouched account.
  const BigInt before = etherOf(etherTo);
  auto ether = openSend(kEther);
  const auto etherSummary = send(QString::fromStdString(etherTo), "0.75", DemoData::kPassword);
  ASSERT_EQ(etherSummary.size(), 4u);
  EXPECT_EQ(etherSummary[2], QStringLiteral("0.75 ETH"));
  ASSERT_TRUE(sent()) << toastText();
  ASSERT_TRUE(apptest::await(std::move(ether)).has_value());
  EXPECT_EQ(etherOf(etherTo) - before, BigInt("750000000000000000"));

  const std::string tokenTo = "0x" + std::string(39, '0') + "f";
  auto token = openSend(kUsd6);
  const auto tokenSummary = send(QString::fromStdString(tokenTo), "1.25", DemoData::kPassword);
  ASSERT_EQ(tokenSummary.size(), 4u);
  EXPECT_EQ(tokenSummary[2], QStringLiteral("1.25 USD6")) << "the token's own decimals";
  ASSERT_TRUE(sent()) << toastText();
  ASSERT_TRUE(apptest::await(std::move(token)).has_value());
  // A selector followed by the holder's address as one word, without its 0x.
  const std::string balance =
      ethCall(token6_, "0x70a08231" + ContractDeployer::word(tokenTo.substr(2)));
  // 1.25 with six decimals is 1250000. The whole balance can be compared because the contract was
  // deployed for this suite and this address has received nothing before.
  EXPECT_EQ(BigInt(balance), BigInt(1250000));
}

TEST_F(SendEndToEndTest, FailuresEndWithTheirMessageAndNothingSent) {
  testnet::ZorNode& node = app_->network().node(1);
  {
    const size_t before = node.sentTransactions().size();
    auto task = openSend(kZor);
    send(QString::fromLatin1(kZorRecipient), "1", "not the password");
    EXPECT_EQ(failureShown(), QStringLiteral("The password is wrong."));
    EXPECT_EQ(node.sentTransactions().size(), before);
    EXPECT_NE(shown<SendBottomWidget>(), nullptr) << "the sheet stays with its inputs";
    closeSheets();
    // Closing the sheet after a failure ends the flow with no hash.
    EXPECT_EQ(apptest::await(std::move(task)), std::nullopt);
  }
  {
    // More than the wallet holds: the node refuses to estimate the transfer.
    const std::string to = "0x" + std::string(39, '0') + "d";
    auto task = openSend(kUsd6);
    SendBottomWidget* sheet = shown<SendBottomWidget>();
    ASSERT_NE(sheet, nullptr);
    // The steps of send() are written out because that helper waits for a summary, which does not
    // come here, and the toast could be gone by the time it gave up.
    QTest::keyClicks(sheet->recipientField(), QString::fromStdString(to.substr(2)));
    sheet->amountField()->selectAll();
    QTest::keyClicks(sheet->amountField(), "1000");
    QTest::mouseClick(sheet->sendButton(), Qt::LeftButton);
    EXPECT_EQ(failureShown(), QStringLiteral("The transaction could not be sent.\nThe network "
                                             "could not estimate the gas for this transfer."));
    EXPECT_EQ(shown<GasDisplayBottomWidget>(), nullptr) << "no summary, nothing signed";
    closeSheets();
    apptest::await(std::move(task));
  }
  {
    const size_t before = node.sentTransactions().size();
    auto task = openSend(kZor);
    // Injected after openSend(), so that the fees load normally and the failure falls on the send
    // itself. TearDown() removes it.
    app_->network().network().injectFault("/v1/rpc/node/1", testnet::Fault::httpStatus(500));
    send(QString::fromLatin1(kZorRecipient), "1", DemoData::kPassword);
    EXPECT_EQ(failureShown(), QStringLiteral("The transaction could not be sent.\nThe server sent "
                                             "an answer the wallet cannot use."));
    EXPECT_EQ(node.sentTransactions().size(), before);
    closeSheets();
    // The result does not matter here; awaiting lets the flow finish before the test does.
    apptest::await(std::move(task));
  }
}

TEST_F(SendEndToEndTest, ABitcoinSheetClosesWithServiceUnavailable) {
  SendTarget target(coin("020000000003"), wallet_);
  // This sheet closes by itself, so the task can be awaited at once. The optional text that holds
  // a hash after a send holds the reason here.
  EXPECT_EQ(apptest::await(openSendSheet(target, &app_->navigator())),
            QStringLiteral("The fee cannot be estimated right now. Please try again later."));
}

}  // namespace
}  // namespace zw::sheets
