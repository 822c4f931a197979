// Partner requests as the window runs them: the flow on a worker, the
// confirmation sheet on the GUI thread, the end in the feedback slot, against
// the local test network and a partner service on HTTPS.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <optional>

#include "bridge/tasks.h"
#include "chain_client/utils/rlp.h"
#include "database/app_support_dir.h"
#include "database/db_config.h"
#include "frame/defines/translations.h"
#include "keystore/scrypt_kdf_params.h"
#include "network/config/config_dir.h"
#include "network/config/configuration.h"
#include "network/initialize/api_list.h"
#include "network/initialize/node_list.h"
#include "network/initialize/user_agent.h"
#include "sheets/partner_requests.h"
#include "sheets/partner_signing_sheet.h"
#include "sheets/send_turns.h"
#include "sheets/sheet_test_support.h"
#include "support/app_test_support.h"
#include "support/sheet_input.h"
#include "temp_dir.h"
#include "testnet/local_test_network.h"
#include "testnet/partner_service.h"
#include "testnet/scoped_http_client_options.h"
#include "testnet/test_certificate_authority.h"
#include "wallet_test_support.h"
#include "frame/widget/feedback.h"
#include "frame/widget/sheet_host.h"

namespace zw::sheets {
namespace {

using apptest::waitUntil;
using chain::BigInt;
using testnet::PartnerService;

constexpr const char* kPassword = "pw";

class PartnerRequestsEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    keystore::ScryptKdfParams::setFreshCost({1024, 1, 1});
    local_.emplace(testnet::LocalTestNetwork::Options{0, 1, false});
    local_->writeClientFiles(dir_.path() / "config");
    config::setConfigDir(dir_.path() / "config");
    db::setApplicationSupportDirectory(dir_.path() / "data");
    config::initConfig();
    net::initUserAgent({"zorwallet", "1.0.0", "1"});
    net::loadApiList();
    net::updateNodeList();
    testing::useEnglish();
    chain::HttpClientOptions options = chain::defaultHttpClientOptions();
    options.extraCaFile = ca_.caFile();
    httpDefaults_.emplace(options);

    keystore_ = wallet::testing::makeKeystore(wallet::testing::testPrivateKey(2), kPassword,
                                              keystore::ZorId{"00000000000a11ce", 1}, "main");
    db::serviceDb()->keystore().insertOrUpdate(
        db::KeystoreData(keystore_.pubHash, 1, keystore_.toJson().dump()));
    node_ = &local_->node(1);
    node_->setSigner(keystore_.getZorId(), keystore_.pubHash);
    node_->setTransactionCount(keystore_.getZorId(), "0x3");
    node_->setBalance(keystore_.getZorId(), "0xde0b6b3a7640000");  // 1 ZOR: what partners ask
    node_->verifyTransactions(1, 0);
    partnerNet_.emplace(ca_.issue());
    partner_ = &partnerNet_->mount<PartnerService>(*node_, node_->url());

    navigator_.resize(480, 720);
    navigator_.show();
    sheets_.chooseKeystore = [this](QString asker) -> QCoro::Task<std::optional<keystore::Keystore>> {
      askers_.push_back(asker);
      // A copy of its own: the member is offered again by later requests.
      std::optional<keystore::Keystore> offered = keystore_;
      co_return offered;
    };
    sheets_.askPassword = []() -> QCoro::Task<std::optional<SecretBuffer>> {
      co_return SecretBuffer(kPassword);
    };
    sheets_.navigator = &navigator_;
  }
  void TearDown() override {
    navigator_.reset("/");
    bridge::Tasks::waitForIdle();
    partnerNet_.reset();
    httpDefaults_.reset();
    keystore::ScryptKdfParams::setFreshCost(keystore::ScryptKdfParams::kStandardCost);
    db::setApplicationSupportDirectory(std::nullopt);
    config::setConfigDir({});
  }

  extinterface::TypeData request(std::map<std::string, std::string> fields) const {
    Json json{{"session", "s-1"}, {"scope", partner_->url(PartnerService::kAuthPath)}};
    for (const auto& [key, value] : fields) json[key] = value;
    return extinterface::TypeData::fromJson(json);
  }

  QCoro::Task<void> start(QString type, extinterface::TypeData data) {
    ended_.reset();
    ended_ = co_await PartnerRequests::run(type, data, sheets_, &navigator_);
  }
  // Runs the request, answering each confirmation (a session, a signature)
  // in turn as it opens, with a click as a person gives it; the lines each
  // showed go to `shown_`.
  PartnerRequestEnd runRequest(const QString& type, const extinterface::TypeData& data,
                               std::vector<bool> answers = {}) {
    ended_.reset();
    shown_.clear();
    start(type, data);
    for (const bool approve : answers) {
      PartnerSigningSheet* sheet = nullptr;
      EXPECT_TRUE(waitUntil(
          [&] {
            auto* frame = qobject_cast<frame::SheetFrame*>(navigator_.currentWidget());
            sheet = frame ? qobject_cast<PartnerSigningSheet*>(frame->content()) : nullptr;
            return sheet != nullptr && !sheet->property("answered").toBool() &&
                   apptest::takesInput(sheet);
          },
          std::chrono::seconds(20)));
      if (!sheet) break;
      sheet->setProperty("answered", true);
      std::vector<QString> lines;
      for (frame::SelectableText* value : sheet->values()) lines.push_back(value->text());
      shown_.push_back(navigator_.currentName() + u':' + lines.front());
      QTest::mouseClick(approve ? sheet->approveButton() : sheet->declineButton(), Qt::LeftButton);
    }
    EXPECT_TRUE(waitUntil([&] { return ended_.has_value(); }));
    return ended_.value_or(PartnerRequestEnd{});
  }

