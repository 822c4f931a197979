// Links of a partner service delivered to the real main window, against the
// local test network and a partner service on HTTPS that records what it
// receives: the wallet question names who asks, the session question shows
// who proved to be asking before any password, declining sends the partner
// nothing further, and a callback that fails after a transaction was sent is
// a warning that keeps the hash.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <filesystem>

#include "bridge/tasks.h"
#include "chain_client/utils/hex.h"
#include "common/log.h"
#include "database/db_config.h"
#include "frame/defines/background_support.h"
#include "frame/defines/translations.h"
#include "frame/widget/feedback.h"
#include "frame/widget/navigator.h"
#include "frame/widget/sheet_host.h"
#include "network/config/configuration.h"
#include "network/initialize/node_list.h"
#include "sheets/keystore_selector_bottom_widget.h"
#include "sheets/partner_signing_sheet.h"
#include "sheets/password_bottom_widget.h"
#include "support/app_test_support.h"
#include "support/sheet_input.h"
#include "support/wallet_app.h"
#include "testnet/demo/demo_wallets.h"
#include "testnet/partner_service.h"
#include "testnet/scoped_http_client_options.h"
#include "testnet/test_certificate_authority.h"

namespace zw::sheets {
namespace {

namespace fs = std::filesystem;
using apptest::waitUntil;
using testnet::PartnerService;
using namespace std::chrono_literals;

class PartnerLinksEndToEndTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ca_ = std::make_unique<testnet::TestCertificateAuthority>();
    app_ = std::make_unique<apptest::WalletApp>();
    // The partner's certificate is issued by the test's own authority,
    // which the wallet trusts as its configured extra CA.
    fs::copy_file(ca_->caFile(), app_->configDir() / config::kExtraCaFileName,
                  fs::copy_options::overwrite_existing);
    app_->storeDemoWallets();
    app_->start();
    net::updateNodeList();
    partnerNet_ = std::make_unique<testnet::TestNetwork>(ca_->issue());
    testnet::ZorNode& node = app_->network().node(1);
    partner_ = &partnerNet_->mount<PartnerService>(node, node.url());
    watcher_ = std::make_unique<QObject>();
    QObject::connect(&frame::Feedback::instance(), &frame::Feedback::changed, watcher_.get(), [] {
      const auto& current = frame::Feedback::instance().current();
      if (!current) return;
      shownTexts_.push_back(current->text);
      shownKinds_.push_back(current->kind);
    });
    apptest::await(frame::BackgroundSupport::instance().startDeliverWatch());
  }
  static void TearDownTestSuite() {
    apptest::await(frame::BackgroundSupport::instance().stopDeliverWatch());
    watcher_.reset();
    // The partner speaks to a node of the wallet's network: it goes first.
    partnerNet_.reset();
    app_.reset();
    ca_.reset();
  }
  void SetUp() override {
    app_->navigator().popUntil("/");
    ASSERT_TRUE(app_->waitForRoute("/"));
    frame::Feedback::instance().dismiss();
    clearShown();
    partnerNet_->clearRequests();
  }
  void TearDown() override {
    partnerNet_->clearFaults();
    app_->navigator().popUntil("/");
    bridge::Tasks::waitForIdle();
  }

  // A link of the partner, stored for the running program as one arrives.
  static void deliver(const std::string& type, const nlohmann::json& request) {
    apptest::await(frame::BackgroundSupport::pendingScheme(
        QString::fromStdString("type=" + type + ";" + request.dump())));
  }
  static nlohmann::json authentication() {
    return {{"session", "s-1"},
            {"scope", partner_->url(PartnerService::kAuthPath)},
            {"callback", partner_->url(PartnerService::kCallbackPath)}};
  }

