// The send sheet driven through the real main window on the local test
// network and ganache, as a person drives it: keys, clicks and the
// clipboard. Shared by the send suites; each suite's program starts its own
// window and network.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <optional>

#include "bridge/tasks.h"
#include "chain_client/crypto/hash.h"
#include "chain_client/ztk/ztk_calls.h"
#include "chain_client/ztk/ztk_standard_struct.h"
#include "chain_client/ztk/ztk_struct.h"
#include "common/hex_prefix.h"
#include "database/db_config.h"
#include "frame/defines/translations.h"
#include "frame/defines/web_page_launch.h"
#include "frame/widget/feedback.h"
#include "frame/widget/ports.h"
#include "frame/widget/sheet_host.h"
#include "network/initialize/node_list.h"
#include "services/app_updaters.h"
#include "services/keystore_service.h"
#include "sheets/gas_display_bottom_widget.h"
#include "sheets/password_bottom_widget.h"
#include "sheets/send_bottom_widget.h"
#include "sheets/sheet_test_support.h"
#include "sheets/sheets.h"
#include "support/app_test_support.h"
#include "support/sheet_input.h"
#include "support/wallet_app.h"
#include "testnet/app_service.h"
#include "testnet/contract_deployer.h"
#include "testnet/demo/demo_wallets.h"
#include "wallet/transaction/raw_transaction_util.h"
#include "web/scheme/deep_link_dispatcher.h"

namespace zw::sheets {
namespace {

using apptest::waitUntil;
using chain::BigInt;
using namespace std::chrono_literals;
using testnet::ContractDeployer;
using testnet::DemoData;

constexpr const char* kZor = "000000000001";
constexpr const char* kEther = "010000000002";
constexpr const char* kUsd6 = "010000000106";
constexpr const char* kZorRecipient = "0x0000000000000b0b0001";

// The pages a send hands to the browser.
class RecordingOpener : public frame::UrlOpener {
 public:
  bool open(const QUrl& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<QUrl> opened;
};

class SendSheetFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    apptest::WalletApp::Options options;
    options.ethereum = true;
    app_ = std::make_unique<apptest::WalletApp>(options);
    app_->storeDemoWallets();
    app_->start();
    // What the splash and the home screen do: the zorvane nodes, the coin
    // list and every wallet's balances, which the send sheet checks
    // amounts against.
    net::updateNodeList();
    apptest::await(services::refreshData());
    // Toasts go after a second; the tests read what showed.
    QObject::connect(&frame::Feedback::instance(), &frame::Feedback::changed, [] {
      const auto& current = frame::Feedback::instance().current();
      if (current) shownTexts_.push_back(current->text);
    });
    const keystore::Keystore wallet = apptest::await(services::KeystoreService::list()).front();
    ContractDeployer deployer(app_->network().ganache()->url(),
                              app_->network().ganache()->accounts().front().address);
    token6_ = deployer.deploy("TestToken", ContractDeployer::word("6"));
    // 5 of the token, in its six decimals.
    deployer.transact(token6_, "0x40c10f19" + ContractDeployer::word(wallet.address) +
                                   ContractDeployer::word("4c4b40"));
    // Its balance as the balance updater reads it for a coin of the list.
    const data::CoinServiceInfo usd6 = coin(kUsd6);
    db::CoinInfoData row(kUsd6, "USD6", "ETH", usd6.contract, 99, usd6.toJson().dump());
    apptest::await(services::updateBalance(db::serviceDb()->allKeystoreList().get(), {row}));
  }
  static void TearDownTestSuite() { app_.reset(); }

  void SetUp() override {
    wallet_ = apptest::await(services::KeystoreService::list()).front();
    frame::Feedback::instance().dismiss();
    shownTexts_.clear();
    opener_ = std::make_shared<RecordingOpener>();
    frame::provide<frame::UrlOpener>(app_->window(), opener_);
  }
  void TearDown() override {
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
      frame->closeWith(std::nullopt);
      apptest::settleEvents();
    }
    frame::Feedback::instance().dismiss();
  }

