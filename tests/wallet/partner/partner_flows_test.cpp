#include "wallet/partner/partner_flows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "chain_client/protocol/web3_provider.h"
#include "chain_client/utils/rlp.h"
#include "chain_client/ztk/ztk_calls.h"
#include "chain_client/ztk/ztk_standard_struct.h"
#include "common/log.h"
#include "database/db_config.h"
#include "testnet/dropping_server.h"
#include "testnet/hostile_input.h"
#include "testnet/partner_service.h"
#include "testnet/scoped_http_client_options.h"
#include "testnet/static_web3_service_source.h"
#include "testnet/test_certificate_authority.h"
#include "testnet/test_network.h"
#include "testnet/zor_node.h"
#include "wallet/partner/delegated_transactions.h"
#include "wallet_test_support.h"

namespace zw::wallet {
namespace {

using testing::kPassword;
using testing::kRegistryNodeId;

using chain::BigInt;
using chain::Bytes;
using extinterface::TypeData;
using Kind = PartnerError::Kind;
using testnet::Fault;
using testnet::PartnerService;

constexpr const char* kRecipientHex = "0000000000000b0b0001";
constexpr int64_t kDay = 24 * 3600 * 1000LL;

class FakePrompts : public PartnerPrompts {
 public:
  std::optional<keystore::Keystore> offered;
  std::optional<std::string> password = kPassword;
  bool approve = true;
  bool approveSession = true;
  int keystoreAsked = 0, passwordAsked = 0;
  std::vector<std::string> askers;  // the origin each keystore question named
  std::vector<AuthenticationSummary> sessions;
  std::vector<SigningSummary> summaries;

  std::optional<keystore::Keystore> chooseKeystore(const std::string& origin) override {
    ++keystoreAsked;
    askers.push_back(origin);
    return offered;
  }
  bool confirmAuthentication(const AuthenticationSummary& summary) override {
    sessions.push_back(summary);
    return approveSession;
  }
  std::optional<SecretBuffer> askPassword() override {
    ++passwordAsked;
    if (!password) return std::nullopt;
    return SecretBuffer(*password);
  }
  bool confirmSigning(const SigningSummary& summary) override {
    summaries.push_back(summary);
    return approve;
  }
};

class FakeOverlay : public PartnerOverlay {
 public:
  bool up = false;
  int shown = 0;
  void showWaiting() override {
    up = true;
    ++shown;
  }
  void dismiss() override { up = false; }
};

// A clock that stands at the moment the test began and moves only by hand,
// so what a flow stamps is exact however slow the machine; waits are
// recorded, not slept.
class FakeClock : public PartnerClock {
 public:
  int64_t offset = 0;
  std::vector<std::chrono::milliseconds> waits;
  int64_t nowMillis() const override { return start + offset; }
  void wait(std::chrono::milliseconds duration) override { waits.push_back(duration); }
  const int64_t start = SystemPartnerClock().nowMillis();
};

// The program's chain port, with the addresses of the clients it made.
class RegistryChain : public PartnerChain {
 public:
  std::vector<std::string> clientUrls;
  std::shared_ptr<chain::Web3Service> anyNodeClient() override {
    return RegistryPartnerChain(WalletContext::fromConfiguration().web3).anyNodeClient();
  }
  std::shared_ptr<chain::Web3Service> clientAt(const std::string& url) override {
    clientUrls.push_back(url);
    return RegistryPartnerChain(nullptr).clientAt(url);
  }
};

Bytes transferBody(const std::string& recipient, const BigInt& amount) {
  return chain::encodeRlp(
      {chain::hex::decode(recipient), Bytes{}, chain::BigIntExtension::bytes(amount)});
}

// One wallet with a keystore, one chain node that checks every transaction
// it is sent, and the partner on HTTPS under a test CA.
class PartnerFlowsTest : public testing::WalletTest {
 protected:
  void SetUp() override {
    testing::WalletTest::SetUp();
    keystore_ = testing::makeKeystore(testing::testPrivateKey(1), kPassword,
                                      keystore::ZorId{"00000000000a11ce", 1});
    account_ = keystore_.getZorId();
    db::serviceDb()->keystore().insertOrUpdate(
        db::KeystoreData(keystore_.pubHash, 1, keystore_.toJson().dump()));
    node_ = &chainNet_.mount<testnet::ZorNode>("/v1/rpc/node/1");
    chain::Web3Provider::install(std::make_shared<testnet::StaticWeb3ServiceSource>(
        std::vector<std::shared_ptr<chain::Web3Service>>{
            std::make_shared<chain::Web3Service>(node_->url(), kRegistryNodeId)},
        nullptr));
    node_->setSigner(account_, keystore_.pubHash);
    node_->setTransactionCount(account_, "0x5");
    node_->setBalance(account_, "0x3635c9adc5dea00000");  // 1,000 ZOR: what the partners ask
    node_->verifyTransactions(1, 0);
    partner_ = &partnerNet_.mount<PartnerService>(*node_, node_->url());

    // The chain clients a flow makes on the partner's address use the
    // process-wide options: they trust the test CA too.
    // The library's own timeouts: with an extra CA each new connection
    // loads the system's CA bundle, which under a sanitizer on a busy
    // machine takes seconds.
    chain::HttpClientOptions options = chain::defaultHttpClientOptions();
    options.extraCaFile = ca_.caFile();
    httpDefaults_.emplace(options);
    prompts_.offered = keystore_;
    ports_ = PartnerPorts{
        &prompts_, &overlay_, &clock_, &chain_, chain::HttpClient::create(options), "partner-test"};
  }
  void TearDown() override {
    partnerNet_.releaseStalls();
    httpDefaults_.reset();
    testing::WalletTest::TearDown();
  }

  PartnerFlows flows() {
    return PartnerFlows(WalletContext::fromConfiguration(), db::serviceDb(), ports_);
  }

  TypeData request(std::optional<std::string> session,
                   std::map<std::string, std::string> fields = {}) const {
    Json json = Json::object();
    if (session) json["session"] = *session;
    json["scope"] = partner_->url(PartnerService::kAuthPath);
    for (const auto& [key, value] : fields) json[key] = value;
    return TypeData::fromJson(json);
  }

  // A session opened the way a partner opens one.
  db::SessionData openSession(const std::string& id) {
    flows().mutualAuthentication(request(id));
    return *db::personalizeDb()->findSession(id).getSingleOrNull();
  }

  Kind failureOf(const std::function<void()>& run) {
    try {
      run();
    } catch (const PartnerError& error) {
      lastMessage_ = error.what();
      return error.kind();
    }
    ADD_FAILURE() << "the flow did not fail";
    return Kind::Declined;
  }

  // Nothing went to the chain, the endpoint or the callback.
  void expectNothingSent() {
    EXPECT_TRUE(node_->sentTransactions().empty());
    EXPECT_TRUE(partner_->submissions().empty());
    EXPECT_TRUE(partner_->callbacks().empty());
    EXPECT_FALSE(overlay_.up);
  }