  template <class W>
  static W* sheet(const char* route) {
    W* found = nullptr;
    waitUntil(
        [&] {
          auto* frame = qobject_cast<frame::SheetFrame*>(app_->navigator().currentWidget());
          found = frame && app_->navigator().currentName() == route
                      ? qobject_cast<W*>(frame->content())
                      : nullptr;
          // As a person waits for the faded confirmation to come up.
          return found != nullptr && found->isVisible() && apptest::takesInput(found);
        },
        20s);
    return found;
  }
  static KeystoreSelectorBottomWidget* selector() {
    auto* found = sheet<KeystoreSelectorBottomWidget>("keystore_selector");
    if (found) {
      waitUntil([&] { return !found->cards().empty() && apptest::takesInput(found); }, 10s);
    }
    return found;
  }
  // Types the password as a person does and confirms with Enter.
  static void typePassword() {
    auto* password = sheet<PasswordBottomWidget>("password");
    ASSERT_NE(password, nullptr);
    ASSERT_TRUE(waitUntil([&] {
      return password->shownFace() != PasswordSheetController::Face::Waiting &&
             apptest::takesInput(password);
    }));
    QTest::keyClicks(password->passwordField()->lineEdit(),
                     QString::fromLatin1(testnet::DemoData::kPassword));
    QTest::keyClick(password->passwordField()->lineEdit(), Qt::Key_Return);
  }
  // The chain's node ready to take `wallet`'s transfers, and the pull `id`
  // handing over a transfer of `amount` units to the test recipient.
  static testnet::ZorNode& readyToTransfer(const keystore::Keystore& wallet, const std::string& id,
                                           uint8_t amount) {
    testnet::ZorNode& node = app_->network().node(1);
    node.setSigner(wallet.getZorId(), wallet.pubHash);
    node.setTransactionCount(wallet.getZorId(), "0x2");
    partner_->setPullBody(id, PartnerService::transferBody(amount));
    return node;
  }
  // The signing confirmation approved and the password typed, as a person
  // does.
  static void approveWithPassword() {
    auto* confirmation = sheet<PartnerSigningSheet>("partner_signing");
    ASSERT_NE(confirmation, nullptr);
    QTest::mouseClick(confirmation->approveButton(), Qt::LeftButton);
    typePassword();
  }
  // Whether `text` was shown, as a `kind` when one is given.
  static bool wasShown(const QString& text, std::chrono::milliseconds timeout = 30s,
                       std::optional<frame::Feedback::Kind> kind = std::nullopt) {
    return waitUntil(
        [&] {
          for (std::size_t i = 0; i < shownTexts_.size(); ++i) {
            if (shownTexts_[i] == text && (!kind || shownKinds_[i] == *kind)) return true;
          }
          return false;
        },
        timeout);
  }
  static void clearShown() {
    shownTexts_.clear();
    shownKinds_.clear();
  }
  static std::string everythingShown() {
    std::string all;
    for (const QString& text : shownTexts_) all += "[" + text.toStdString() + "] ";
    return all;
  }
  static std::vector<QString> linesOf(PartnerSigningSheet& confirmation) {
    std::vector<QString> lines;
    for (frame::SelectableText* value : confirmation.values()) lines.push_back(value->text());
    return lines;
  }

  // Opens session "s-1" for the first wallet of the selector, as a person
  // does; that wallet.
  static keystore::Keystore openSession() {
    deliver("ma", authentication());
    KeystoreSelectorBottomWidget* wallets = selector();
    EXPECT_NE(wallets, nullptr);
    if (!wallets) return {};
    const keystore::Keystore chosen = wallets->controller()->keystores().front();
    QTest::mouseClick(wallets->cards().front(), Qt::LeftButton);
    auto* confirmation = sheet<PartnerSigningSheet>("partner_session");
    EXPECT_NE(confirmation, nullptr);
    if (!confirmation) return chosen;
    QTest::mouseClick(confirmation->approveButton(), Qt::LeftButton);
    typePassword();
    EXPECT_TRUE(wasShown(frame::tr_("external_interface_generic_service_success"), 30s,
                         frame::Feedback::Kind::Success))
        << everythingShown();
    return chosen;
  }

  static inline std::unique_ptr<testnet::TestCertificateAuthority> ca_;
  static inline std::unique_ptr<apptest::WalletApp> app_;
  static inline std::unique_ptr<testnet::TestNetwork> partnerNet_;
  static inline PartnerService* partner_ = nullptr;
  static inline std::unique_ptr<QObject> watcher_;
  static inline std::vector<QString> shownTexts_;
  static inline std::vector<frame::Feedback::Kind> shownKinds_;
};