  static data::CoinServiceInfo coin(const std::string& id) {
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
    frame::SheetFrame* frame = shownFrame();
    return frame ? qobject_cast<W*>(frame->content()) : nullptr;
  }

  // The sheet on top and the scroll area its content sits in; none without a
  // sheet.
  static frame::SheetFrame* shownFrame() {
    return qobject_cast<frame::SheetFrame*>(app_->navigator().currentWidget());
  }
  static QScrollArea* shownScroll() {
    frame::SheetFrame* frame = shownFrame();
    return frame ? frame->findChild<QScrollArea*>() : nullptr;
  }

  // Waits until the send sheet shows with its fees loaded, taking input.
  static bool sendSheetReady() {
    return waitUntil(
        [] {
          auto* sheet = shown<SendBottomWidget>();
          return sheet && !sheet->controller()->isBusy() &&
                 !sheet->controller()->fees().options.empty() && apptest::takesInput(sheet);
        });
  }

  // Opens the send sheet of `id` and waits until its fees are there.
  QCoro::Task<std::optional<QString>> openSend(const std::string& id) {
    return openSend(coin(id));
  }
  QCoro::Task<std::optional<QString>> openSend(const data::CoinServiceInfo& sent) {
    SendTarget target(sent, wallet_);
    auto task = openSendSheet(target, &app_->navigator());
    EXPECT_TRUE(sendSheetReady()) << toastText();
    return task;
  }