  testnet::TestCertificateAuthority ca_;
  testnet::TestNetwork chainNet_;
  testnet::TestNetwork partnerNet_{ca_.issue()};
  testnet::ZorNode* node_ = nullptr;
  PartnerService* partner_ = nullptr;
  keystore::Keystore keystore_;
  std::string account_;
  FakePrompts prompts_;
  FakeOverlay overlay_;
  FakeClock clock_;
  RegistryChain chain_;
  PartnerPorts ports_;
  std::string lastMessage_;
  std::optional<testnet::ScopedHttpClientOptions> httpDefaults_;
};

// ---- mutual authentication ---------------------------------------------------

TEST_F(PartnerFlowsTest, MutualAuthenticationStoresTheVerifiedSession) {
  partner_->setMessageTimestamp("1700000000");
  const auto auth = flows().mutualAuthentication(
      request("s-1", {{"callback", partner_->url(PartnerService::kCallbackPath)}}));

  const auto seen = partner_->authentications();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].walletSignatureValid);
  EXPECT_EQ(seen[0].walletPubKeyHash, keystore_.pubHash);
  EXPECT_EQ(seen[0].nonceRequest["serviceId"], "zorvaneAPICommon");
  EXPECT_EQ(seen[0].walletZorId, std::string(account_).substr(2));
  EXPECT_EQ(seen[0].walletTimestamp, std::to_string(clock_.nowMillis() / 1000));
  EXPECT_EQ(seen[0].walletNonce.size(), 64u);
  EXPECT_TRUE(seen[0].sendSignRequest["message"]["nonce"].is_null());
  EXPECT_EQ(seen[0].sendSignRequest["sign"]["zorId"], account_);

  const auto stored = db::personalizeDb()->findSession("s-1").getSingleOrNull();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->token, seen[0].authKey);
  EXPECT_EQ(stored->serviceZorId, std::string(PartnerService::kZorId).substr(2));
  EXPECT_EQ(stored->pubHash, keystore_.pubHash);
  EXPECT_EQ(stored->zorId, std::string(account_).substr(2));
  EXPECT_EQ(stored->scopeUrl, partner_->url(PartnerService::kAuthPath));
  EXPECT_EQ(db::toUnixSeconds(*stored->timestamp), 1700000000 + 30 * 24 * 3600);
  EXPECT_EQ(auth.session, *stored);

  // The person was told who asks before choosing, and who proved to be
  // asking before the password.
  const std::string origin = partnerNet_.origin();
  EXPECT_EQ(prompts_.askers, std::vector<std::string>{origin});
  ASSERT_EQ(prompts_.sessions.size(), 1u);
  EXPECT_EQ(prompts_.sessions[0].origin, origin);
  EXPECT_EQ(prompts_.sessions[0].partnerZorId, PartnerService::kZorId);
  EXPECT_EQ(prompts_.sessions[0].keystoreName, keystore_.name);
  EXPECT_EQ(prompts_.sessions[0].account, account_);

  // The callback carries only the session, two seconds after the work.
  const auto callbacks = partner_->callbacks();
  ASSERT_EQ(callbacks.size(), 1u);
  EXPECT_EQ(callbacks[0].body, nlohmann::json({{"session", "s-1"}}));
  EXPECT_EQ(callbacks[0].sessionHeader, "s-1");
  EXPECT_EQ(clock_.waits, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(2000)});
  EXPECT_FALSE(overlay_.up);
}

TEST_F(PartnerFlowsTest, SessionExpiryAndReplacement) {
  const int64_t now = clock_.nowMillis() / 1000;
  const int64_t thirtyDays = 30 * 24 * 3600;
  const struct {
    const char* timestamp;
    int64_t expiry;
  } kCases[] = {
      {"1700000000", 1700000000 + thirtyDays},
      {"12.5", now + thirtyDays},           // not whole seconds: from now
      {"1734480000000", now + thirtyDays},  // milliseconds: past what the clock holds
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.timestamp);
    partner_->setMessageTimestamp(c.timestamp);
    openSession("s-1");
    const auto session = *db::personalizeDb()->findSession("s-1").getSingleOrNull();
    EXPECT_EQ(db::toUnixSeconds(*session.timestamp), c.expiry);
  }
  const auto first = *db::personalizeDb()->findSession("s-1").getSingleOrNull();

  openSession("s-1");
  const auto sessions = db::personalizeDb()->findSession("s-1").get();
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0].token, partner_->authentications().back().authKey);
  EXPECT_NE(sessions[0].token, first.token);

  // The empty id is no session: nothing is stored under it.
  flows().mutualAuthentication(request(std::nullopt));
  EXPECT_FALSE(db::personalizeDb()->findSession("").getSingleOrNull());
}

// Every way the authentication can end early stores no session and sends no
// countersignature; what reached the partner before is only the nonce
// request, and only once the person chose a wallet for the named origin.
TEST_F(PartnerFlowsTest, MutualAuthenticationFailuresStoreNothing) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    Kind kind;
    std::size_t partnerRequests;  // to the scope address
    bool sessionQuestion;         // who asks was shown for confirmation
    bool passwordQuestion;
  };
  const Case cases[] = {
      {"selector dismissed", [&] { prompts_.offered.reset(); }, Kind::KeystoreNotFound, 0, false,
       false},
      {"session declined", [&] { prompts_.approveSession = false; }, Kind::SessionDeclined, 1, true,
       false},
      {"password empty", [&] { prompts_.password = ""; }, Kind::PasswordEmpty, 1, true, true},
      {"password sheet closed", [&] { prompts_.password.reset(); }, Kind::SessionDeclined, 1, true,
       true},
      {"password wrong", [&] { prompts_.password = "wrong"; }, Kind::PasswordWrong, 1, true, true},
      {"nonce refused",
       [&] { partnerNet_.injectFault(PartnerService::kAuthPath, Fault::httpStatus(500), 1); },
       Kind::NonceRequestRefused, 1, false, false},
      {"nonce reply malformed",
       [&] {
         partnerNet_.injectFault(PartnerService::kAuthPath, Fault::rawBody("{\"result\": 7"), 1);
       },
       Kind::NonceRequestRefused, 1, false, false},
      {"signed by another key", [&] { partner_->signWithUnregisteredKey(true); },
       Kind::ServiceNotVerified, 1, false, false},
      {"no citizen record",
       [&] { node_->override("citizen_getCitizenByZorID", testnet::RpcOverride::result(nullptr)); },
       Kind::ServiceCitizenNotFound, 1, false, false},
      {"no authorisation key", [&] { partner_->withholdAuthKey("quota exceeded"); },
       Kind::AuthKeyMissing, 2, true, true},
      // Accepted, but no reply of the partner's: the wallet's own reading
      // failed, which is never shown as the partner's words.
      {"countersignature answered with what is no JSON",
       [&] { partner_->answerSendSignWith("later"); }, Kind::ReplyUnreadable, 2, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompts_.sessions.clear();
    prompts_.passwordAsked = 0;
    const std::size_t authentications = partner_->authentications().size();
    c.arrange();
    EXPECT_EQ(failureOf([&] {
                flows().mutualAuthentication(request(
                    "s-1", {{"callback", partner_->url(PartnerService::kCallbackPath)}}));
              }),
              c.kind);
    EXPECT_FALSE(db::personalizeDb()->findSession("s-1").getSingleOrNull());
    EXPECT_EQ(partnerNet_.requestsTo(PartnerService::kAuthPath).size(), c.partnerRequests);
    EXPECT_EQ(prompts_.sessions.size(), c.sessionQuestion ? 1u : 0u);
    EXPECT_EQ(prompts_.passwordAsked, c.passwordQuestion ? 1 : 0);
    EXPECT_TRUE(partner_->callbacks().empty());
    if (c.partnerRequests < 2 && partner_->authentications().size() > authentications) {
      EXPECT_TRUE(partner_->authentications().back().sendSignRequest.is_null())
          << "no countersignature went out";
    }
    EXPECT_FALSE(overlay_.up);
    // Back to a partner and a user that agree.
    prompts_.offered = keystore_;
    prompts_.password = kPassword;
    prompts_.approveSession = true;
    partner_->signWithUnregisteredKey(false);
    partner_->withholdAuthKey(std::nullopt);
    partner_->answerSendSignWith(std::nullopt);
    node_->clearOverrides();
    partnerNet_.clearFaults();
    partnerNet_.clearRequests();
  }
  EXPECT_EQ(failureOf([&] {
              partner_->withholdAuthKey("quota exceeded");
              flows().mutualAuthentication(request("s-1"));
            }),
            Kind::AuthKeyMissing);
  EXPECT_EQ(lastMessage_, "quota exceeded");
}

