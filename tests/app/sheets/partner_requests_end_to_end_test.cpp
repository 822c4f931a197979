// Partner requests as the window runs them: the flow on a worker, its
// questions and confirmation sheets on the GUI thread, against the local test
// network and a partner service on HTTPS. How each ends is told by the link
// dispatcher (tests/app/web/scheme/).
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <optional>

#include "bridge/tasks.h"
#include "database/app_support_dir.h"
#include "database/db_config.h"
#include "frame/defines/translations.h"
#include "frame/widget/feedback.h"
#include "frame/widget/sheet_host.h"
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
#include "wallet/partner/partner_error.h"
#include "wallet_test_support.h"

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

  // How a request ended: the flow's outcome, or what it failed with.
  struct Ended {
    std::optional<wallet::PartnerFlows::Outcome> outcome;
    std::exception_ptr failure;

    // The kind of the wallet::PartnerError it failed with; none when it did
    // not fail with one.
    std::optional<wallet::PartnerError::Kind> refusal() const {
      if (!failure) return std::nullopt;
      try {
        std::rethrow_exception(failure);
      } catch (const wallet::PartnerError& error) {
        return error.kind();
      } catch (...) {
      }
      return std::nullopt;
    }
    std::string what() const {
      if (!failure) return "no failure";
      try {
        std::rethrow_exception(failure);
      } catch (const std::exception& error) {
        return error.what();
      } catch (...) {
      }
      return "a failure that is no exception";
    }
  };

  QCoro::Task<void> start(QString type, extinterface::TypeData data,
                          std::optional<Ended>* into = nullptr) {
    std::optional<Ended>& ended = into ? *into : ended_;
    ended.reset();
    Ended end;
    try {
      end.outcome = co_await PartnerRequests::perform(type, data, sheets_, &navigator_);
    } catch (...) {
      end.failure = std::current_exception();
    }
    ended = std::move(end);
  }
  // Runs the request, answering each confirmation (a session, a signature)
  // in turn as it opens, with a click as a person gives it; the lines each
  // showed go to `shown_`.
  Ended runRequest(const QString& type, const extinterface::TypeData& data,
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
    return ended_.value_or(Ended{});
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
  std::optional<Ended> ended_;
  std::vector<QString> askers_;
  // "<sheet name>:<its first line>" of each confirmation answered.
  std::vector<QString> shown_;
};

TEST_F(PartnerRequestsEndToEndTest, SessionThenDelegatedTransferThenADeclinedOne) {
  using Kind = wallet::PartnerError::Kind;
  const QString origin = QString::fromStdString(partnerNet_->origin());
  const Ended refused = runRequest("cc", request({}), {false});
  EXPECT_EQ(refused.refusal(), Kind::SessionDeclined) << refused.what();
  EXPECT_EQ(askers_, std::vector<QString>{origin});
  EXPECT_EQ(shown_, std::vector<QString>{QStringLiteral("partner_session:") + origin});
  EXPECT_FALSE(db::personalizeDb()->findSession("s-1").getSingleOrNull());
  ASSERT_EQ(partner_->authentications().size(), 1u);
  EXPECT_TRUE(partner_->authentications()[0].sendSignRequest.is_null());

  const Ended opened = runRequest("cc", request({}), {true});
  EXPECT_TRUE(opened.outcome.has_value()) << opened.what();
  ASSERT_TRUE(db::personalizeDb()->findSession("s-1").getSingleOrNull());

  partner_->setPullBody("p1", PartnerService::transferBody(0x2a));
  const Ended sent = runRequest("txDelegate", request({{"pull", partner_->pullUrl("p1")}}), {true});
  const auto accepted = node_->acceptedTransactions();
  ASSERT_EQ(accepted.size(), 1u) << sent.what();
  EXPECT_EQ(accepted[0].value, 42);
  EXPECT_EQ(accepted[0].nonce, 3);
  EXPECT_TRUE(accepted[0].recoveryIdAsByte);
  ASSERT_TRUE(sent.outcome.has_value());
  EXPECT_EQ(sent.outcome->result, accepted[0].hash);

  const Ended declined =
      runRequest("txDelegate", request({{"pull", partner_->pullUrl("p1")}}), {false});
  EXPECT_EQ(declined.refusal(), Kind::Declined) << declined.what();
  EXPECT_EQ(node_->acceptedTransactions().size(), 1u);
}