TEST_F(PartnerLinksEndToEndTest, WhoAsksIsShownAndDecliningSendsThePartnerNothingFurther) {
  const QString origin = QString::fromStdString(partnerNet_->origin());
  const std::size_t authentications = partner_->authentications().size();
  const std::size_t callbacks = partner_->callbacks().size();

  // Dismissed at the wallet question, which names the service: the partner
  // hears nothing at all.
  deliver("ma", authentication());
  KeystoreSelectorBottomWidget* wallets = selector();
  ASSERT_NE(wallets, nullptr);
  ASSERT_NE(wallets->askerLabel(), nullptr);
  EXPECT_EQ(wallets->askerLabel()->text(), origin);
  QTest::keyClick(app_->navigator().currentWidget(), Qt::Key_Escape);
  EXPECT_TRUE(wasShown(frame::tr_("external_interface_session_keystore_not_found")))
      << everythingShown();
  EXPECT_TRUE(partnerNet_->requests().empty());

  // Declined once the service proved who it is: it has the nonce request it
  // answered, and no countersignature, no callback, no session.
  deliver("ma", authentication());
  wallets = selector();
  ASSERT_NE(wallets, nullptr);
  const keystore::Keystore chosen = wallets->controller()->keystores().front();
  QTest::mouseClick(wallets->cards().front(), Qt::LeftButton);
  auto* confirmation = sheet<PartnerSigningSheet>("partner_session");
  ASSERT_NE(confirmation, nullptr);
  EXPECT_EQ(linesOf(*confirmation),
            (std::vector<QString>{origin, QString::fromLatin1(PartnerService::kZorId),
                                  QString::fromStdString(chosen.name),
                                  QString::fromStdString(chosen.getZorId())}));
  QTest::mouseClick(confirmation->declineButton(), Qt::LeftButton);
  EXPECT_TRUE(wasShown(frame::tr_("external_interface_session_declined"), 30s,
                       frame::Feedback::Kind::Error))
      << everythingShown();
  EXPECT_EQ(partnerNet_->requestsTo(PartnerService::kAuthPath).size(), 1u);
  ASSERT_EQ(partner_->authentications().size(), authentications + 1);
  EXPECT_TRUE(partner_->authentications().back().sendSignRequest.is_null());
  EXPECT_EQ(partner_->callbacks().size(), callbacks);
  EXPECT_FALSE(db::personalizeDb()->findSession("s-1").getSingleOrNull());
  EXPECT_TRUE(app_->waitForRoute("/")) << "no password was asked";

  // Approved: the password, then the session the partner issued.
  openSession();
  const auto stored = db::personalizeDb()->findSession("s-1").getSingleOrNull();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->token, partner_->authentications().back().authKey);
  EXPECT_TRUE(partner_->authentications().back().walletSignatureValid);
}

TEST_F(PartnerLinksEndToEndTest, ACallbackThatFailsAfterTheSendIsAWarningWithTheHash) {
  testnet::ZorNode& node = readyToTransfer(openSession(), "p1", 0x2a);
  const std::size_t accepted = node.acceptedTransactions().size();
  // The partner's callback answers more than the wallet reads: the
  // callback fails after the transaction went to the node.
  chain::HttpClientOptions small = chain::defaultHttpClientOptions();
  small.maxResponseBytes = 256 * 1024;
  testnet::ScopedHttpClientOptions limits(small);
  partnerNet_->injectFault(PartnerService::kCallbackPath,
                           testnet::Fault::rawBody(std::string(1024 * 1024, ' ')), 1);
  clearShown();

  deliver("txDelegate", {{"session", "s-1"},
                         {"pull", partner_->pullUrl("p1")},
                         {"callback", partner_->url(PartnerService::kCallbackPath)}});
  ASSERT_NO_FATAL_FAILURE(approveWithPassword());

  ASSERT_TRUE(waitUntil([&] { return node.acceptedTransactions().size() == accepted + 1; }, 30s));
  const QString hash = QString::fromStdString(node.acceptedTransactions().back().hash);
  EXPECT_TRUE(wasShown(hash + u'\n' + frame::tr_("external_interface_callback_failed"), 30s,
                       frame::Feedback::Kind::Warning))
      << everythingShown();
  EXPECT_EQ(partnerNet_->requestsTo(PartnerService::kCallbackPath).size(), 2u)
      << "the session's callback, then the transaction's";
  for (const QString& text : shownTexts_) EXPECT_FALSE(text.startsWith(u"Exception")) << text.toStdString();
}