TEST_F(PartnerFlowsTest, AddressesMustBeHttpsOnTheScopeOrigin) {
  const std::string elsewhere = "https://127.0.0.2:1/cb";
  const std::string plain = "http://127.0.0.1:" + std::to_string(partnerNet_.port()) + "/auth";
  EXPECT_EQ(failureOf([&] {
              TypeData r = TypeData::fromJson(Json{{"session", "s-1"}, {"scope", plain}});
              flows().mutualAuthentication(r);
            }),
            Kind::AddressRefused);
  EXPECT_EQ(failureOf([&] {
              flows().mutualAuthentication(request("s-1", {{"callback", elsewhere}}));
            }),
            Kind::AddressRefused);
  EXPECT_EQ(prompts_.keystoreAsked, 0);
  EXPECT_TRUE(partnerNet_.requests().empty());

  openSession("s-1");
  const struct {
    const char* field;
    std::string url;
  } delegated[] = {{"pull", elsewhere},
                   {"endpoint", elsewhere},
                   {"callback", elsewhere},
                   {"pull", partner_->pullUrl("p").replace(0, 5, "http")}};
  for (const auto& c : delegated) {
    SCOPED_TRACE(c.field);
    std::map<std::string, std::string> fields{{"pull", partner_->pullUrl("p")}};
    fields[c.field] = c.url;
    EXPECT_EQ(failureOf([&] { flows().txDelegate(request("s-1", fields)); }), Kind::AddressRefused);
  }
  EXPECT_TRUE(partnerNet_.requestsTo("/pull/p").empty());
  expectNothingSent();
}

// ---- delegated transaction ---------------------------------------------------

TEST_F(PartnerFlowsTest, DelegatedCoinTransferGoesToTheNodeAndCallsBack) {
  openSession("s-1");
  clock_.waits.clear();
  partner_->setPullBody("p1", transferBody(kRecipientHex, BigInt("2500000000000000000")));

  const auto outcome = flows().txDelegate(
      request("s-1", {{"pull", partner_->pullUrl("p1")},
                      {"callback", partner_->url(PartnerService::kCallbackPath)}}));

  const auto accepted = node_->acceptedTransactions();
  ASSERT_EQ(accepted.size(), 1u);
  EXPECT_EQ(accepted[0].to, "0x" + std::string(kRecipientHex));
  EXPECT_EQ(accepted[0].value, BigInt("2500000000000000000"));
  EXPECT_EQ(accepted[0].nonce, 5);
  EXPECT_EQ(accepted[0].type, 128u);
  EXPECT_EQ(accepted[0].gasLimit, 49000);
  EXPECT_EQ(accepted[0].gasPrice, BigInt("100000000000"));
  EXPECT_EQ(accepted[0].warrantNodes, std::vector<std::string>{kRegistryNodeId});
  EXPECT_TRUE(accepted[0].recoveryIdAsByte);
  EXPECT_EQ(outcome.result, accepted[0].hash);
  EXPECT_FALSE(outcome.callbackFailed);

  // The user saw what was signed before the password.
  ASSERT_EQ(prompts_.summaries.size(), 1u);
  const SigningSummary& summary = prompts_.summaries[0];
  EXPECT_EQ(summary.origin, "https://127.0.0.1:" + std::to_string(partnerNet_.port()));
  EXPECT_FALSE(summary.contract);
  ASSERT_EQ(summary.count(), 1u);
  EXPECT_EQ(summary.items[0].recipient, "0x" + std::string(kRecipientHex));
  EXPECT_EQ(summary.items[0].amount, BigInt("2500000000000000000"));
  EXPECT_EQ(summary.fee, BigInt("4900000000000000"));

  // The partner deciphers the hash with its own key.
  const auto callbacks = partner_->callbacks();
  ASSERT_EQ(callbacks.size(), 1u);
  EXPECT_EQ(callbacks[0].body["session"], "s-1");
  EXPECT_EQ(callbacks[0].txHash, std::string(accepted[0].hash).substr(2));
  EXPECT_EQ(clock_.waits.size(), 1u);
  EXPECT_FALSE(overlay_.up);
}

TEST_F(PartnerFlowsTest, DelegatedTransactionToAnEndpoint) {
  openSession("s-1");
  partner_->setPullBody("p1", transferBody(kRecipientHex, 7));
  partner_->setEndpointReply(202, {{"reqNo", 3}, {"txHash", "0x" + std::string(64, 'b')}});
  const std::string callbackUrl = partner_->url(PartnerService::kCallbackPath);

  const auto outcome =
      flows().txDelegate(request("s-1", {{"pull", partner_->pullUrl("p1")},
                                         {"endpoint", partner_->url(PartnerService::kEndpointPath)},
                                         {"callback", callbackUrl}}));

  EXPECT_TRUE(node_->sentTransactions().empty());
  const auto submissions = partner_->submissions();
  ASSERT_EQ(submissions.size(), 1u);
  EXPECT_EQ(submissions[0].session, "s-1");
  EXPECT_EQ(submissions[0].body["callbackUrl"], callbackUrl);
  EXPECT_TRUE(submissions[0].body["callbackId"].is_string());
  ASSERT_EQ(submissions[0].transactions.size(), 1u);
  const auto& tx = submissions[0].transactions[0];
  EXPECT_EQ(tx.signerPubKeyHash, keystore_.pubHash);
  EXPECT_EQ(tx.valueHex, "07");
  EXPECT_EQ(tx.typeHex, "80");
  EXPECT_TRUE(tx.vWrittenAsByte);
  // The partner named a hash of its own: the wallet reports the one of what
  // it signed, to the person and to the partner.
  EXPECT_EQ(outcome.result, tx.hash);
  EXPECT_EQ(outcome.replyHash, PartnerFlows::ReplyHash::Different);
  EXPECT_EQ(partner_->callbacks().back().txHash, tx.hash.substr(2));
}