  wallet::testing::TempDir dir_;
  testnet::TestCertificateAuthority ca_;
  std::optional<testnet::LocalTestNetwork> local_;
  std::optional<testnet::TestNetwork> partnerNet_;
  std::optional<testnet::ScopedHttpClientOptions> httpDefaults_;
  testnet::ZorNode* node_ = nullptr;
  PartnerService* partner_ = nullptr;
  keystore::Keystore keystore_;
  frame::Navigator navigator_{frame::RouteTable{{"/", [] { return new QLabel("home"); }}}};
  PartnerRequests::Sheets sheets_;
  std::optional<PartnerRequestEnd> ended_;
  std::vector<QString> askers_;
  // "<sheet name>:<its first line>" of each confirmation answered.
  std::vector<QString> shown_;
};

TEST_F(PartnerRequestsEndToEndTest, SessionThenDelegatedTransferThenADeclinedOne) {
  const QString origin = QString::fromStdString(partnerNet_->origin());
  const PartnerRequestEnd refused = runRequest("ma", request({}), {false});
  EXPECT_EQ(refused.kind, PartnerRequestEnd::Kind::Failure);
  EXPECT_EQ(refused.text, frame::tr_("external_interface_session_declined"));
  EXPECT_EQ(askers_, std::vector<QString>{origin});
  EXPECT_EQ(shown_, std::vector<QString>{QStringLiteral("partner_session:") + origin});
  EXPECT_FALSE(db::personalizeDb()->findSession("s-1").getSingleOrNull());
  ASSERT_EQ(partner_->authentications().size(), 1u);
  EXPECT_TRUE(partner_->authentications()[0].sendSignRequest.is_null());

  const PartnerRequestEnd opened = runRequest("ma", request({}), {true});
  EXPECT_EQ(opened.kind, PartnerRequestEnd::Kind::Success);
  EXPECT_EQ(opened.text, frame::tr_("external_interface_generic_service_success"));
  ASSERT_TRUE(db::personalizeDb()->findSession("s-1").getSingleOrNull());

  partner_->setPullBody("p1", chain::encodeRlp({chain::hex::decode("0000000000000b0b0001"),
                                                chain::Bytes{}, chain::Bytes{0x2a}}));
  const PartnerRequestEnd sent =
      runRequest("txDelegate", request({{"pull", partner_->pullUrl("p1")}}), {true});
  const auto accepted = node_->acceptedTransactions();
  ASSERT_EQ(accepted.size(), 1u) << sent.text.toStdString();
  EXPECT_EQ(accepted[0].value, 42);
  EXPECT_EQ(accepted[0].nonce, 3);
  EXPECT_TRUE(accepted[0].recoveryIdAsByte);
  EXPECT_EQ(sent.kind, PartnerRequestEnd::Kind::Success);
  EXPECT_EQ(sent.text, QString::fromStdString(accepted[0].hash));
  EXPECT_EQ(frame::Feedback::instance().current()->text, sent.text);

  const PartnerRequestEnd declined =
      runRequest("txdelegate", request({{"pull", partner_->pullUrl("p1")}}), {false});
  EXPECT_EQ(declined.kind, PartnerRequestEnd::Kind::Failure);
  EXPECT_EQ(declined.text, frame::tr_("external_interface_sign_declined"));
  EXPECT_EQ(node_->acceptedTransactions().size(), 1u);
  EXPECT_EQ(frame::Feedback::instance().current()->kind, frame::Feedback::Kind::Error);
  // Read and clicked away: a notice that came meanwhile would wait for it.
  frame::Feedback::instance().tap();

  const PartnerRequestEnd unsupported = runRequest("massTxDelegate", request({}));
  EXPECT_EQ(unsupported.kind, PartnerRequestEnd::Kind::Silent);
  EXPECT_EQ(frame::Feedback::instance().current()->text, frame::tr_("not_supported"));
  EXPECT_FALSE(PartnerRequests::handles("transfer"));
}