// A delegated transaction the node takes ends in its hash, the wallet's own,
// as a success; declined at its confirmation, nothing goes to the node and
// the person reads that it was declined. A bulk delegation, which the wallet
// does not serve, and a type it does not know, say so.
TEST_F(PartnerLinksEndToEndTest, ADelegatedTransferShowsItsHashAndADeclinedOneSendsNothing) {
  testnet::ZorNode& node = readyToTransfer(openSession(), "p5", 0x2a);
  const std::size_t accepted = node.acceptedTransactions().size();
  clearShown();

  deliver("txDelegate", {{"session", "s-1"}, {"pull", partner_->pullUrl("p5")}});
  ASSERT_NO_FATAL_FAILURE(approveWithPassword());
  ASSERT_TRUE(waitUntil([&] { return node.acceptedTransactions().size() == accepted + 1; }, 30s));
  const auto sent = node.acceptedTransactions().back();
  EXPECT_EQ(sent.value, 0x2a);
  EXPECT_TRUE(wasShown(QString::fromStdString(sent.hash), 30s, frame::Feedback::Kind::Success))
      << everythingShown();
  ASSERT_TRUE(app_->waitForRoute("/"));
  clearShown();

  deliver("txdelegate", {{"session", "s-1"}, {"pull", partner_->pullUrl("p5")}});
  auto* confirmation = sheet<PartnerSigningSheet>("partner_signing");
  ASSERT_NE(confirmation, nullptr);
  QTest::mouseClick(confirmation->declineButton(), Qt::LeftButton);
  EXPECT_TRUE(
      wasShown(frame::tr_("external_interface_sign_declined"), 30s, frame::Feedback::Kind::Error))
      << everythingShown();
  EXPECT_EQ(node.acceptedTransactions().size(), accepted + 1);
  ASSERT_TRUE(app_->waitForRoute("/"));

  // Read and clicked away: a notice that came meanwhile would wait for it.
  frame::Feedback::instance().tap();
  for (const char* type : {"massTxDelegate", "transfer"}) {
    SCOPED_TRACE(type);
    clearShown();
    deliver(type, {{"session", "s-1"}});
    EXPECT_TRUE(wasShown(frame::tr_("not_supported"), 30s, frame::Feedback::Kind::Toast))
        << everythingShown();
    EXPECT_EQ(node.acceptedTransactions().size(), accepted + 1);
    EXPECT_TRUE(app_->navigator().currentName() == u"/");
  }
}

// The node's answer to a delegated transaction is lost (cut short): the
// person reads that it may still go through, with the hash of what the
// wallet signed to look it up, never that it could not be sent; the partner
// is not called back.
TEST_F(PartnerLinksEndToEndTest, ALostAnswerSaysTheTransactionMayStillGoThroughWithItsHash) {
  testnet::ZorNode& node = readyToTransfer(openSession(), "p3", 0x05);
  node.override("zor_sendRawTransaction",
                testnet::RpcOverride::http(testnet::Fault::rawBody(R"({"jsonrpc":"2.0","id":)")),
                1);
  const std::size_t given = node.calls("zor_sendRawTransaction").size();
  const std::size_t calledBack = partnerNet_->requestsTo(PartnerService::kCallbackPath).size();
  clearShown();

  deliver("txDelegate", {{"session", "s-1"},
                         {"pull", partner_->pullUrl("p3")},
                         {"callback", partner_->url(PartnerService::kCallbackPath)}});
  ASSERT_NO_FATAL_FAILURE(approveWithPassword());

  ASSERT_TRUE(
      waitUntil([&] { return node.calls("zor_sendRawTransaction").size() == given + 1; }, 30s));
  const std::string raw = node.calls("zor_sendRawTransaction").back()["params"][0];
  const QString hash = QString::fromStdString(
      "0x" + chain::hex::encode(PartnerService::sha3(chain::hex::decode(raw.substr(2)))));
  EXPECT_TRUE(wasShown(frame::tr_("wallet_send_outcome_unknown") + u'\n' + hash))
      << everythingShown();
  EXPECT_FALSE(wasShown(frame::tr_("external_interface_send_transaction_fail"), 0s));
  EXPECT_EQ(partnerNet_->requestsTo(PartnerService::kCallbackPath).size(), calledBack);
  EXPECT_TRUE(app_->waitForRoute("/"));
}