TEST_F(PartnerFlowsTest, DelegatedTransactionFailuresSignAndSendNothing) {
  openSession("s-1");
  partner_->setPullBody("p1", transferBody(kRecipientHex, 7));
  partnerNet_.clearRequests();
  const auto callbacksBefore = partner_->callbacks().size();
  std::map<std::string, std::string> fields{{"pull", partner_->pullUrl("p1")}};
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::optional<std::string> session;
    Kind kind;
  };
  const Case cases[] = {
      {"unknown session", [] {}, "s-2", Kind::SessionNotFound},
      {"no session id", [] {}, std::nullopt, Kind::SessionNotFound},
      {"session expired", [&] { clock_.offset = 31 * kDay; }, "s-1", Kind::SessionExpired},
      {"keystore deleted", [&] { db::serviceDb()->keystore().deleteAll(); }, "s-1",
       Kind::KeystoreNotFound},
      {"pull refused", [&] { partnerNet_.injectFault("/pull/p1", Fault::httpStatus(503), 1); },
       "s-1", Kind::PullRefused},
      // Accepted, but no reply of a pull: the wallet's own reading failed,
      // which is never shown as the partner's words.
      {"pull answers what is no JSON",
       [&] { partnerNet_.injectFault("/pull/p1", Fault::rawBody("later"), 1); }, "s-1",
       Kind::ReplyUnreadable},
      {"pull answers JSON of another shape",
       [&] { partnerNet_.injectFault("/pull/p1", Fault::rawBody(R"({"result": 5})"), 1); }, "s-1",
       Kind::ReplyUnreadable},
      {"declined", [&] { prompts_.approve = false; }, "s-1", Kind::Declined},
      {"password sheet closed", [&] { prompts_.password.reset(); }, "s-1", Kind::Declined},
      {"no nonce",
       [&] {
         node_->override("zor_getTransactionCount", testnet::RpcOverride::error(-32000, "busy"));
       },
       "s-1", Kind::NonceUnavailable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    EXPECT_EQ(failureOf([&] { flows().txDelegate(request(c.session, fields)); }), c.kind);
    EXPECT_TRUE(node_->sentTransactions().empty());
    EXPECT_TRUE(partner_->submissions().empty());
    EXPECT_EQ(partner_->callbacks().size(), callbacksBefore);
    EXPECT_FALSE(overlay_.up);
    clock_.offset = 0;
    prompts_.approve = true;
    prompts_.password = kPassword;
    node_->clearOverrides();
    db::serviceDb()->keystore().insertOrUpdate(
        db::KeystoreData(keystore_.pubHash, 1, keystore_.toJson().dump()));
  }
  // A request that names nothing to pull is incomplete.
  EXPECT_EQ(failureOf([&] { flows().txDelegate(request("s-1")); }), Kind::OperationDataMissing);
  // A refusing pull gives the partner's text; a declined request never asks
  // for the password.
  partnerNet_.injectFault("/pull/p1", Fault::httpStatus(201), 1);
  EXPECT_EQ(failureOf([&] { flows().txDelegate(request("s-1", fields)); }), Kind::PullRefused);
  EXPECT_NE(lastMessage_.find("201"), std::string::npos);
  const int asked = prompts_.passwordAsked;
  prompts_.approve = false;
  EXPECT_EQ(failureOf([&] { flows().txDelegate(request("s-1", fields)); }), Kind::Declined);
  EXPECT_EQ(prompts_.passwordAsked, asked);
}

// The nonce of a delegated transaction is signed: a count or materials
// nonce in any form but a strict quantity fails the step, never reads as 0.
TEST_F(PartnerFlowsTest, OnlyAStrictQuantityBecomesTheSignedNonce) {
  const chain::Web3Service client(node_->url(), kRegistryNodeId);
  for (const auto& c : testnet::hostileQuantities()) {
    SCOPED_TRACE(c.text.substr(0, 80) + " (" + std::to_string(c.text.size()) + " chars)");
    node_->setTransactionCount(account_, c.text);
    node_->setMaterials(account_, {{"chainId", 7}, {"forkId", 2}, {"nonce", c.text}});
    for (const bool token : {false, true}) {
      SCOPED_TRACE(token ? "materials" : "count");
      const auto materials = [&] {
        return token ? DelegatedTransactions::tokenMaterials(client, account_, Network::MAIN_NET)
                     : DelegatedTransactions::coinMaterials(client, account_, Network::MAIN_NET);
      };
      // The materials' nonce is integer text rather than a JSON-RPC
      // quantity: a decimal count and an upper-case prefix are sound there.
      std::optional<BigInt> expected = c.strict;
      if (token && c.text == "123") expected = BigInt(123);
      if (token && c.text == "0X1F") expected = BigInt(31);
      if (expected) {
        EXPECT_EQ(materials().nonce, *expected);
      } else {
        try {
          (void)materials();
          ADD_FAILURE() << "read as a nonce";
        } catch (const PartnerError& error) {
          EXPECT_EQ(error.kind(), Kind::NonceUnavailable);
        }
      }
    }
  }
  // Materials that leave out the nonce or the chain id sign neither nonce 0
  // nor for the main network's id.
  for (const nlohmann::json& given :
       {nlohmann::json{{"chainId", 7}, {"forkId", 2}},
        nlohmann::json{{"forkId", 2}, {"nonce", "5"}},
        nlohmann::json{{"chainId", nullptr}, {"forkId", 2}, {"nonce", "5"}}}) {
    SCOPED_TRACE(given.dump());
    node_->setMaterials(account_, given);
    try {
      (void)DelegatedTransactions::tokenMaterials(client, account_, Network::MAIN_NET);
      ADD_FAILURE() << "signed without them";
    } catch (const PartnerError& error) {
      EXPECT_EQ(error.kind(), Kind::NonceUnavailable);
    }
  }
}

// The node's words on a refused count reach the log as a failure's do:
// escaped, and with a run that has the form of a key masked. (The request's
// own trace line before it quotes the reply as it came.)
TEST_F(PartnerFlowsTest, ANodesRefusalOfTheCountIsLoggedRedacted) {
  const chain::Web3Service client(node_->url(), kRegistryNodeId);
  const std::string keyLike(64, 'b');
  node_->override("zor_getTransactionCount",
                  testnet::RpcOverride::error(-32000, "busy " + keyLike + "\n[main] forged"));
  ScopedLogCapture log(LogChannel::Web3Zor);
  try {
    (void)DelegatedTransactions::coinMaterials(client, account_, Network::MAIN_NET);
    ADD_FAILURE() << "a refused count gave materials";
  } catch (const PartnerError& error) {
    EXPECT_EQ(error.kind(), Kind::NonceUnavailable);
  }
  node_->clearOverrides();
  EXPECT_TRUE(log.contains("\nbusy ***\\n[main] forged\n")) << log.text();
}

// The callback's trace line names the partner's address and quotes its
// reply: a token the address carries is masked there like a failure's.
TEST_F(PartnerFlowsTest, TheCallbacksTraceMasksATokenInItsAddress) {
  const std::string token(64, 'c');
  const std::string callback = partner_->url(PartnerService::kCallbackPath) + "?token=" + token;
  ScopedLogCapture log(LogChannel::Web3Zor);
  (void)flows().mutualAuthentication(request("s-1", {{"callback", callback}}));
  ASSERT_EQ(partner_->callbacks().size(), 1u);
  EXPECT_TRUE(log.contains("callback response : ")) << log.text();
  EXPECT_TRUE(log.contains("\"message\":\"OK\"")) << log.text();
  EXPECT_FALSE(log.contains(token)) << log.text();
}

TEST_F(PartnerFlowsTest, RefusedSubmissionsAreFailuresAndNodeRefusalsToo) {
  openSession("s-1");
  partner_->setPullBody("p1", transferBody(kRecipientHex, 7));
  partner_->setEndpointReply(204, nullptr);
  EXPECT_EQ(failureOf([&] {
              flows().txDelegate(
                  request("s-1", {{"pull", partner_->pullUrl("p1")},
                                  {"endpoint", partner_->url(PartnerService::kEndpointPath)}}));
            }),
            Kind::SubmissionRefused);
  node_->setSigner(account_, std::string(40, '0'));  // the node refuses our signature
  EXPECT_EQ(failureOf([&] {
              flows().txDelegate(request("s-1", {{"pull", partner_->pullUrl("p1")}}));
            }),
            Kind::NodeRefused);
  EXPECT_EQ(partner_->callbacks().size(), 0u);
}

// The partner's SHA3-256 of a signed transaction given as "0x" and hex: the
// hash the person must be able to look up.
std::string ownHashOf(const std::string& raw) {
  return "0x" + chain::hex::encode(PartnerService::sha3(chain::hex::decode(raw.substr(2))));
}