  // A click at the end of a field, where a person clicks to add to it.
  static void clickInto(QLineEdit* field) {
    QTest::mouseClick(field, Qt::LeftButton, {},
                      QPoint(field->width() - 4, field->height() / 2));
  }
  static void clickInto(frame::AddressField* field) {
    QWidget* area = field->viewport();
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(area->width() - 2, area->height() - 2));
  }
  static void paste(QWidget* into, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(into, Qt::Key_V, Qt::ControlModifier);
  }
  // Back to the empty field, by keys.
  static void clearRecipient(SendBottomWidget* sheet) {
    clickInto(sheet->recipientField());
    QTest::keyClick(sheet->recipientField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(sheet->recipientField(), Qt::Key_Backspace);
  }
  // Types after what the empty field shows ("0x"): the digits of an address.
  static void typeRecipient(SendBottomWidget* sheet, const QString& digits) {
    clickInto(sheet->recipientField());
    QTest::keyClicks(sheet->recipientField(), digits);
  }
  static void typeAmount(SendBottomWidget* sheet, const QString& amount) {
    clickInto(sheet->amountField());
    QTest::keyClick(sheet->amountField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(sheet->amountField(), Qt::Key_Backspace);
    QTest::keyClicks(sheet->amountField(), amount);
  }

  // Presses "send" and waits for the summary.
  static GasDisplayBottomWidget* openSummary(SendBottomWidget* sheet) {
    QTest::mouseClick(sheet->sendButton(), Qt::LeftButton);
    return readySummary();
  }
  // The summary once it is up and takes input, as a person waits for it.
  static GasDisplayBottomWidget* readySummary() {
    if (!waitUntil(
            [] {
              auto* summary = shown<GasDisplayBottomWidget>();
              return summary && apptest::takesInput(summary);
            },
            20s)) {
      return nullptr;
    }
    return shown<GasDisplayBottomWidget>();
  }
  static std::vector<QString> texts(const GasDisplayBottomWidget* summary) {
    std::vector<QString> values;
    for (const frame::SelectableText* value : summary->values()) values.push_back(value->text());
    return values;
  }
  // The summary's own close control, in its title row.
  static void closeSummary() {
    ASSERT_NE(readySummary(), nullptr);
    auto* frame = qobject_cast<frame::SheetFrame*>(app_->navigator().currentWidget());
    ASSERT_NE(frame, nullptr);
    auto* close = frame->findChild<QToolButton*>(QStringLiteral("sheetClose"));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] {
      auto* sheet = shown<SendBottomWidget>();
      return sheet && !sheet->controller()->isBusy();
    }));
  }

  // Confirms the summary and types the password.
  static void confirmAndUnlock(const QString& password) {
    ASSERT_NE(readySummary(), nullptr);
    QTest::mouseClick(shown<GasDisplayBottomWidget>()->okButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] {
      auto* sheet = shown<PasswordBottomWidget>();
      return sheet && sheet->shownFace() != PasswordSheetController::Face::Waiting &&
             apptest::takesInput(sheet);
    }));
    auto* passwordSheet = shown<PasswordBottomWidget>();
    QTest::keyClicks(passwordSheet->passwordField()->lineEdit(), password);
    QTest::keyClick(passwordSheet->passwordField()->lineEdit(), Qt::Key_Return);
  }

  // Types the recipient and amount, sends, confirms the summary and types
  // the password. The summary as shown.
  std::vector<QString> send(const QString& recipient, const QString& amount,
                            const QString& password) {
    SendBottomWidget* sheet = shown<SendBottomWidget>();
    EXPECT_NE(sheet, nullptr);
    if (!sheet) return {};
    // Typed as a person does: the field puts the "0x" in front by itself.
    clickInto(sheet->recipientField());
    QTest::keyClicks(sheet->recipientField(), recipient.mid(2));
    EXPECT_EQ(sheet->recipientField()->text(), recipient);
    typeAmount(sheet, amount);
    EXPECT_TRUE(sheet->sendButton()->isEnabled()) << sheet->amountMessage()->text().toStdString();
    GasDisplayBottomWidget* summary = openSummary(sheet);
    if (!summary) return {};
    const std::vector<QString> shownValues = texts(summary);
    confirmAndUnlock(password);
    return shownValues;
  }

  // The wallet's own hash of the transaction `node` was last given, and that
  // it was given exactly one more than `before`.
  static QString hashOfLastGiven(testnet::ZorNode& node, size_t before) {
    const auto given = node.calls("zor_sendRawTransaction");
    EXPECT_EQ(given.size(), before + 1) << "sent once";
    if (given.empty()) return {};
    const chain::Bytes raw =
        chain::hex::decode(zw::stripHexPrefix(given.back()["params"][0].get<std::string>()));
    return QString::fromStdString("0x" + chain::hex::encode(chain::Brevik_Hash::sha3_256(raw)));
  }

  static std::string toastText() {
    std::string all;
    for (const QString& text : shownTexts_) all += "[" + text.toStdString() + "] ";
    return all;
  }

  // Waits until the sheet shows the outcome of a send.
  static bool sent() {
    return waitUntil(
        [] {
          auto* sheet = shown<SendBottomWidget>();
          return sheet && sheet->showsOutcome();
        });
  }
  // Leaves the outcome with its own button; the sheet closes.
  static void finish() {
    QTest::mouseClick(shown<SendBottomWidget>()->doneButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([] { return shown<SendBottomWidget>() == nullptr; }));
  }

  // The error toast the send ends with; the send sheet stays.
  static QString failureShown() {
    waitUntil(
        [] {
          const auto& current = frame::Feedback::instance().current();
          return current && current->kind == frame::Feedback::Kind::Error;
        });
    const auto& current = frame::Feedback::instance().current();
    return current ? current->text : QString();
  }

  static std::string ethCall(const std::string& to, const std::string& data) {
    const ContractDeployer node(app_->network().ganache()->url(),
                                app_->network().ganache()->accounts().front().address);
    return node.call("eth_call", {{{"to", to}, {"data", data}}, "latest"}).get<std::string>();
  }
  static BigInt etherOf(const std::string& address) {
    const ContractDeployer node(app_->network().ganache()->url(),
                                app_->network().ganache()->accounts().front().address);
    return BigInt(node.call("eth_getBalance", {address, "latest"}).get<std::string>());
  }

  static inline std::unique_ptr<apptest::WalletApp> app_;
  static inline std::string token6_;
  static inline std::vector<QString> shownTexts_;
  keystore::Keystore wallet_;
  std::shared_ptr<RecordingOpener> opener_;
};


}  // namespace
}  // namespace zw::sheets