// Closing the password sheet withdraws as Decline does: nothing is signed,
// and the person reads that, not that a password is missing.
TEST_F(PartnerLinksEndToEndTest, ClosingThePasswordSheetSignsNothingAndSaysSo) {
  testnet::ZorNode& node = readyToTransfer(openSession(), "p4", 0x06);
  const std::size_t given = node.calls("zor_sendRawTransaction").size();
  clearShown();

  deliver("txDelegate", {{"session", "s-1"}, {"pull", partner_->pullUrl("p4")}});
  auto* confirmation = sheet<PartnerSigningSheet>("partner_signing");
  ASSERT_NE(confirmation, nullptr);
  QTest::mouseClick(confirmation->approveButton(), Qt::LeftButton);
  auto* password = sheet<PasswordBottomWidget>("password");
  ASSERT_NE(password, nullptr);
  QTest::keyClick(password->passwordField()->lineEdit(), Qt::Key_Escape);

  EXPECT_TRUE(wasShown(frame::tr_("external_interface_sign_declined"))) << everythingShown();
  EXPECT_FALSE(wasShown(frame::tr_("wallet_send_input_password_is_empty"), 0s));
  EXPECT_EQ(node.calls("zor_sendRawTransaction").size(), given);
  EXPECT_TRUE(app_->waitForRoute("/"));
}