// Signed transactions that went to the node or to the partner's endpoint,
// with no usable answer back (a reply cut short, a gateway's error page, an
// endpoint silent past the limit), may have been taken: the flow ends in an
// unknown outcome that carries the wallet's own hash of each, in signing
// order, and calls no one back. Never "could not be sent", which invites
// signing the same payment again.
TEST_F(PartnerFlowsTest, AHandOverWithoutAUsableAnswerHasAnUnknownOutcome) {
  openSession("s-1");
  partner_->setPullBody("p1", transferBody(kRecipientHex, 7));
  const std::string endpoint = partner_->url(PartnerService::kEndpointPath);
  Json bill = {{"billingNum", "B-4"}, {"orders", Json::array()}};
  for (int i = 0; i < 2; ++i) {
    bill["orders"].push_back({{"orderNum", "O-" + std::to_string(i)},
                              {"input", chain::hex::encode(transferBody(kRecipientHex, 30 + i))}});
  }
  const std::string callbackUrl = partner_->url(PartnerService::kCallbackPath);
  const Json billRequest{
      {"session", "s-1"}, {"bill", bill}, {"endpoint", endpoint}, {"callback", callbackUrl}};
  // Long enough for the pull and the signing before it.
  chain::HttpClientOptions impatient = chain::defaultHttpClientOptions();
  impatient.totalTimeout = std::chrono::seconds(4);
  ports_.http = chain::HttpClient::create(impatient);

  const auto toNode = [&] {
    flows().txDelegate(
        request("s-1", {{"pull", partner_->pullUrl("p1")}, {"callback", callbackUrl}}));
  };
  const auto toEndpoint = [&] {
    flows().txDelegate(request(
        "s-1",
        {{"pull", partner_->pullUrl("p1")}, {"endpoint", endpoint}, {"callback", callbackUrl}}));
  };
  const auto nodeGot = [&] {
    return std::vector<std::string>{
        node_->calls("zor_sendRawTransaction").back()["params"][0].get<std::string>()};
  };
  const auto endpointGot = [&] {
    const Json body = partnerNet_.requestsTo(PartnerService::kEndpointPath).back().json();
    if (body.contains("data")) return std::vector<std::string>{body["data"].get<std::string>()};
    std::vector<std::string> raws;
    for (const Json& order : body["orders"]) raws.push_back(order["rawTx"].get<std::string>());
    return raws;
  };
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::function<void()> run;
    std::function<std::vector<std::string>()> handedOver;
  };
  const Case cases[] = {
      {"the node's reply cut short",
       [&] {
         node_->override("zor_sendRawTransaction",
                         testnet::RpcOverride::http(Fault::rawBody(R"({"jsonrpc":"2.0","id":)")),
                         1);
       },
       toNode, nodeGot},
      {"the node's reply naming neither a result nor an error",
       [&] {
         node_->override("zor_sendRawTransaction",
                         testnet::RpcOverride::http(Fault::rawBody(R"({"jsonrpc":"2.0","id":1})")),
                         1);
       },
       toNode, nodeGot},
      {"a gateway's error page for the node's",
       [&] {
         node_->override("zor_sendRawTransaction",
                         testnet::RpcOverride::http(Fault::httpStatus(502)), 1);
       },
       toNode, nodeGot},
      {"the endpoint silent",
       [&] { partnerNet_.injectFault(PartnerService::kEndpointPath, Fault::stall(), 1); },
       toEndpoint, endpointGot},
      {"the endpoint silent on a bill of two",
       [&] { partnerNet_.injectFault(PartnerService::kEndpointPath, Fault::stall(), 1); },
       [&] { flows().paymentGateway(TypeData::fromJson(billRequest)); }, endpointGot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    try {
      c.run();
      ADD_FAILURE() << "reported as done";
    } catch (const PartnerError& error) {
      EXPECT_EQ(error.kind(), Kind::OutcomeUnknown) << error.what();
      std::vector<std::string> expected;
      for (const std::string& raw : c.handedOver()) expected.push_back(ownHashOf(raw));
      EXPECT_EQ(error.hashes(), expected);
    }
    partnerNet_.releaseStalls();
    EXPECT_TRUE(partner_->callbacks().empty());
    EXPECT_FALSE(overlay_.up);
  }
}

// Signed transactions go to a partner's endpoint at most once. libcurl
// posts a request again on a new connection when a kept-alive one dies
// before any reply, and the partner may have taken the first: a second
// arrival must not depend on the partner noticing it.
TEST_F(PartnerFlowsTest, SignedTransactionsArePostedOnceWhenAKeptConnectionDies) {
  openSession("s-1");
  testnet::DroppingServer partner;
  // The session's partner reached over plain http on the loopback host,
  // where the dropping server listens.
  db::SessionData session = *db::personalizeDb()->findSession("s-1").getSingleOrNull();
  const std::string origin = partner.url().substr(0, partner.url().rfind('/'));
  session.scopeUrl = origin + "/auth";
  db::personalizeDb()->session().insertOrUpdate(session);
  // A connection to the partner, answered and kept.
  chain::HttpRequest earlier;
  earlier.url = partner.url();
  ports_.http->send(earlier);

  Json bill = {
      {"billingNum", "B-9"},
      {"orders", Json::array({{{"orderNum", "O-0"},
                               {"input", chain::hex::encode(transferBody(kRecipientHex, 9))}}})}};
  const Json json{{"session", "s-1"}, {"bill", bill}, {"endpoint", partner.url()}};
  try {
    PartnerFlows(WalletContext::fromConfiguration(), db::serviceDb(), ports_,
                 PartnerAddressPolicy{.allowLoopbackHttp = true})
        .paymentGateway(TypeData::fromJson(json));
  } catch (const PartnerError& error) {
    // Not answered is fine; posted twice is not.
    EXPECT_EQ(error.kind(), Kind::OutcomeUnknown) << error.what();
  }
  // The kept connection ends with its client, before the server does.
  ports_.http = chain::HttpClient::create();
  EXPECT_EQ(partner.arrivals("B-9"), 1);
}

TEST_F(PartnerFlowsTest, CallbackFailingAfterTheSendIsAWarning) {
  openSession("s-1");
  partner_->setPullBody("p1", transferBody(kRecipientHex, 7));
  partnerNet_.injectFault(PartnerService::kCallbackPath, Fault::stall());
  // A partner that never answers is given up on: a limit short enough for
  // a test, long enough for the pull and the send before it.
  chain::HttpClientOptions impatient = chain::defaultHttpClientOptions();
  impatient.totalTimeout = std::chrono::seconds(15);
  ports_.http = chain::HttpClient::create(impatient);
  const auto outcome = flows().txDelegate(
      request("s-1", {{"pull", partner_->pullUrl("p1")},
                      {"callback", partner_->url(PartnerService::kCallbackPath)}}));
  EXPECT_TRUE(outcome.callbackFailed);
  ASSERT_EQ(node_->acceptedTransactions().size(), 1u);
  EXPECT_EQ(outcome.result, node_->acceptedTransactions()[0].hash);
}

// ---- payment gateway ---------------------------------------------------------