// What the window tells of a reply that named a hash not the wallet's: the
// wallet's own hash and the warning; and of a batch, the wallet's own hash
// of each transaction.
TEST_F(PartnerRequestsEndToEndTest, TheWindowShowsTheWalletsOwnHashesAndWarnsOfAnother) {
  ASSERT_EQ(runRequest("ma", request({}), {true}).kind, PartnerRequestEnd::Kind::Success);
  partner_->setPullBody("p1", chain::encodeRlp({chain::hex::decode("0000000000000b0b0001"),
                                                chain::Bytes{}, chain::Bytes{0x2a}}));
  partner_->setHashReply(PartnerService::HashReply::Other);
  const PartnerRequestEnd sent = runRequest(
      "txDelegate",
      request({{"pull", partner_->pullUrl("p1")},
               {"endpoint", partner_->url(PartnerService::kEndpointPath)}}),
      {true});
  ASSERT_EQ(partner_->submissions().size(), 1u) << sent.text.toStdString();
  const std::string own = partner_->submissions()[0].transactions.at(0).hash;
  EXPECT_EQ(sent.kind, PartnerRequestEnd::Kind::Warning);
  EXPECT_EQ(sent.text, QString::fromStdString(own) + u'\n' +
                           frame::tr_("external_interface_reply_hash_different"));
  // Shown as what it is: a warning, which stays until read, not a success.
  const auto& shown = frame::Feedback::instance().current();
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->kind, frame::Feedback::Kind::Warning);
  EXPECT_EQ(shown->text, sent.text);

  nlohmann::json batch{{"endpoint", partner_->url(PartnerService::kEndpointPath)},
                       {"unsignedRawTxs", nlohmann::json::array()}};
  for (const uint8_t amount : {1, 2}) {
    batch["unsignedRawTxs"].push_back(chain::hex::encode(chain::encodeRlp(
        {chain::hex::decode("0000000000000b0b0001"), chain::Bytes{}, chain::Bytes{amount}})));
  }
  partner_->setMassVesk(batch);
  partner_->setHashReply(PartnerService::HashReply::Right);
  const PartnerRequestEnd mass = runRequest("massvesk", request({}), {true, true});
  ASSERT_EQ(partner_->submissions().size(), 2u) << mass.text.toStdString();
  const auto transactions = partner_->submissions()[1].transactions;
  ASSERT_EQ(transactions.size(), 2u);
  EXPECT_EQ(mass.kind, PartnerRequestEnd::Kind::Success);
  EXPECT_EQ(mass.text, frame::tr_("external_interface_send_mass_transaction_success") + u'\n' +
                           QString::fromStdString(transactions[0].hash) + u'\n' +
                           QString::fromStdString(transactions[1].hash));
}

// A request that arrives while a send is open, or while another request is
// under way, waits its turn: nothing of it is asked (its questions would
// stack over the others', and the password typed would go to the wrong
// one) until the other is done, and the person is told why.
TEST_F(PartnerRequestsEndToEndTest, ARequestWaitsWhileASendOrAnotherRequestIsUnderWay) {
  using namespace std::chrono_literals;
  const QString waiting = frame::tr_("external_interface_request_waiting");
  const auto confirmation = [this]() -> PartnerSigningSheet* {
    PartnerSigningSheet* sheet = nullptr;
    waitUntil(
        [&] {
          auto* frame = qobject_cast<frame::SheetFrame*>(navigator_.currentWidget());
          sheet = frame ? qobject_cast<PartnerSigningSheet*>(frame->content()) : nullptr;
          return sheet != nullptr && apptest::takesInput(sheet);
        },
        std::chrono::seconds(20));
    return sheet;
  };

  // Behind a send sheet's turn.
  std::optional<SendTurn> send(std::in_place);
  start("ma", request({}));
  apptest::spin(300ms);
  EXPECT_TRUE(askers_.empty()) << "asked while a send was open";
  ASSERT_TRUE(frame::Feedback::instance().current().has_value());
  EXPECT_EQ(frame::Feedback::instance().current()->text, waiting);
  send.reset();
  PartnerSigningSheet* first = confirmation();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(askers_.size(), 1u);

  // Behind another request, whose confirmation is open.
  std::optional<PartnerRequestEnd> secondEnded;
  auto second = [&]() -> QCoro::Task<void> {
    secondEnded = co_await PartnerRequests::run("ma", request({}), sheets_, &navigator_);
  };
  second();
  apptest::spin(300ms);
  EXPECT_EQ(askers_.size(), 1u) << "the second request asked over the first";
  auto* shown = qobject_cast<frame::SheetFrame*>(navigator_.currentWidget());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->content(), first);
  QTest::mouseClick(first->declineButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return ended_.has_value(); }));
  EXPECT_EQ(ended_->text, frame::tr_("external_interface_session_declined"));

  // Its turn now: asked on its own, and declined as well.
  PartnerSigningSheet* next = confirmation();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(askers_.size(), 2u);
  QTest::mouseClick(next->declineButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return secondEnded.has_value(); }));
  EXPECT_EQ(secondEnded->kind, PartnerRequestEnd::Kind::Failure);
  EXPECT_FALSE(db::personalizeDb()->findSession("s-1").getSingleOrNull());
  EXPECT_FALSE(SendTurns::instance().taken());
}

}  // namespace
}  // namespace zw::sheets