// A delegated transaction to the partner's endpoint, through the window, for
// each kind of hash the endpoint may answer with: the person is shown the
// hash of what the wallet signed (as the partner reckons it from what it
// received), the partner is called back with that hash, and a reply that
// named another one is a warning beside it, logged with debug logging off.
TEST_F(PartnerLinksEndToEndTest, EachKindOfReplyHashShowsTheWalletsOwnHash) {
  readyToTransfer(openSession(), "p2", 0x07);
  using HashReply = PartnerService::HashReply;
  const QString malformed = frame::tr_("external_interface_reply_hash_malformed");
  const QString different = frame::tr_("external_interface_reply_hash_different");
  const struct {
    const char* name;
    HashReply reply;
    QString warning;  // none: the same hash, or none named
  } cases[] = {
      {"the right hash", HashReply::Right, {}},
      {"no hash", HashReply::None, {}},
      {"31 bytes", HashReply::Short, malformed},
      {"33 bytes", HashReply::Long, malformed},
      {"another transaction's hash", HashReply::Other, different},
      {"text that is no hexadecimal", HashReply::NotHex, malformed},
      {"the right hash in upper case", HashReply::UpperCase, {}},
      {"a number", HashReply::NotText, malformed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    partner_->setHashReply(c.reply);
    const std::size_t submitted = partner_->submissions().size();
    const std::size_t calledBack = partner_->callbacks().size();
    clearShown();
    ScopedLogCapture log(LogChannel::Web3Zor);
    setLogEnabled(LogChannel::Web3Zor, false);

    deliver("txDelegate", {{"session", "s-1"},
                           {"pull", partner_->pullUrl("p2")},
                           {"endpoint", partner_->url(PartnerService::kEndpointPath)},
                           {"callback", partner_->url(PartnerService::kCallbackPath)}});
    ASSERT_NO_FATAL_FAILURE(approveWithPassword());

    ASSERT_TRUE(waitUntil([&] { return partner_->submissions().size() == submitted + 1; }, 30s));
    const auto signedTx = partner_->submissions().back().transactions.at(0);
    QString expected = QString::fromStdString(signedTx.hash);
    if (!c.warning.isEmpty()) expected += u'\n' + c.warning;
    // A reply that named another hash makes the end a warning, not a success.
    EXPECT_TRUE(wasShown(
        expected, 30s,
        c.warning.isEmpty() ? frame::Feedback::Kind::Success : frame::Feedback::Kind::Warning))
        << everythingShown();
    // What the reply named is never shown (a short one is a part of the
    // wallet's own, which is).
    const auto named = PartnerService::hashReplyFor(c.reply, signedTx);
    if (named && named->is_string() &&
        signedTx.hash.find(named->get<std::string>()) == std::string::npos) {
      for (const QString& text : shownTexts_) {
        EXPECT_FALSE(text.contains(QString::fromStdString(named->get<std::string>())))
            << text.toStdString();
      }
    }
    const auto callbacks = partner_->callbacks();
    ASSERT_EQ(callbacks.size(), calledBack + 1);
    EXPECT_EQ(callbacks.back().txHash, signedTx.hash.substr(2));
    EXPECT_EQ(log.contains("not reported"), !c.warning.isEmpty()) << log.text();
    ASSERT_TRUE(app_->waitForRoute("/"));
  }
}

// A bill shows nothing of its own when it went as it should; when the
// endpoint's reply named another hash, or one that is no hash, the warning
// comes after the wallet's own hash of each order, so the person can find
// what was paid.
TEST_F(PartnerLinksEndToEndTest, ABillWarnedOfTheReplysHashShowsTheWalletsOwnHashes) {
  readyToTransfer(openSession(), "p6", 0x01);
  const nlohmann::json orders = PartnerService::billOrders({0x0a, 0x0b});
  const struct {
    const char* name;
    PartnerService::HashReply reply;
    QString warning;  // none: nothing is shown
  } cases[] = {
      {"another transaction's hash", PartnerService::HashReply::Other,
       frame::tr_("external_interface_reply_hash_different")},
      {"31 bytes", PartnerService::HashReply::Short,
       frame::tr_("external_interface_reply_hash_malformed")},
      {"the second order's hash", PartnerService::HashReply::Right, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    partner_->setHashReply(c.reply, 1);
    const std::size_t submitted = partner_->submissions().size();
    clearShown();

    deliver("bpg", {{"session", "s-1"},
                    {"endpoint", partner_->url(PartnerService::kEndpointPath)},
                    {"bill", {{"billingNum", "B-6"}, {"orders", orders}}}});
    ASSERT_NO_FATAL_FAILURE(approveWithPassword());

    ASSERT_TRUE(waitUntil([&] { return partner_->submissions().size() == submitted + 1; }, 30s));
    const auto paid = partner_->submissions().back().transactions;
    ASSERT_EQ(paid.size(), 2u);
    if (c.warning.isEmpty()) {
      // The request has ended once its progress has gone; nothing came
      // after it.
      ASSERT_TRUE(waitUntil([] {
        const auto& current = frame::Feedback::instance().current();
        return !current || current->kind != frame::Feedback::Kind::Progress;
      }));
      apptest::spin(300ms);
      for (const auto kind : shownKinds_) {
        EXPECT_TRUE(kind == frame::Feedback::Kind::Progress || kind == frame::Feedback::Kind::Info)
            << everythingShown();
      }
    } else {
      EXPECT_TRUE(wasShown(QString::fromStdString(paid[0].hash) + u'\n' +
                               QString::fromStdString(paid[1].hash) + u'\n' + c.warning,
                           30s, frame::Feedback::Kind::Warning))
          << everythingShown();
      // Read and clicked away, as the warning stays until then.
      frame::Feedback::instance().tap();
    }
    ASSERT_TRUE(app_->waitForRoute("/"));
  }
}

// A batch of transfers, asked for with its session and signed at one
// confirmation, ends in its success and the wallet's own hash of each
// transaction.
TEST_F(PartnerLinksEndToEndTest, ABatchOfTransfersShowsTheWalletsOwnHashOfEach) {
  const QString origin = QString::fromStdString(partnerNet_->origin());
  partner_->setMassVesk(partner_->transferBatch({1, 2}));
  partner_->setHashReply(PartnerService::HashReply::Right);
  const std::size_t submitted = partner_->submissions().size();
  clearShown();

  deliver("massvesk", {{"session", "s-1"}, {"scope", partner_->url(PartnerService::kAuthPath)}});
  KeystoreSelectorBottomWidget* wallets = selector();
  ASSERT_NE(wallets, nullptr);
  readyToTransfer(wallets->controller()->keystores().front(), "p7", 0x01);
  QTest::mouseClick(wallets->cards().front(), Qt::LeftButton);
  auto* session = sheet<PartnerSigningSheet>("partner_session");
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(linesOf(*session).front(), origin);
  QTest::mouseClick(session->approveButton(), Qt::LeftButton);
  typePassword();
  auto* signing = sheet<PartnerSigningSheet>("partner_signing");
  ASSERT_NE(signing, nullptr);
  QTest::mouseClick(signing->approveButton(), Qt::LeftButton);

  ASSERT_TRUE(waitUntil([&] { return partner_->submissions().size() == submitted + 1; }, 30s))
      << everythingShown();
  const auto sent = partner_->submissions().back().transactions;
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_TRUE(wasShown(frame::tr_("external_interface_send_mass_transaction_success") + u'\n' +
                           QString::fromStdString(sent[0].hash) + u'\n' +
                           QString::fromStdString(sent[1].hash),
                       30s, frame::Feedback::Kind::Success))
      << everythingShown();
  EXPECT_TRUE(app_->waitForRoute("/"));
}

// The window does not close under a partner's request, by its close button
// or by Ctrl+Q: what the flow signed would go out perhaps, unseen. It says
// why (under the flow's progress once that is up) and closes as usual once
// the request has ended.
TEST_F(PartnerLinksEndToEndTest, TheWindowStaysOpenWhileARequestIsUnderWay) {
  readyToTransfer(openSession(), "p3", 0x09);
  partner_->setHashReply(PartnerService::HashReply::Right);
  const std::size_t submitted = partner_->submissions().size();
  // Closed for real at the end: the suite's window is shown again after.
  QApplication::setQuitOnLastWindowClosed(false);
  struct ShownAgain {
    ~ShownAgain() {
      partnerNet_->setReplyDelay(std::chrono::milliseconds(0));
      app_->window().show();
      QApplication::setQuitOnLastWindowClosed(true);
    }
  } shownAgain;
  const QString reason = QStringLiteral(
      "A service's request is under way. The wallet can be closed once its result shows.");
  const auto progressText = [] {
    const auto& current = frame::Feedback::instance().current();
    return current && current->kind == frame::Feedback::Kind::Progress ? current->text : QString();
  };
  clearShown();

  deliver("txDelegate", {{"session", "s-1"},
                         {"pull", partner_->pullUrl("p3")},
                         {"endpoint", partner_->url(PartnerService::kEndpointPath)}});
  auto* confirmation = sheet<PartnerSigningSheet>("partner_signing");
  ASSERT_NE(confirmation, nullptr);
  EXPECT_FALSE(app_->window().close()) << "closed under the request's confirmation";
  EXPECT_TRUE(wasShown(reason, 1s)) << everythingShown();

  // A distant partner: what was signed takes a while to reach it.
  partnerNet_->setReplyDelay(700ms);
  QTest::mouseClick(confirmation->approveButton(), Qt::LeftButton);
  typePassword();
  const QString waiting = frame::tr_("external_interface_generic_waiting");
  ASSERT_TRUE(waitUntil(
      [&] { return app_->navigator().currentName() == u"/" && progressText().startsWith(waiting); },
      30s))
      << everythingShown();
  // The keys go to the window the desktop has made active.
  app_->window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app_->window()));
  QTest::keyClick(&app_->window(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(app_->window().close()) << "the close button's request was granted";
  EXPECT_TRUE(app_->window().isVisible());
  ASSERT_TRUE(progressText().startsWith(waiting)) << "the request ended before the closes";
  EXPECT_EQ(progressText(), waiting + QStringLiteral("\n\n") + reason);

  ASSERT_TRUE(waitUntil([&] { return partner_->submissions().size() == submitted + 1; }, 30s));
  const QString hash =
      QString::fromStdString(partner_->submissions().back().transactions.at(0).hash);
  ASSERT_TRUE(wasShown(hash)) << everythingShown();
  QTest::keyClick(&app_->window(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(app_->window().isVisible())
      << "Ctrl+Q did not close the window once the request had ended";
}

}  // namespace
}  // namespace zw::sheets