TEST_F(PartnerFlowsTest, BillOrdersAreSignedWithConsecutiveNoncesAndPushed) {
  openSession("s-1");
  Json bill = {{"billingNum", "B-7"}, {"orders", Json::array()}};
  for (int i = 0; i < 3; ++i) {
    bill["orders"].push_back(
        {{"orderNum", "O-" + std::to_string(i)},
         {"input", "0x" + chain::hex::encode(transferBody(kRecipientHex, 100 + i))}});
  }
  const std::string paid(64, 'c');
  partner_->setEndpointReply(202, paid);
  Json json{{"session", "s-1"},
            {"bill", bill},
            {"endpoint", partner_->url(PartnerService::kEndpointPath)},
            {"callback", partner_->url(PartnerService::kCallbackPath)}};
  const auto outcome = flows().paymentGateway(TypeData::fromJson(json));

  const auto submissions = partner_->submissions();
  ASSERT_EQ(submissions.size(), 1u);
  EXPECT_EQ(submissions[0].body["billingNum"], "B-7");
  ASSERT_EQ(submissions[0].transactions.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(submissions[0].body["orders"][i]["orderNum"], "O-" + std::to_string(i));
    const auto& tx = submissions[0].transactions[static_cast<std::size_t>(i)];
    EXPECT_EQ(tx.nonceHex, chain::hex::encode(Bytes{static_cast<uint8_t>(5 + i)}));
    EXPECT_EQ(tx.signerPubKeyHash, keystore_.pubHash);
    EXPECT_TRUE(tx.vWrittenAsByte);
  }
  EXPECT_TRUE(node_->sentTransactions().empty());
  ASSERT_EQ(prompts_.summaries.size(), 1u);
  EXPECT_EQ(prompts_.summaries[0].count(), 3u);
  EXPECT_EQ(prompts_.summaries[0].fee, BigInt("14700000000000000"));
  // The endpoint named none of the three: nothing is reported as the
  // bill's hash, and the partner hears only of its session.
  std::vector<std::string> signedHashes;
  for (const auto& tx : submissions[0].transactions) signedHashes.push_back(tx.hash);
  EXPECT_EQ(outcome.hashes, signedHashes);
  EXPECT_EQ(outcome.replyHash, PartnerFlows::ReplyHash::Different);
  EXPECT_EQ(outcome.result, std::nullopt);
  EXPECT_FALSE(partner_->callbacks().back().body.contains("txhash"));

  // Without a bill, or with nowhere to push it, nothing is signed.
  json.erase("bill");
  EXPECT_EQ(failureOf([&] { flows().paymentGateway(TypeData::fromJson(json)); }),
            Kind::BillMissing);
  json["bill"] = bill;
  json.erase("endpoint");
  EXPECT_EQ(failureOf([&] { flows().paymentGateway(TypeData::fromJson(json)); }),
            Kind::OperationDataMissing);
  EXPECT_EQ(prompts_.summaries.size(), 1u);
}

// ---- Vesk ----------------------------------------------------------------------

// "ztk" marks a token call whatever its value: partners write the standard's
// number, its text, or the empty text.
TEST_F(PartnerFlowsTest, VeskTokenCallSignsThroughThePartnersChainEndpoint) {
  const chain::Ztk20Struct payload(
      chain::Ztk20Transfer("0x" + std::string(kRecipientHex), BigInt(1500)));
  for (const Json& ztk : {Json(20), Json(""), Json("20")}) {
    SCOPED_TRACE(ztk.dump());
    chain_.clientUrls.clear();
    prompts_.summaries.clear();
    prompts_.passwordAsked = 0;
    partnerNet_.clearRequests();
    const std::size_t submitted = partner_->submissions().size();
    const std::size_t calledBack = partner_->callbacks().size();
    partner_->setSingleVesk({{"endpoint", partner_->url(PartnerService::kEndpointPath) + "?k=1"},
                             {"callback", partner_->url(PartnerService::kCallbackPath)},
                             {"contract", testnet::ZorNode::kContract},
                             {"ztk", ztk},
                             {"unsignedRawTx", chain::hex::encode(payload.encodeParameters())}});
    const auto outcome = flows().veskTxDelegate(request("v-1"));

    ASSERT_EQ(chain_.clientUrls.size(), 1u);
    EXPECT_EQ(chain_.clientUrls[0], partner_->url(PartnerService::kRpcPath) + "?k=1");
    EXPECT_FALSE(partnerNet_.requestsTo(PartnerService::kRpcPath).empty());
    const auto submissions = partner_->submissions();
    ASSERT_EQ(submissions.size(), submitted + 1);
    ASSERT_EQ(submissions.back().transactions.size(), 1u);
    EXPECT_EQ(submissions.back().transactions[0].typeHex, "01");
    EXPECT_EQ(submissions.back().transactions[0].signerPubKeyHash, keystore_.pubHash);
    const std::string signedHash = submissions.back().transactions[0].hash;
    EXPECT_EQ(outcome.result, signedHash);
    ASSERT_EQ(prompts_.summaries.size(), 1u);
    EXPECT_EQ(prompts_.summaries[0].items[0].method, "TRANSFER");
    EXPECT_EQ(prompts_.summaries[0].items[0].amount, BigInt(1500));
    EXPECT_EQ(prompts_.passwordAsked, 1);
    // The request names no callback of its own: only the operation's, with the hash.
    const auto callbacks = partner_->callbacks();
    ASSERT_EQ(callbacks.size(), calledBack + 1);
    EXPECT_EQ(callbacks.back().txHash, signedHash.substr(2));
  }
}

// A Vesk request calls the partner back twice: of the session it opened,
// at the request's address, then of the transfer, at the operation's. When
// only the first fails, the person is warned of the session, not told that
// the partner never heard of the transfer.
TEST_F(PartnerFlowsTest, AVeskSessionCallbackThatFailsIsNotTheTransfersCallback) {
  partner_->setSingleVesk({{"endpoint", partner_->url(PartnerService::kEndpointPath)},
                           {"callback", partner_->url(PartnerService::kCallbackPath)},
                           {"unsignedRawTx", chain::hex::encode(transferBody(kRecipientHex, 7))}});
  // Only the first callback, the session's, goes unanswered.
  partnerNet_.injectFault(PartnerService::kCallbackPath, Fault::stall(), 1);
  chain::HttpClientOptions impatient = chain::defaultHttpClientOptions();
  impatient.totalTimeout = std::chrono::seconds(15);
  ports_.http = chain::HttpClient::create(impatient);
  const std::size_t calledBack = partner_->callbacks().size();

  const auto outcome = flows().veskTxDelegate(
      request("v-1", {{"callback", partner_->url(PartnerService::kCallbackPath)}}));

  EXPECT_TRUE(outcome.sessionCallbackFailed);
  EXPECT_FALSE(outcome.callbackFailed);
  const auto callbacks = partner_->callbacks();
  ASSERT_EQ(callbacks.size(), calledBack + 1);
  ASSERT_TRUE(outcome.result);
  EXPECT_EQ(callbacks.back().txHash, outcome.result->substr(2));
}

// A token call that names no contract is signed to "0x" alone, as the
// partner asked; what the person approves must say so, not read as a
// transfer of the coin to the call's first address.
TEST_F(PartnerFlowsTest, AVeskTokenCallWithoutAContractIsShownAsOne) {
  const chain::Ztk20Struct payload(
      chain::Ztk20Transfer("0x" + std::string(kRecipientHex), BigInt("5000000000000000000")));
  partner_->setSingleVesk({{"endpoint", partner_->url(PartnerService::kEndpointPath)},
                           {"callback", partner_->url(PartnerService::kCallbackPath)},
                           {"ztk", 20},
                           {"unsignedRawTx", chain::hex::encode(payload.encodeParameters())}});
  const std::size_t submitted = partner_->submissions().size();
  flows().veskTxDelegate(request("v-1"));

  ASSERT_EQ(prompts_.summaries.size(), 1u);
  EXPECT_EQ(prompts_.summaries[0].contract, std::optional<std::string>(""));
  const auto submissions = partner_->submissions();
  ASSERT_EQ(submissions.size(), submitted + 1);
  ASSERT_EQ(submissions.back().transactions.size(), 1u);
  EXPECT_EQ(submissions.back().transactions[0].typeHex, "01");
  EXPECT_EQ(submissions.back().transactions[0].toHex, "");
  EXPECT_EQ(submissions.back().transactions[0].valueHex, "");
}

