#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chain_client/crypto/ec_key_pair.h"
#include "chain_client/http/http_message.h"
#include "data/coin_service_info.h"
#include "database/personalize_db.h"
#include "database/services_db.h"
#include "extinterface/response.h"
#include "extinterface/type_data.h"
#include "keystore/keystore.h"
#include "wallet/partner/partner_address.h"
#include "wallet/partner/partner_error.h"
#include "wallet/partner/partner_ports.h"
#include "wallet/wallet_context.h"

namespace zw::wallet {

// The requests a partner service makes of the wallet: open a session by
// mutual authentication, have a delegated transaction, a bill or a Vesk
// operation (one or many transactions) signed, and be called back.
//
// Each flow reads top to bottom as the protocol runs and is synchronous: it
// runs on a worker and blocks on its ports (the prompts, the overlay, the
// callback pause) and on the network. Nothing is signed before the user
// approved the summary of what will be signed and gave the password.
// Failures the flows detect are PartnerError (kinds in partner_error.h);
// errors of the chain client, the keystore and the HTTP client pass through.
class PartnerFlows {
 public:
  static constexpr const char* kServiceId = "zorvaneAPICommon";
  static constexpr int64_t kSessionLifetimeSeconds = 30LL * 24 * 3600;
  static constexpr int64_t kCallbackDelayMillis = 2000;
  static constexpr const char* kPartnerRpcPath = "/api/v1/zor/json-rpc";

  // How the reply to a submission (the endpoint's, or the node's) named the
  // transaction it took.
  enum class ReplyHash {
    Absent,     // it named none
    Same,       // the wallet's own hash: the same 32 bytes, however written
    Malformed,  // something that is no 32-byte hexadecimal hash
    Different,  // a well-formed hash, of another transaction
  };

  // The outcome of a flow that signed. The wallet reports the hashes of the
  // transactions it signed, never one a reply names: a reply can be wrong,
  // and the person would take it for their transaction.
  struct Outcome {
    // Single transaction: its own hash. Bill: the own hash the partner is
    // called back with (the one order's, or the order the reply named), none
    // when the bill's orders leave it open. Bulk: the endpoint's text, which
    // names no transaction.
    std::optional<std::string> result;
    // The own hash of every signed transaction, in signing order.
    std::vector<std::string> hashes;
    ReplyHash replyHash = ReplyHash::Absent;
    // The partner's callback failed after the work was done (a warning: what
    // was sent stays sent).
    bool callbackFailed = false;
    // The callback that tells the partner of the session a request opened
    // failed: a warning of its own, for the session, whatever became of the
    // work's own callback.
    bool sessionCallbackFailed = false;

    // A reply named a hash that is not the wallet's: logged, and the person
    // is warned beside the wallet's own.
    bool replyHashRejected() const {
      return replyHash == ReplyHash::Malformed || replyHash == ReplyHash::Different;
    }
  };

  // The session a mutual authentication opened, with what a Vesk request
  // goes on with.
  struct Authentication {
    extinterface::SendSignResponse response;
    db::SessionData session;
    keystore::Keystore keystore;
    chain::ECKeyPair keyPair;
    bool callbackFailed = false;
  };

  PartnerFlows(WalletContext context, std::shared_ptr<db::ServicesDb> servicesDb,
               PartnerPorts ports, PartnerAddressPolicy policy = {});

  // "txDelegate": pull the partner's transaction body, sign it, send it to
  // the endpoint or a node, call back with the enciphered hash.
  Outcome txDelegate(const extinterface::TypeData& request);
  // "cc", "ma": choose a keystore (the question names the origin), verify
  // the partner against its citizen record, have the person confirm who
  // asks, prove the password, countersign, store the session. Declining
  // signs nothing, stores nothing and sends the partner nothing further.
  Authentication mutualAuthentication(const extinterface::TypeData& request);
  // "bpg": sign every order of the bill and push them to the endpoint.
  Outcome paymentGateway(const extinterface::TypeData& request);
  // "vesk": authenticate, then sign the one operation the partner handed over.
  Outcome veskTxDelegate(const extinterface::TypeData& request);
  // "massvesk": authenticate, then sign the batch with consecutive nonces.
  Outcome massVeskTxDelegate(const extinterface::TypeData& request);

 private:
  struct SessionKey {
    chain::Bytes key;
    chain::Bytes iv;
  };

  db::SessionData lookUpSession(const extinterface::TypeData& request) const;
  keystore::Keystore lookUpKeystore(const db::SessionData& session) const;
  std::optional<SessionKey> sessionKey(const std::string& account,
                                       const std::optional<std::string>& token) const;
  chain::Bytes decipher(const SessionKey& key, const std::string& hexText) const;
  chain::Bytes pull(const extinterface::TypeData& request, const db::SessionData& session);
  // Confirmation, then the password; the key pair of the unlocked keystore.
  chain::ECKeyPair approveAndUnlock(const SigningSummary& summary,
                                    const keystore::Keystore& keystore);
  void approve(const SigningSummary& summary);
  // The password the person typed. PartnerError `closed` when the sheet was
  // closed, PasswordEmpty when it was left empty.
  SecretBuffer typedPassword(PartnerError::Kind closed);
  chain::ECKeyPair unlock(const keystore::Keystore& keystore);
  // Posts signed transactions (their own `hashes`) to the partner's
  // endpoint; a lost answer is PartnerError OutcomeUnknown.
  nlohmann::json submit(const std::string& endpoint, nlohmann::ordered_json body,
                        const std::optional<std::string>& callbackUrl,
                        const std::optional<std::string>& sessionHeader,
                        const std::vector<std::string>& hashes);
  // False when the callback could not be delivered.
  bool callback(const std::optional<std::string>& url, const db::SessionData& session,
                const std::string& account, const std::optional<std::string>& txHash);
  // `atMostOnce` for what carries signed transactions: the partner may have
  // taken a post whose connection died before the reply.
  chain::HttpResponse send(const std::string& method, const std::string& url,
                           const std::string& session, const std::string& body,
                           bool atMostOnce = false);
  std::shared_ptr<chain::Web3Service> tokenClient(const data::CoinServiceInfo& coin,
                                                  std::shared_ptr<chain::Web3Service> fallback);
  data::CoinServiceInfo coinRow(const std::optional<std::string>& contract) const;

  WalletContext context_;
  std::shared_ptr<db::ServicesDb> servicesDb_;
  PartnerPorts ports_;
  PartnerAddressPolicy policy_;
};

}  // namespace zw::wallet