// What a flow hands back for the window to show: the wallet's own hash of
// each transaction it signed, whatever the partner's reply named, and
// whether that reply named another.
TEST_F(PartnerRequestsEndToEndTest, AFlowHandsBackTheWalletsOwnHashesAndWhatTheReplyNamed) {
  using ReplyHash = wallet::PartnerFlows::ReplyHash;
  ASSERT_TRUE(runRequest("cc", request({}), {true}).outcome.has_value());
  partner_->setPullBody("p1", PartnerService::transferBody(0x2a));
  partner_->setHashReply(PartnerService::HashReply::Other);
  const Ended sent =
      runRequest("txDelegate",
                 request({{"pull", partner_->pullUrl("p1")},
                          {"endpoint", partner_->url(PartnerService::kEndpointPath)}}),
                 {true});
  ASSERT_EQ(partner_->submissions().size(), 1u) << sent.what();
  const std::string own = partner_->submissions()[0].transactions.at(0).hash;
  ASSERT_TRUE(sent.outcome.has_value());
  EXPECT_EQ(sent.outcome->result, own);
  EXPECT_EQ(sent.outcome->replyHash, ReplyHash::Different);

  // A batch asks once for its session and once for all its signatures.
  partner_->setMassVesk(partner_->transferBatch({1, 2}));
  partner_->setHashReply(PartnerService::HashReply::Right);
  const Ended mass = runRequest("massvesk", request({}), {true, true});
  ASSERT_EQ(partner_->submissions().size(), 2u) << mass.what();
  const auto transactions = partner_->submissions()[1].transactions;
  ASSERT_EQ(transactions.size(), 2u);
  ASSERT_TRUE(mass.outcome.has_value());
  EXPECT_EQ(mass.outcome->hashes,
            (std::vector<std::string>{transactions[0].hash, transactions[1].hash}));
  EXPECT_EQ(mass.outcome->replyHash, ReplyHash::Absent);

  const nlohmann::json bill{
      {"session", "s-1"},
      {"endpoint", partner_->url(PartnerService::kEndpointPath)},
      {"bill", {{"billingNum", "B-1"}, {"orders", PartnerService::billOrders({3, 4})}}}};
  const struct {
    const char* name;
    PartnerService::HashReply reply;
    ReplyHash judged;
    bool named;  // whether the reply names one of the orders for the callback
  } bills[] = {
      {"another transaction's hash", PartnerService::HashReply::Other, ReplyHash::Different, false},
      {"31 bytes", PartnerService::HashReply::Short, ReplyHash::Malformed, false},
      {"the second order's hash", PartnerService::HashReply::Right, ReplyHash::Same, true},
  };
  for (const auto& c : bills) {
    SCOPED_TRACE(c.name);
    partner_->setHashReply(c.reply, 1);
    const std::size_t submitted = partner_->submissions().size();
    const Ended paid = runRequest("bpg", extinterface::TypeData::fromJson(bill), {true});
    ASSERT_EQ(partner_->submissions().size(), submitted + 1) << paid.what();
    const auto orders = partner_->submissions().back().transactions;
    ASSERT_EQ(orders.size(), 2u);
    ASSERT_TRUE(paid.outcome.has_value());
    EXPECT_EQ(paid.outcome->hashes, (std::vector<std::string>{orders[0].hash, orders[1].hash}));
    EXPECT_EQ(paid.outcome->replyHash, c.judged);
    EXPECT_EQ(paid.outcome->result,
              c.named ? std::optional<std::string>(orders[1].hash) : std::nullopt);
  }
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
  start("cc", request({}));
  apptest::spin(300ms);
  EXPECT_TRUE(askers_.empty()) << "asked while a send was open";
  ASSERT_TRUE(frame::Feedback::instance().current().has_value());
  EXPECT_EQ(frame::Feedback::instance().current()->text, waiting);
  send.reset();
  PartnerSigningSheet* first = confirmation();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(askers_.size(), 1u);

  // Behind another request, whose confirmation is open.
  std::optional<Ended> secondEnded;
  start("cc", request({}), &secondEnded);
  apptest::spin(300ms);
  EXPECT_EQ(askers_.size(), 1u) << "the second request asked over the first";
  auto* shown = qobject_cast<frame::SheetFrame*>(navigator_.currentWidget());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->content(), first);
  QTest::mouseClick(first->declineButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return ended_.has_value(); }));
  EXPECT_EQ(ended_->refusal(), wallet::PartnerError::Kind::SessionDeclined) << ended_->what();

  // Its turn now: asked on its own, and declined as well.
  PartnerSigningSheet* next = confirmation();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(askers_.size(), 2u);
  QTest::mouseClick(next->declineButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return secondEnded.has_value(); }));
  EXPECT_EQ(secondEnded->refusal(), wallet::PartnerError::Kind::SessionDeclined)
      << secondEnded->what();
  EXPECT_FALSE(db::personalizeDb()->findSession("s-1").getSingleOrNull());
  EXPECT_FALSE(SendTurns::instance().taken());
}

}  // namespace
}  // namespace zw::sheets