TEST_F(PartnerFlowsTest, MassVeskPostsOneListWithConsecutiveNonces) {
  Json operation{{"endpoint", partner_->url(PartnerService::kEndpointPath)},
                 {"callback", partner_->url(PartnerService::kCallbackPath)},
                 {"unsignedRawTxs", Json::array()}};
  for (int i = 0; i < 4; ++i)
    operation["unsignedRawTxs"].push_back(chain::hex::encode(transferBody(kRecipientHex, 10 + i)));
  partner_->setMassVesk(operation);
  partner_->setEndpointReply(200, "accepted-4");

  const auto outcome = flows().massVeskTxDelegate(request("m-1"));

  EXPECT_EQ(outcome.result, "accepted-4");
  const auto submissions = partner_->submissions();
  ASSERT_EQ(submissions.size(), 1u);
  ASSERT_EQ(submissions[0].body["dataArr"].size(), 4u);
  // The batch's text names no transaction; the wallet's own hashes do.
  ASSERT_EQ(outcome.hashes.size(), 4u);
  EXPECT_EQ(outcome.replyHash, PartnerFlows::ReplyHash::Absent);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(outcome.hashes[i], submissions[0].transactions[i].hash);
    EXPECT_EQ(submissions[0].transactions[i].nonceHex, chain::hex::encode(Bytes{uint8_t(5 + i)}));
    EXPECT_EQ(submissions[0].transactions[i].valueHex, chain::hex::encode(Bytes{uint8_t(10 + i)}));
    EXPECT_EQ(submissions[0].transactions[i].signerPubKeyHash, keystore_.pubHash);
  }
  ASSERT_EQ(prompts_.summaries.size(), 1u);
  EXPECT_EQ(prompts_.summaries[0].count(), 4u);
  const auto callbacks = partner_->callbacks();
  ASSERT_EQ(callbacks.size(), 1u);
  EXPECT_FALSE(callbacks[0].body.contains("txhash"));
}

TEST_F(PartnerFlowsTest, VeskFailuresAfterTheSessionSignNothing) {
  partner_->setMassVesk({{"endpoint", partner_->url(PartnerService::kEndpointPath)},
                         {"unsignedRawTxs", Json::array()}});
  EXPECT_EQ(failureOf([&] { flows().massVeskTxDelegate(request("m-1")); }),
            Kind::OperationDataMissing);
  EXPECT_TRUE(db::personalizeDb()->findSession("m-1").getSingleOrNull());

  partner_->setSingleVesk({{"endpoint", partner_->url(PartnerService::kEndpointPath)},
                           {"unsignedRawTx", chain::hex::encode(transferBody(kRecipientHex, 1))}});
  prompts_.approve = false;
  EXPECT_EQ(failureOf([&] { flows().veskTxDelegate(request("v-1")); }), Kind::Declined);

  prompts_.approve = true;
  partner_->setSingleVesk({{"endpoint", "https://127.0.0.2:9/elsewhere"},
                           {"unsignedRawTx", chain::hex::encode(transferBody(kRecipientHex, 1))}});
  EXPECT_EQ(failureOf([&] { flows().veskTxDelegate(request("v-1")); }), Kind::AddressRefused);
  expectNothingSent();
}

// A body that would sign more than the person is shown, or sign it for no
// 10-byte account, is refused before the signing question: nothing is
// shown, signed or sent, by each flow that signs a partner's body.
TEST_F(PartnerFlowsTest, BodiesThatSignMoreThanIsShownAreRefusedBeforeTheQuestion) {
  openSession("s-1");
  const Bytes a = chain::hex::decode(kRecipientHex);
  const Bytes b = chain::hex::decode("0000000000000e5e0002");
  // TRANSFER of 1 to A, with B and 10^24 and a fourth item signed beside it.
  const Bytes hiddenTransfer = chain::encodeRlp(
      {Bytes{0x14}, Bytes{0x01},
       chain::RlpItem::List{a, Bytes{1}, b, chain::hex::decode("d3c21bcecceda1000000")}, b});
  const Bytes shortRecipient = transferBody(std::string(kRecipientHex).substr(2), 5);
  const std::string endpoint = partner_->url(PartnerService::kEndpointPath);
  const struct {
    const char* name;
    std::function<void()> run;
  } cases[] = {
      {"vesk: a token call with a parameter beyond its method's",
       [&] {
         partner_->setSingleVesk({{"endpoint", endpoint},
                                  {"contract", testnet::ZorNode::kContract},
                                  {"ztk", 20},
                                  {"unsignedRawTx", chain::hex::encode(hiddenTransfer)}});
         flows().veskTxDelegate(request("v-1"));
       }},
      {"mass vesk: a coin transfer to a 9-byte recipient among good ones",
       [&] {
         partner_->setMassVesk(
             {{"endpoint", endpoint},
              {"unsignedRawTxs", Json::array({chain::hex::encode(transferBody(kRecipientHex, 1)),
                                              chain::hex::encode(shortRecipient)})}});
         flows().massVeskTxDelegate(request("m-1"));
       }},
      {"pulled: a coin transfer to a 9-byte recipient",
       [&] {
         partner_->setPullBody("p1", shortRecipient);
         flows().txDelegate(request("s-1", {{"pull", partner_->pullUrl("p1")}}));
       }},
      {"bill: a token order with a parameter beyond its method's",
       [&] {
         const Json order{{"orderNum", "O-1"}, {"input", chain::hex::encode(hiddenTransfer)}};
         flows().paymentGateway(TypeData::fromJson(
             {{"session", "s-1"},
              {"contract", testnet::ZorNode::kContract},
              {"bill", {{"billingNum", "B-1"}, {"orders", Json::array({order})}}},
              {"endpoint", endpoint}}));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompts_.summaries.clear();
    EXPECT_EQ(failureOf(c.run), Kind::OrderUnreadable);
    EXPECT_TRUE(prompts_.summaries.empty()) << "the question was asked";
    expectNothingSent();
  }
}

// ---- the hash a reply names ----------------------------------------------------

using HashReply = PartnerService::HashReply;
using ReplyHash = PartnerFlows::ReplyHash;

// Every kind of hash a reply may name. The same 32 bytes are the same hash
// however they are written (the digits' case, the "0x"); anything else is a
// warning, never the result.
struct ReplyCase {
  const char* name;
  HashReply reply;
  ReplyHash judged;
};
const ReplyCase kReplyCases[] = {
    {"the right hash", HashReply::Right, ReplyHash::Same},
    {"no hash", HashReply::None, ReplyHash::Absent},
    {"31 bytes", HashReply::Short, ReplyHash::Malformed},
    {"33 bytes", HashReply::Long, ReplyHash::Malformed},
    {"another transaction's hash", HashReply::Other, ReplyHash::Different},
    {"text that is no hexadecimal", HashReply::NotHex, ReplyHash::Malformed},
    {"the right hash in upper case", HashReply::UpperCase, ReplyHash::Same},
    {"a number", HashReply::NotText, ReplyHash::Malformed},
};

// The reply's text as one log line holds it.
std::string loggedReply(const Json& named) {
  std::string text = named.is_string() ? named.get<std::string>() : named.dump();
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// What the log holds of a judged reply, with debug logging off: a reply
// that names another hash than the wallet's is there, with what it named
// and what was signed; one that names the same or none is not.
void expectLogged(const ScopedLogCapture& log, const ReplyCase& c,
                  const PartnerService::SignedTransaction& signedTx) {
  const auto named = PartnerService::hashReplyFor(c.reply, signedTx);
  switch (c.judged) {
    case ReplyHash::Same:
    case ReplyHash::Absent:
      EXPECT_FALSE(log.contains("named")) << log.text();
      break;
    case ReplyHash::Malformed:
      EXPECT_TRUE(log.contains("the partner named a malformed transaction hash, not reported : " +
                               loggedReply(*named)))
          << log.text();
      break;
    case ReplyHash::Different:
      EXPECT_TRUE(log.contains("the partner named another transaction, not reported : " +
                               loggedReply(*named) + " ; signed : " + signedTx.hash))
          << log.text();
      break;
  }
  EXPECT_FALSE(log.contains("\nforged line")) << "a reply's line break starts no log line";
}

// One transaction to the partner's endpoint, by each flow that sends one,
// against each kind of reply: what the flow returns and the partner is
// called back with is the hash the partner itself reckons from what it got.
TEST_F(PartnerFlowsTest, EachKindOfReplyHashLeavesTheWalletsOwnHashAsTheResult) {
  openSession("s-1");
  const std::string endpoint = partner_->url(PartnerService::kEndpointPath);
  const std::string callbackUrl = partner_->url(PartnerService::kCallbackPath);
  partner_->setPullBody("p1", transferBody(kRecipientHex, 7));
  partner_->setSingleVesk({{"endpoint", endpoint},
                           {"callback", callbackUrl},
                           {"unsignedRawTx", chain::hex::encode(transferBody(kRecipientHex, 9))}});
  Json order{{"orderNum", "O-1"}, {"input", chain::hex::encode(transferBody(kRecipientHex, 11))}};
  Json bill{{"session", "s-1"},
            {"bill", {{"billingNum", "B-1"}, {"orders", Json::array({order})}}},
            {"endpoint", endpoint},
            {"callback", callbackUrl}};
  const std::vector<std::pair<std::string, std::function<PartnerFlows::Outcome()>>> runs{
      {"delegated",
       [&] {
         return flows().txDelegate(request(
             "s-1",
             {{"pull", partner_->pullUrl("p1")}, {"endpoint", endpoint}, {"callback", callbackUrl}}));
       }},
      {"vesk", [&] { return flows().veskTxDelegate(request("v-1")); }},
      {"bill of one order", [&] { return flows().paymentGateway(TypeData::fromJson(bill)); }},
  };
  for (const ReplyCase& c : kReplyCases) {
    for (const auto& [flow, run] : runs) {
      SCOPED_TRACE(flow + ", " + c.name);
      partner_->setHashReply(c.reply);
      const std::size_t submitted = partner_->submissions().size();
      const std::size_t calledBack = partner_->callbacks().size();
      ScopedLogCapture log(LogChannel::Web3Zor);
      setLogEnabled(LogChannel::Web3Zor, false);

      const PartnerFlows::Outcome outcome = run();

      const auto submissions = partner_->submissions();
      ASSERT_EQ(submissions.size(), submitted + 1);
      ASSERT_EQ(submissions.back().transactions.size(), 1u);
      const PartnerService::SignedTransaction& signedTx = submissions.back().transactions[0];
      EXPECT_EQ(outcome.result, signedTx.hash);
      EXPECT_EQ(outcome.hashes, std::vector<std::string>{signedTx.hash});
      EXPECT_EQ(outcome.replyHash, c.judged);
      EXPECT_EQ(outcome.replyHashRejected(),
                c.judged == ReplyHash::Malformed || c.judged == ReplyHash::Different);
      EXPECT_FALSE(outcome.callbackFailed);
      // The partner deciphers the wallet's own hash, whatever it named.
      const auto callbacks = partner_->callbacks();
      ASSERT_EQ(callbacks.size(), calledBack + 1);
      EXPECT_EQ(callbacks.back().txHash, signedTx.hash.substr(2));
      expectLogged(log, c, signedTx);
      EXPECT_FALSE(overlay_.up);
    }
  }
}

// A bill of several orders and a batch: the wallet has a hash of its own for
// each transaction. The bill's callback carries the one the endpoint named
// when that is one of them, else none: the wallet cannot tell which order
// the partner means.
TEST_F(PartnerFlowsTest, SeveralTransactionsEachKeepTheirOwnHash) {
  openSession("s-1");
  Json bill = {{"billingNum", "B-3"}, {"orders", Json::array()}};
  for (int i = 0; i < 3; ++i) {
    bill["orders"].push_back({{"orderNum", "O-" + std::to_string(i)},
                              {"input", chain::hex::encode(transferBody(kRecipientHex, 20 + i))}});
  }
  const Json json{{"session", "s-1"},
                  {"bill", bill},
                  {"endpoint", partner_->url(PartnerService::kEndpointPath)},
                  {"callback", partner_->url(PartnerService::kCallbackPath)}};
  struct Case {
    const char* name;
    HashReply reply;
    std::size_t of;
    ReplyHash judged;
    std::optional<std::size_t> reported;  // the order whose hash is the result
  };
  const Case cases[] = {
      {"the second order's hash", HashReply::Right, 1, ReplyHash::Same, 1},
      {"the third's, upper case", HashReply::UpperCase, 2, ReplyHash::Same, 2},
      {"another transaction's", HashReply::Other, 0, ReplyHash::Different, std::nullopt},
      {"no hash", HashReply::None, 0, ReplyHash::Absent, std::nullopt},
      {"33 bytes", HashReply::Long, 0, ReplyHash::Malformed, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    partner_->setHashReply(c.reply, c.of);
    const auto outcome = flows().paymentGateway(TypeData::fromJson(json));
    const auto transactions = partner_->submissions().back().transactions;
    ASSERT_EQ(transactions.size(), 3u);
    ASSERT_EQ(outcome.hashes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(outcome.hashes[i], transactions[i].hash);
    EXPECT_EQ(outcome.replyHash, c.judged);
    const auto callback = partner_->callbacks().back();
    if (c.reported) {
      EXPECT_EQ(outcome.result, transactions[*c.reported].hash);
      EXPECT_EQ(callback.txHash, transactions[*c.reported].hash.substr(2));
    } else {
      EXPECT_EQ(outcome.result, std::nullopt);
      EXPECT_FALSE(callback.body.contains("txhash"));
    }
  }
}

// A node's answer to the delegated transaction is held to the same hash.
TEST_F(PartnerFlowsTest, ANodeThatNamesAnotherHashIsAWarningToo) {
  openSession("s-1");
  partner_->setPullBody("p1", transferBody(kRecipientHex, 7));
  const struct {
    Json answer;
    ReplyHash judged;
  } cases[] = {
      {"0x" + std::string(64, 'e'), ReplyHash::Different},
      {"accepted", ReplyHash::Malformed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer.dump());
    node_->override("zor_sendRawTransaction", testnet::RpcOverride::result(c.answer), 1);
    chainNet_.clearRequests();
    ScopedLogCapture log(LogChannel::Web3Zor);
    setLogEnabled(LogChannel::Web3Zor, false);
    const auto outcome = flows().txDelegate(
        request("s-1", {{"pull", partner_->pullUrl("p1")},
                        {"callback", partner_->url(PartnerService::kCallbackPath)}}));
    std::optional<std::string> sent;
    for (const auto& rpc : chainNet_.requests()) {
      const Json call = rpc.json();
      if (call.value("method", "") == "zor_sendRawTransaction") sent = call["params"][0];
    }
    ASSERT_TRUE(sent);
    const std::string signedHash =
        "0x" + chain::hex::encode(PartnerService::sha3(chain::hex::decode(sent->substr(2))));
    EXPECT_EQ(outcome.result, signedHash);
    EXPECT_EQ(outcome.replyHash, c.judged);
    EXPECT_EQ(partner_->callbacks().back().txHash, signedHash.substr(2));
    EXPECT_TRUE(log.contains("the node named")) << log.text();
    EXPECT_TRUE(log.contains(c.answer.get<std::string>())) << log.text();
  }
}

}  // namespace
}  // namespace zw::wallet
