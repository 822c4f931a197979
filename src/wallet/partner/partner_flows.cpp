/*
 * Carries a partner's request from its first check to the signed transactions and the partner's
 * callback. A flow either looks up a stored session or sets one up by mutual authentication, holds
 * the addresses it was given to that session's origin, and then gets the transaction bodies by
 * pull, from a bill or from the authentication reply. The person sees and approves what the bodies
 * mean before anything is signed, and the wallet computes its own hashes before handing the result
 * over. Up to that point a failure ends the flow with an exception; afterwards a doubtful answer
 * is reported with those hashes, and a failed callback only sets a flag.
 */
#include "wallet/partner/partner_flows.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "chain_client/core/response/transaction_hash.h"
#include "chain_client/crypto/hash.h"
#include "chain_client/utils/hex.h"
#include "common/ascii_case.h"
#include "common/hex_prefix.h"
#include "common/log.h"
#include "common/log_redaction.h"
#include "common/secure_memory.h"
#include "extinterface/nonce_request.h"
#include "extinterface/push_bill.h"
#include "extinterface/send_sign_request.h"
#include "keystore/key_derivation_method.h"
#include "keystore/session_cipher_error.h"
#include "wallet/partner/delegated_transactions.h"
#include "wallet/transaction/broadcast_failure.h"

namespace zw::wallet {
namespace {

using chain::BigInt;
using chain::Bytes;
using extinterface::TypeData;
using Kind = PartnerError::Kind;
using ReplyHash = PartnerFlows::ReplyHash;

// The currency id coinRow looks up when a request names no contract.
constexpr const char* kZorCurrencyId = "000000000001";

// Builds the error first, so the log and the exception carry the same message. Being noreturn, it
// can end the handlers of decodeReply and decipher, which have no value to return.
[[noreturn]] void fail(Kind kind, const std::string& logLine) {
  PartnerError error(kind, logLine);
  logCaughtFailure(LogChannel::Web3Zor, "", error);
  throw error;
}

// The waiting overlay for as long as a flow works; down however it ends.
class Waiting {
 public:
  // The null overlay is allowed and simply shows nothing. Members are initialised before the body
  // runs, so show() finds up_ false and raises the overlay.
  explicit Waiting(PartnerOverlay* overlay) : overlay_(overlay) { show(); }
  ~Waiting() { dismiss(); }
  Waiting(const Waiting&) = delete;
  Waiting& operator=(const Waiting&) = delete;
  // Both calls may be repeated: up_ lets only a change through. When the person declines after a
  // flow's own dismiss(), the destructor calls dismiss() again and the overlay is not touched a
  // second time.
  void show() {
    if (overlay_ && !up_) overlay_->showWaiting();
    up_ = true;
  }
  void dismiss() {
    if (overlay_ && up_) overlay_->dismiss();
    up_ = false;
  }

 private:
  // Not owned, and it must outlive the flow that holds this guard.
  PartnerOverlay* overlay_;
  bool up_ = false;
};

// A partner reply decoded as `Record`; what does not decode is the partner's
// refusal of the given kind.
template <class Record>
Record decodeReply(const std::string& body, Kind kind) {
  // Parsing and the record's own checks share one handler, so broken JSON and a wrong shape end
  // alike. The caller picks the kind: a bad nonce reply counts as a refusal, a bad pull or
  // countersignature reply as unreadable.
  try {
    return Record::fromJson(json::parse<Json>(body));
  } catch (const std::exception& error) {
    fail(kind, std::string("malformed reply: ") + error.what());
  }
}

// Used for submissions alone, where 202 also means the partner took the transactions. The pull and
// both authentication steps accept nothing but 200.
bool accepted(long status) { return status == 200 || status == 202; }

// A reply's text as the log gets it: a hash and a little more, on one line.
constexpr std::size_t kLoggedReplyLength = 100;

// What an accepted submission's result names as the transaction's hash: the
// "txHash" member of a result object, a result of any other kind itself.
nlohmann::json namedHash(const nlohmann::json& result) {
  // An object without "txHash" gives JSON null, which judgeReplyHash reads as no hash named, not
  // as a malformed one.
  if (!result.is_object()) return result;
  const auto found = result.find("txHash");
  return found == result.end() ? nlohmann::json() : *found;
}

// Two hashes a and b become "a, b"; an empty list becomes "none", so the log line still reads as a
// sentence.
std::string joined(const std::vector<std::string>& hashes) {
  std::string out;
  for (const std::string& hash : hashes) out += (out.empty() ? "" : ", ") + hash;
  return out.empty() ? "none" : out;
}

// Called inside the handler of a hand-over of signed transactions (to the
// node, or to the partner's endpoint) that failed: the failure as it is
// when they never left; otherwise they may have been taken, and the person
// reads so with the wallet's own hashes, never that nothing was sent.
[[noreturn]] void handOverFailed(const std::vector<std::string>& hashes,
                                 const std::string& receiver) {
  // Needs an exception in flight, hence the call from inside a handler. The bare throw below
  // passes on the original exception with its own type, where throwing a copy could lose it.
  const std::exception_ptr failure = std::current_exception();
  if (broadcastNeverLeft(failure)) throw;
  logCaughtFailure(
      LogChannel::Web3Zor,
      "the transactions " + joined(hashes) + " went to " + receiver + " without a usable answer: ",
      failure, LogWhen::Always);
  throw PartnerError(Kind::OutcomeUnknown, receiver + " gave no usable answer.", hashes);
}

// How a reply's hash compares with the wallet's own, and which own hash it
// names. A hash that is not the wallet's is logged whatever the log switch
// says: the person is warned of it and must be able to find what was named.
struct JudgedHash {
  // Stays Absent when the reply named nothing, which is not treated as a mismatch.
  ReplyHash kind = ReplyHash::Absent;
  // Position in the list of own hashes, set only together with ReplyHash::Same. paymentGateway
  // uses it to find which order of a bill the partner meant.
  std::optional<std::size_t> index;
};

// Sorts what a reply named into four cases, in order: null is Absent, anything that is no hash is
// Malformed, one equal to an own hash is Same, and the rest is Different. None of them throws,
// because by now the transactions have been handed over and a strange reply cannot take them back.
JudgedHash judgeReplyHash(const nlohmann::json& named, const std::vector<std::string>& own,
                          const std::string& replier) {
  if (named.is_null()) {
    logPrint(LogChannel::Web3Zor, replier + " named no transaction hash.");
    return {};
  }
  // A number, array or object is kept as its JSON text for the log, but only a string can yield
  // hash bytes, so those end as Malformed.
  const std::string text = named.is_string() ? named.get<std::string>() : named.dump();
  const std::string logged = partnerText(text, kLoggedReplyLength);
  const auto bytes = named.is_string() ? chain::transactionHashBytes(text) : std::nullopt;
  if (!bytes) {
    logAlways(LogChannel::Web3Zor,
              replier + " named a malformed transaction hash, not reported : " + logged);
    return {ReplyHash::Malformed, std::nullopt};
  }
  for (std::size_t i = 0; i < own.size(); ++i) {
    // Compares decoded bytes, not text, so two spellings of one hash match. An own hash that did
    // not decode would give no value and could not equal the decoded one.
    if (chain::transactionHashBytes(own[i]) == bytes) return {ReplyHash::Same, i};
  }
  logAlways(LogChannel::Web3Zor, replier + " named another transaction, not reported : " + logged +
                                     " ; signed : " + joined(own));
  return {ReplyHash::Different, std::nullopt};
}

}  // namespace

PartnerFlows::PartnerFlows(WalletContext context, std::shared_ptr<db::ServicesDb> servicesDb,
                           PartnerPorts ports, PartnerAddressPolicy policy)
    : context_(std::move(context)),
      servicesDb_(std::move(servicesDb)),
      ports_(std::move(ports)),
      policy_(policy) {}

// ---- common steps ---------------------------------------------------------

chain::HttpResponse PartnerFlows::send(const std::string& method, const std::string& url,
                                       const std::string& session, const std::string& body,
                                       bool atMostOnce) {
  // Every request of these flows goes through here, so each carries the same user agent and
  // content type. The session header is sent even when the session is empty.
  chain::HttpRequest request;
  request.method = method;
  request.url = url;
  // Passed on to the HTTP port. submit asks for it because its body holds signed transactions.
  request.atMostOnce = atMostOnce;
  request.headers = {{"User-Agent", ports_.userAgent},
                     {"Content-Type", "application/json; charset=utf-8"},
                     {"session", session}};
  request.body = body;
  return ports_.http->send(request);
}

db::SessionData PartnerFlows::lookUpSession(const TypeData& request) const {
  const std::string id = request.session().value_or("");
  // A request that names no session has none: the empty id never stands
  // for a partner.
  if (id.empty()) fail(Kind::SessionNotFound, "has no session.");
  auto session = context_.personalizeDb->findSession(id).getSingleOrNull();
  if (!session) fail(Kind::SessionNotFound, "has no session.");
  const int64_t now = ports_.clock->nowMillis();
  // A session without a timestamp counts as expired, and so does one whose time is exactly now:
  // with an expiry of 5,000 ms, a clock at 4,999 passes and one at 5,000 fails. The stored value
  // is the end of the session, since mutualAuthentication adds the lifetime before saving.
  if (!session->timestamp ||
      std::chrono::duration_cast<std::chrono::milliseconds>(session->timestamp->time_since_epoch())
              .count() <= now) {
    fail(Kind::SessionExpired, "session expired.");
  }
  return *session;
}

keystore::Keystore PartnerFlows::lookUpKeystore(const db::SessionData& session) const {
  // Keystores are looked up by the hash without "0x". mutualAuthentication already stores it in
  // that form; a session row that still has the prefix is brought to it here.
  std::string pubHash = session.pubHash.value_or("");
  if (const auto at = pubHash.find("0x"); at != std::string::npos) pubHash.erase(at, 2);
  const auto row = servicesDb_->findKeystore(pubHash).getSingleOrNull();
  if (!row) fail(Kind::KeystoreNotFound, "has no key.");
  return keystore::Keystore::fromJson(json::parse<Json>(row->body));
}

// The key comes from the account and the token, the initial vector from the token alone, so both
// sides need the same pair to read each other. No value means that they cannot make a key, and
// each caller decides what that is worth: pull reports empty data, the Vesk flows report an
// unusable key, and callback logs it and skips the call.
std::optional<PartnerFlows::SessionKey> PartnerFlows::sessionKey(
    const std::string& account, const std::optional<std::string>& token) const {
  try {
    // The prefix is removed here, so an account given with or without "0x" leads to the same key.
    auto key =
        keystore::KeyDerivationMethod::makeKey(withoutHexPrefix(account), token.value_or(""));
    auto iv = keystore::KeyDerivationMethod::initialVector(token.value_or(""));
    if (!key || !iv) return std::nullopt;
    return SessionKey{std::move(*key), std::move(*iv)};
  } catch (const chain::FormatError&) {
    return std::nullopt;
  }
}

Bytes PartnerFlows::decipher(const SessionKey& key, const std::string& hexText) const {
  // Text that is not hexadecimal and bytes that do not decipher both become OrderUnreadable. A
  // decipher that gives no value returns empty bytes instead: pull turns these into
  // PulledDataEmpty, while the Vesk flows pass them on to the transaction builders.
  try {
    auto plain = keystore::KeyDerivationMethod::decrypt(
        key.key, key.iv, chain::hex::decode(withoutHexPrefix(hexText)));
    return plain ? std::move(*plain) : Bytes{};
  } catch (const chain::FormatError& error) {
    fail(Kind::OrderUnreadable, std::string("enciphered body is not hexadecimal: ") + error.what());
  } catch (const keystore::SessionCipherError& error) {
    fail(Kind::OrderUnreadable, std::string("enciphered body does not decipher: ") + error.what());
  }
}

// Fetches the enciphered body and returns it in plain form, never empty. The caller must already
// have checked that the pull address is present and on the session's origin, since this method
// sends the request without looking at it.
Bytes PartnerFlows::pull(const TypeData& request, const db::SessionData& session) {
  const chain::HttpResponse reply = send("GET", request.pull().value_or(""), session.sessionId, "");
  // Checked before decoding, because a refusal need not be a pull response at all. The message is
  // the partner's body as it came, which is what carriesPartnerText tells the application about
  // this kind.
  if (reply.status != 200) throw PartnerError(Kind::PullRefused, reply.body);
  const auto response = decodeReply<extinterface::PullResponse>(reply.body, Kind::ReplyUnreadable);
  const auto key = sessionKey(session.zorId.value_or(""), session.token);
  if (!key) fail(Kind::PulledDataEmpty, "empty pulled data.");
  const Bytes body = decipher(*key, response.result().rawData().value_or(""));
  if (body.empty()) fail(Kind::PulledDataEmpty, "empty pulled data.");
  return body;
}

void PartnerFlows::approve(const SigningSummary& summary) {
  if (!ports_.prompts->confirmSigning(summary)) fail(Kind::Declined, "declined.");
}

// `closed` is the kind thrown when the sheet is dismissed: Declined when signing, SessionDeclined
// when authenticating. A sheet confirmed with nothing typed is a different case and ends as
// PasswordEmpty, so the person can be told what to correct.
SecretBuffer PartnerFlows::typedPassword(Kind closed) {
  std::optional<SecretBuffer> given = ports_.prompts->askPassword();
  // A password sheet closed is the person withdrawing, as with Decline: no
  // error of theirs.
  if (!given) fail(closed, "password sheet closed.");
  if (given->empty()) fail(Kind::PasswordEmpty, "password is empty.");
  return std::move(*given);
}

// Asks for the password and restores the private key from the keystore. The plain key bytes live
// only in this scope.
chain::ECKeyPair PartnerFlows::unlock(const keystore::Keystore& keystore) {
  const SecretBuffer password = typedPassword(Kind::Declined);
  Bytes privateKey =
      password.withString([&](const std::string& text) { return keystore.crypto.restoreKey(text); });
  // Armed before the key is checked, so the bytes are wiped even if the check throws. On success
  // the returned key pair is built first and the buffer is wiped after it.
  WipeOnExit wipeKey(privateKey);
  keystore.checkPrivateKey(privateKey);
  return chain::ECKeyPair(privateKey);
}

// The order matters: a person who declines the summary is not asked for a password, and no key is
// restored.
chain::ECKeyPair PartnerFlows::approveAndUnlock(const SigningSummary& summary,
                                                const keystore::Keystore& keystore) {
  approve(summary);
  return unlock(keystore);
}

// Hands signed transactions to the partner and returns the reply's "result", or JSON null when
// there is none. `hashes` are the wallet's own and are needed only if the sending fails, to tell
// the person what may have gone out.
nlohmann::json PartnerFlows::submit(const std::string& endpoint, nlohmann::ordered_json body,
                                    const std::optional<std::string>& callbackUrl,
                                    const std::optional<std::string>& sessionHeader,
                                    const std::vector<std::string>& hashes) {
  // Ordered JSON keeps members in the order they were added, so the callback address follows what
  // the caller put in.
  if (callbackUrl && !callbackUrl->empty()) body["callbackUrl"] = *callbackUrl;
  chain::HttpResponse reply;
  // Only the sending stands in this block. If it throws, handOverFailed decides whether the
  // transactions can have left; a reply with a status is an answer and is judged below.
  try {
    reply = send("POST", endpoint, sessionHeader.value_or(""), body.dump(),
                 /*atMostOnce=*/true);
  } catch (...) {
    handOverFailed(hashes, "the partner");
  }
  // The partner answered and did not accept, so this is a plain refusal and not an unknown
  // outcome.
  if (!accepted(reply.status)) fail(Kind::SubmissionRefused, reply.body);
  // The partner took the transactions: a reply that does not read is logged
  // and gives no result, never a failure that would invite a second payment.
  try {
    const auto object = json::parse<nlohmann::json>(reply.body);
    // Caught by the handler just below: a reply that is valid JSON but no object is treated like
    // one that does not parse.
    if (!object.is_object()) throw JsonTypeError("reply is not an object");
    const auto found = object.find("result");
    return found == object.end() ? nlohmann::json() : *found;
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Web3Zor, "unreadable submission reply: ");
    return nullptr;
  }
}

// Tells the partner that the flow is done. False means only that the request threw; without an
// address or a usable key there is nothing to deliver and it returns true. The status of the reply
// is not judged, it is just logged. Callers turn the value into a flag and do not fail, because
// the transaction or session already exists by then.
bool PartnerFlows::callback(const std::optional<std::string>& url, const db::SessionData& session,
                            const std::string& account, const std::optional<std::string>& txHash) {
  if (!url || url->empty()) return true;
  const auto key = sessionKey(account, session.token);
  if (!key) {
    logPrint(LogChannel::Web3Zor, "external_interface_session_restore_fail");
    return true;
  }
  nlohmann::ordered_json body;
  // The session id goes in plain, the hash enciphered with the session's key. Without a hash the
  // "txhash" member is left out altogether, as after an authentication or a batch.
  body["session"] = session.sessionId;
  if (txHash && !txHash->empty()) {
    // Not hexadecimal: no bytes, as the partner reads it too.
    const Bytes hash = chain::HexToDecimals::hexToBinary(*txHash);
    body["txhash"] =
        chain::hex::encode(keystore::KeyDerivationMethod::encrypt(key->key, key->iv, hash));
  }
  // The body is complete before the pause, and the waiting overlay of the calling flow stays up
  // through it.
  ports_.clock->wait(std::chrono::milliseconds(kCallbackDelayMillis));
  try {
    const chain::HttpResponse reply = send("POST", *url, session.sessionId, body.dump());
    // The partner's address and reply may carry its tokens.
    logPrint(LogChannel::Web3Zor, redactForLog("callback response : " + *url + " " + reply.body));
    return true;
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Web3Zor, "callback failed : " + *url + " ");
    return false;
  }
}

// Finds the service record for a token by its contract without "0x", or the coin's own record when
// no contract is named. A missing row is read as an empty object and is no error here.
data::CoinServiceInfo PartnerFlows::coinRow(const std::optional<std::string>& contract) const {
  const auto row =
      contract && !contract->empty()
          ? servicesDb_->findCoinInfoByContract(withoutHexPrefix(*contract)).getSingleOrNull()
          : servicesDb_->findCoinInfo(kZorCurrencyId).getSingleOrNull();
  return data::CoinServiceInfo::fromJson(row ? json::parse<Json>(row->body) : Json::object());
}

// Returns the record's own gateway, opened, or else the fallback as it was given, which may be
// null. Since only the gateway is opened here, paymentGateway and massVeskTxDelegate close their
// client only when the record has a gateway address.
std::shared_ptr<chain::Web3Service> PartnerFlows::tokenClient(
    const data::CoinServiceInfo& coin, std::shared_ptr<chain::Web3Service> fallback) {
  if (!coin.bgwUrl || coin.bgwUrl->empty()) return fallback;
  auto client = ports_.chain->clientAt(*coin.bgwUrl);
  client->open();
  return client;
}

// ---- delegated transaction ---------------------------------------------------

PartnerFlows::Outcome PartnerFlows::txDelegate(const TypeData& request) {
  // Signs one transaction whose body is pulled from the partner. The guard lowers the overlay on
  // every way out, including the exceptions below.
  Waiting waiting(ports_.overlay);
  const db::SessionData session = lookUpSession(request);
  // The origin comes from the stored session and not from the request, so a request cannot bring
  // its own idea of who the partner is.
  const std::string origin = policy_.origin(session.scopeUrl.value_or(""));
  if (!request.pull() || request.pull()->empty())
    fail(Kind::OperationDataMissing, "no pull address.");
  // All three addresses are checked before the first request goes out. requireOn lets a missing
  // address pass, which is why the pull address has its own test above.
  policy_.requireOn(request.pull(), origin);
  policy_.requireOn(request.endpoint(), origin);
  policy_.requireOn(request.callback(), origin);
  const keystore::Keystore keystore = lookUpKeystore(session);
  const std::string account = keystore.getZorId();

  const Bytes body = pull(request, session);

  auto client = ports_.chain->anyNodeClient();
  ZorSigningMaterials materials;
  chain::ZorTransaction transaction;
  // An absent and an empty contract both mean a coin transfer.
  const bool token = request.contract() && !request.contract()->empty();
  if (!token) {
    materials = DelegatedTransactions::coinMaterials(*client, account, context_.network);
    transaction = DelegatedTransactions::coinTransfer(account, materials, body);
  } else {
    client = tokenClient(coinRow(request.contract()), client);
    // Runs before the materials are fetched and the call is built, so a contract unknown to the
    // chain stops the flow before the person is asked anything.
    DelegatedTransactions::requireContract(*client, *request.contract());
    materials = DelegatedTransactions::tokenMaterials(*client, account, context_.network);
    transaction = DelegatedTransactions::tokenCall(account, materials, *request.contract(), body);
  }

  // The fee shown is the most the gas can cost, price times limit. For a coin transfer with the
  // declared constants that is 100,000,000,000 x 49,000 = 4,900,000,000,000,000.
  SigningSummary summary{origin,
                         token ? request.contract() : std::optional<std::string>(),
                         {DelegatedTransactions::describe(transaction)},
                         transaction.gasPrice * transaction.gasLimit};
  // The overlay makes way for the summary and the password sheet, then returns for the signing and
  // the sending.
  waiting.dismiss();
  const chain::ECKeyPair keyPair = approveAndUnlock(summary, keystore);
  waiting.show();
  // Signs the very object that was described to the person, so nothing can change between showing
  // and signing.
  const Bytes signedTransaction = DelegatedTransactions::sign(transaction, materials, keyPair);
  // Taken from the signed bytes before they leave, so that the hash is at hand even if no answer
  // comes back.
  const std::string hash = chain::zorTransactionHash(signedTransaction);

  Outcome outcome{hash, {hash}, ReplyHash::Absent, false};
  // With an endpoint the partner gets the signed bytes and sends them on itself; without one the
  // wallet gives them to the node or gateway directly.
  if (request.endpoint() && !request.endpoint()->empty()) {
    nlohmann::ordered_json submission;
    submission["callbackId"] = std::to_string(ports_.clock->nowMillis());
    submission["data"] = "0x" + chain::hex::encode(signedTransaction);
    const auto result = submit(*request.endpoint(), submission, request.callback(),
                               request.session(), outcome.hashes);
    outcome.replyHash = judgeReplyHash(namedHash(result), outcome.hashes, "the partner").kind;
  } else {
    // Closes the client when this block is left, by an exception too, if its nodeZorId is empty.
    // It holds a plain reference, which is good because `client` is declared outside the block.
    struct CloseGateway {
      chain::Web3Service& client;
      ~CloseGateway() {
        if (client.nodeZorId().empty()) client.close();
      }
    } closeGateway{*client};
    std::optional<chain::SendTransactionResponse> reply;
    try {
      reply.emplace(client->zor().sendRawTransaction(signedTransaction));
      // Inside the block on purpose: what it throws is handled like a failed sending, since the
      // node may have taken the transaction all the same.
      requireAnswer(*reply);
    } catch (...) {
      handOverFailed(outcome.hashes, "the node");
    }
    // Here the node did answer, so an error or a missing result is a refusal. "null" stands in
    // when it gave no error text.
    if (reply->hasError() || !reply->result()) {
      fail(Kind::NodeRefused, reply->error() ? reply->error()->message() : "null");
    }
    // The node is held to the same hash: a node (or a gateway) that names
    // another is no more trusted than a partner.
    outcome.replyHash = judgeReplyHash(*reply->result(), outcome.hashes, "the node").kind;
  }

  outcome.callbackFailed = !callback(request.callback(), session, account, hash);
  return outcome;
}

// ---- mutual authentication -------------------------------------------------

PartnerFlows::Authentication PartnerFlows::mutualAuthentication(const TypeData& request) {
  // The scope is both the address the two authentication requests are posted to and the source of
  // the origin that the callback must share.
  const std::string scope = request.scope().value_or("");
  const std::string origin = policy_.origin(scope);
  policy_.requireOn(request.callback(), origin);

  // Who asks is named before anything identifies the person's wallet to it.
  std::optional<keystore::Keystore> chosen = ports_.prompts->chooseKeystore(origin);
  if (!chosen) throw PartnerError(Kind::KeystoreNotFound, "no keystore chosen.");
  const keystore::Keystore keystore = std::move(*chosen);

  Waiting waiting(ports_.overlay);
  const std::string sessionHeader = request.session().value_or("");
  const std::string ownZorId = withoutHexPrefix(keystore.getZorId());
  // Whole seconds: 1,700,000,000,999 ms becomes "1700000000".
  const std::string timestamp = std::to_string(ports_.clock->nowMillis() / 1000);
  // Our id, the time and fresh random bytes. The partner's signature is checked against this same
  // message, so a signature made for an earlier one does not fit.
  const extinterface::Message own(ownZorId, timestamp,
                                  chain::hex::encode(keystore::KeyDerivationMethod::random()));

  const chain::HttpResponse nonceReply =
      send("POST", scope, sessionHeader, extinterface::NonceRequest(own).toJson().dump());
  if (nonceReply.status != 200) fail(Kind::NonceRequestRefused, nonceReply.body);
  const auto nonceResponse =
      decodeReply<extinterface::NonceResponse>(nonceReply.body, Kind::NonceRequestRefused);
  const extinterface::Message& serviceMessage = nonceResponse.result().message();
  const extinterface::Certificate& certificate = nonceResponse.result().sign();

  // The partner must have signed our nonce with the key its citizen record
  // registers.
  const int64_t chainId = DelegatedTransactions::fallbackChainId(context_.network);
  const std::string ownValue = own.serializeValue();
  // The digest is rebuilt from our own copy of the message, not from anything in the reply, so it
  // matches only if the partner signed exactly what was sent.
  const Bytes digest = chain::Brevik_Hash::sha3_256(Bytes(ownValue.begin(), ownValue.end()));
  std::string recoveredHash;
  try {
    // No public key is sent along: it is recovered from the signature and the digest. Almost any
    // well-formed signature yields some key, so success here proves nothing until the comparison
    // with the citizen record.
    const chain::ECSignature signature(chain::HexToBigInt::bigInt(certificate.r()),
                                       chain::HexToBigInt::bigInt(certificate.s()),
                                       certificate.v());
    Bytes publicKey = signature.recoverPublicKey(chain::HexToBigInt::bigInt(digest));
    // A 65-byte key loses its leading byte, leaving the 64 bytes that are hashed.
    if (publicKey.size() > 64) publicKey.erase(publicKey.begin());
    const Bytes keyDigest = chain::Brevik_Hash::sha3_256(publicKey);
    // Keeps the last 20 of the digest's 32 bytes, which gives 40 hexadecimal digits to compare.
    recoveredHash = chain::hex::encode(Bytes(keyDigest.end() - 20, keyDigest.end()));
  } catch (const std::exception&) {
    fail(Kind::ServiceNotVerified, "fail verify.");
  }
  // The id in the certificate is only a claim. It selects the citizen record, and the key hash
  // registered there must then equal the recovered one, which ties the claim to the signature.
  const std::string serviceZorId = withoutHexPrefix(certificate.zorId().value_or(""));
  const auto citizen =
      ports_.chain->anyNodeClient()->citizen().getCitizenByZorID("0x" + serviceZorId);
  if (citizen.hasError() || !citizen.result()) {
    fail(Kind::ServiceCitizenNotFound, "citizen not found.");
  }
  // Letter case and a "0x" carry no meaning in hexadecimal, so neither may cause a mismatch.
  if (!equalsIgnoringAsciiCase(stripHexPrefix(citizen.result()->aKeyPubH()), recoveredHash)) {
    fail(Kind::ServiceNotVerified, "fail verify.");
  }

  // The person sees who proved to be asking before giving the password that
  // countersigns for it.
  waiting.dismiss();
  const AuthenticationSummary summary{origin, "0x" + serviceZorId, keystore.name,
                                      keystore.getZorId()};
  if (!ports_.prompts->confirmAuthentication(summary)) fail(Kind::SessionDeclined, "declined.");
  const SecretBuffer password = typedPassword(Kind::SessionDeclined);

  waiting.show();
  // The key derivation runs once: its result first tests the password and then decrypts the
  // private key below. Testing first lets a wrong password be reported as PasswordWrong before any
  // decryption is tried.
  Bytes derivedKey =
      password.withString([&](const std::string& text) { return keystore.crypto.deriveKey(text); });
  WipeOnExit wipeDerived(derivedKey);
  if (!keystore.crypto.verifyWithKdf(derivedKey)) fail(Kind::PasswordWrong, "wrong password.");

  // Countersign the partner's nonce under our own message.
  extinterface::Message reply = own.returnMessage();
  reply.setNonce(serviceMessage.nonce());
  Bytes privateKey = keystore.crypto.decrypt(derivedKey);
  WipeOnExit wipeKey(privateKey);
  keystore.checkPrivateKey(privateKey);
  chain::ECKeyPair keyPair(privateKey);
  const std::string replyValue = reply.serializeValue();
  const chain::ECSignature ownSignature = keyPair.signature(
      Bytes(replyValue.begin(), replyValue.end()), chainId, chain::HashAlgorithm::SHA3_256);
  // Pads to whole bytes: a value written "abc" becomes "0abc", while "abcd" stays as it is.
  auto evenHex = [](const BigInt& value) {
    std::string text = chain::BigIntExtension::toHexString(value);
    return text.size() % 2 ? "0" + text : text;
  };
  const extinterface::Certificate ownCertificate(
      keystore.getZorId(), ownSignature.v(), evenHex(ownSignature.r()), evenHex(ownSignature.s()));
  const chain::HttpResponse signReply =
      send("POST", scope, sessionHeader,
           extinterface::SendSignRequest(own.returnMessage(), ownCertificate).toJson().dump());
  if (signReply.status != 200) fail(Kind::SendSignRefused, signReply.body);
  auto response =
      decodeReply<extinterface::SendSignResponse>(signReply.body, Kind::ReplyUnreadable);
  const std::string authKey = response.result().authKey().value_or("");
  // Without a session token there is no session to store. The message is the partner's own text,
  // or empty when it gave none.
  if (authKey.empty()) throw PartnerError(Kind::AuthKeyMissing, response.message().value_or(""));

  const auto serviceTime = extinterface::parseLooseInteger(serviceMessage.timestamp());
  // A time past what the clock holds (milliseconds where seconds belong) is
  // no time: like an unreadable one, the session then runs from now.
  const int64_t startSeconds =
      serviceMessage.timestamp().find_first_not_of("0123456789") == std::string::npos &&
              serviceTime && *serviceTime <= db::kLatestUnixSeconds - kSessionLifetimeSeconds
          ? *serviceTime
          : ports_.clock->nowMillis() / 1000;
  db::SessionData session(sessionHeader, withoutHexPrefix(keystore.pubHash), ownZorId, authKey,
                          serviceZorId, scope,
                          db::fromUnixSeconds(startSeconds + kSessionLifetimeSeconds));
  // A request without a session id still gets its session, but only as part of the returned value,
  // which is enough for the Vesk flows. Storing it would be of no use, since lookUpSession refuses
  // the empty id.
  if (!session.sessionId.empty()) context_.personalizeDb->session().insertOrUpdate(session);

  // The key pair is handed back along with the session, so a Vesk flow can sign without asking for
  // the password again.
  Authentication authentication{std::move(response), session, keystore, keyPair, false};
  authentication.callbackFailed =
      !callback(request.callback(), session, keystore.getZorId(), std::nullopt);
  return authentication;
}

// ---- payment gateway -------------------------------------------------------

PartnerFlows::Outcome PartnerFlows::paymentGateway(const TypeData& request) {
  // Signs every order of one bill under a single approval and a single password. The bodies are
  // inside the request, so nothing is pulled, and the chain is asked only after the person has
  // agreed.
  Waiting waiting(ports_.overlay);
  const db::SessionData session = lookUpSession(request);
  const std::string origin = policy_.origin(session.scopeUrl.value_or(""));
  policy_.requireOn(request.endpoint(), origin);
  policy_.requireOn(request.callback(), origin);
  const keystore::Keystore keystore = lookUpKeystore(session);
  const std::string account = keystore.getZorId();
  const extinterface::Bill& bill = request.bill();
  if (!bill.billingNum()) fail(Kind::BillMissing, "no bill.");
  // A bill signed with nowhere to deliver it would only strand the user's
  // signatures.
  if (!request.endpoint() || request.endpoint()->empty())
    fail(Kind::OperationDataMissing, "no endpoint.");
  const bool token = request.contract() && !request.contract()->empty();

  // What is to be signed is known from the bill alone: show it before the
  // password and before any chain request.
  std::vector<Bytes> bodies;
  // Starts with no items and a fee of 0; the loop adds one item and one fee for each order.
  SigningSummary summary{origin, token ? request.contract() : std::optional<std::string>(), {}, 0};
  for (const auto& order : bill.orders()) {
    // An input that is not hexadecimal reads as no bytes, which no body is.
    Bytes body = chain::HexToDecimals::hexToBinary(order.input().value_or(""));
    // A draft with empty materials, good for showing and for the fee but not for signing. The real
    // transaction is built later from the same body, so recipient, amount and call data agree with
    // what was shown. An unreadable body throws here, before any prompt.
    const auto draft =
        token ? DelegatedTransactions::tokenCall(account, {}, *request.contract(), body)
              : DelegatedTransactions::coinTransfer(account, {}, body);
    summary.items.push_back(DelegatedTransactions::describe(draft));
    // The person approves the sum: three coin transfers at 4,900,000,000,000,000 each show
    // 14,700,000,000,000,000.
    summary.fee += draft.gasPrice * draft.gasLimit;
    bodies.push_back(std::move(body));
  }
  waiting.dismiss();
  const chain::ECKeyPair keyPair = approveAndUnlock(summary, keystore);
  waiting.show();

  auto client = ports_.chain->anyNodeClient();
  ZorSigningMaterials materials;
  const data::CoinServiceInfo coin = coinRow(request.contract());
  if (token) {
    client = tokenClient(coin, client);
    DelegatedTransactions::requireContract(*client, *request.contract());
    materials = DelegatedTransactions::tokenMaterials(*client, account, context_.network);
  } else {
    materials = DelegatedTransactions::coinMaterials(*client, account, context_.network);
  }

  Outcome outcome;
  std::vector<extinterface::PushOrder> pushed;
  // Bodies, orders and hashes run in step, so index i means the same order in all of them. The
  // hash positions are used again when the reply is judged.
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const auto transaction =
        token ? DelegatedTransactions::tokenCall(account, materials, *request.contract(), bodies[i])
              : DelegatedTransactions::coinTransfer(account, materials, bodies[i]);
    const Bytes signedTransaction = DelegatedTransactions::sign(transaction, materials, keyPair);
    pushed.emplace_back(bill.orders()[i].orderNum().value_or(""),
                        "0x" + chain::hex::encode(signedTransaction));
    outcome.hashes.push_back(chain::zorTransactionHash(signedTransaction));
    // The materials are fetched once for the bill, so the count has to be moved on here. Starting
    // from 7, three orders get 7, 8 and 9; without this they would all share one nonce, and the
    // chain could take only one of them.
    materials.nonce += 1;
  }
  // Closes only a gateway that tokenClient opened. The signed orders go out over HTTP next, so the
  // chain client is finished.
  if (token && coin.bgwUrl && !coin.bgwUrl->empty()) client->close();

  const Json push = extinterface::PushBill(bill.billingNum(), pushed).toJson();
  const auto result = submit(*request.endpoint(), nlohmann::ordered_json(push), request.callback(),
                             request.session(), outcome.hashes);
  // The partner is called back with one hash for the bill: the wallet's own
  // of its one order, or of the order the reply named; of several orders
  // the wallet cannot otherwise tell which the partner means.
  const JudgedHash judged = judgeReplyHash(result, outcome.hashes, "the partner");
  outcome.replyHash = judged.kind;
  if (outcome.hashes.size() == 1) {
    outcome.result = outcome.hashes.front();
  } else if (judged.index) {
    // If the reply named the second of three hashes, index 1 picks it. With several orders and no
    // match the result stays unset, and the callback then carries no hash.
    outcome.result = outcome.hashes[*judged.index];
  }
  outcome.callbackFailed = !callback(request.callback(), session, account, outcome.result);
  return outcome;
}

// ---- Vesk ------------------------------------------------------------------

PartnerFlows::Outcome PartnerFlows::veskTxDelegate(const TypeData& request) {
  // Authenticates first, which also brings the operation to sign, the session and the unlocked
  // key. That step has lowered its own overlay by the time it returns, so a new guard is raised
  // here.
  Authentication auth = mutualAuthentication(request);
  Waiting waiting(ports_.overlay);
  const std::string origin = policy_.origin(request.scope().value_or(""));
  const extinterface::Vesk& operation = auth.response.result().singleVesk();
  if (!operation.unsignedRawTx() || operation.unsignedRawTx()->empty())
    fail(Kind::OperationDataMissing, "empty op data.");
  if (!operation.endpoint() || operation.endpoint()->empty())
    fail(Kind::OperationDataMissing, "no endpoint.");
  // The operation's addresses arrived in the partner's reply and were not known when the request
  // was checked, so they are held to the same origin now.
  policy_.requireOn(operation.endpoint(), origin);
  policy_.requireOn(operation.callback(), origin);
  const std::string account = auth.keystore.getZorId();
  const auto key = sessionKey(auth.session.zorId.value_or(""), auth.session.token);
  if (!key) fail(Kind::SessionKeyUnusable, "external_interface_session_restore_fail");
  const Bytes body = decipher(*key, *operation.unsignedRawTx());

  std::shared_ptr<chain::Web3Service> client;
  ZorSigningMaterials materials;
  chain::ZorTransaction transaction;
  // The operation itself says whether it is a token call. This does not depend on a contract being
  // named, which is why a missing one is passed on as an empty string further down.
  const bool token = operation.hasZtk();
  if (!token) {
    client = ports_.chain->anyNodeClient();
    materials = DelegatedTransactions::coinMaterials(*client, account, context_.network);
    transaction = DelegatedTransactions::coinTransfer(account, materials, body);
  } else {
    const data::CoinServiceInfo coin = coinRow(operation.contract());
    // A gateway in the service record comes first. Otherwise the partner's own host is used with
    // another path; the endpoint has already been held to the origin, so this stays on the same
    // host and port.
    if (coin.bgwUrl && !coin.bgwUrl->empty()) {
      client = ports_.chain->clientAt(*coin.bgwUrl);
    } else {
      client = ports_.chain->clientAt(replacePath(*operation.endpoint(), kPartnerRpcPath));
    }
    client->open();
    materials = DelegatedTransactions::tokenMaterials(*client, account, context_.network);
    transaction = DelegatedTransactions::tokenCall(account, materials,
                                                   operation.contract().value_or(""), body);
  }

  // A token call without a contract is signed to "0x" alone: the person is
  // told so, never shown a transfer of the coin.
  const SigningSummary summary{origin,
                               token ? std::optional<std::string>(operation.contract().value_or(""))
                                     : std::optional<std::string>(),
                               {DelegatedTransactions::describe(transaction)},
                               transaction.gasPrice * transaction.gasLimit};
  waiting.dismiss();
  // Only the approval is needed: the password was given during the authentication and its key pair
  // is used again below.
  approve(summary);
  waiting.show();
  const Bytes signedTransaction = DelegatedTransactions::sign(transaction, materials, auth.keyPair);
  const std::string hash = chain::zorTransactionHash(signedTransaction);

  nlohmann::ordered_json submission;
  submission["callbackId"] = std::to_string(ports_.clock->nowMillis());
  submission["data"] = "0x" + chain::hex::encode(signedTransaction);
  const auto result =
      submit(*operation.endpoint(), submission, operation.callback(), request.session(), {hash});
  client->close();
  Outcome outcome{hash, {hash}, ReplyHash::Absent, false};
  outcome.replyHash = judgeReplyHash(namedHash(result), outcome.hashes, "the partner").kind;
  // Two callbacks can fail in this flow, the request's after the authentication and the
  // operation's after the submission, and each has a flag of its own.
  outcome.sessionCallbackFailed = auth.callbackFailed;
  outcome.callbackFailed = !callback(operation.callback(), auth.session, account, outcome.result);
  return outcome;
}

// The batch form of veskTxDelegate: one authentication and one approval cover a list of enciphered
// bodies, which go to the endpoint in a single submission.
PartnerFlows::Outcome PartnerFlows::massVeskTxDelegate(const TypeData& request) {
  Authentication auth = mutualAuthentication(request);
  Waiting waiting(ports_.overlay);
  const std::string origin = policy_.origin(request.scope().value_or(""));
  const extinterface::Vesk& operation = auth.response.result().massVesk();
  const std::vector<std::string> texts = operation.unsignedRawTxs();
  if (texts.empty()) fail(Kind::OperationDataMissing, "empty op data.");
  if (!operation.endpoint() || operation.endpoint()->empty())
    fail(Kind::OperationDataMissing, "no endpoint.");
  policy_.requireOn(operation.endpoint(), origin);
  policy_.requireOn(operation.callback(), origin);
  const std::string account = auth.keystore.getZorId();
  const auto key = sessionKey(auth.session.zorId.value_or(""), auth.session.token);
  if (!key) fail(Kind::SessionKeyUnusable, "external_interface_session_restore_fail");

  const bool token = operation.contract() && !operation.contract()->empty();
  const data::CoinServiceInfo coin = coinRow(operation.contract());
  // The null fallback makes a missing gateway visible, so a node client is asked for only when it
  // is needed.
  auto client = tokenClient(coin, nullptr);
  if (!client) client = ports_.chain->anyNodeClient();
  ZorSigningMaterials materials;
  if (token) {
    DelegatedTransactions::requireContract(*client, *operation.contract());
    materials = DelegatedTransactions::tokenMaterials(*client, account, context_.network);
  } else {
    materials = DelegatedTransactions::coinMaterials(*client, account, context_.network);
  }

  std::vector<chain::ZorTransaction> transactions;
  SigningSummary summary{
      origin, token ? operation.contract() : std::optional<std::string>(), {}, 0};
  // Unlike the bill, these are built with real materials before the approval, so the described
  // objects are the ones signed later. One body that does not decipher or decode ends the whole
  // batch before anything is shown.
  for (const std::string& text : texts) {
    const Bytes body = decipher(*key, text);
    transactions.push_back(
        token ? DelegatedTransactions::tokenCall(account, materials, *operation.contract(), body)
              : DelegatedTransactions::coinTransfer(account, materials, body));
    summary.items.push_back(DelegatedTransactions::describe(transactions.back()));
    summary.fee += transactions.back().gasPrice * transactions.back().gasLimit;
    // Keeps the nonces consecutive: a count of 4 and two bodies give 4 and 5.
    materials.nonce += 1;
  }
  waiting.dismiss();
  approve(summary);
  waiting.show();

  Outcome outcome;
  nlohmann::json signedList = nlohmann::json::array();
  for (const auto& transaction : transactions) {
    // The counter in `materials` has moved past the batch by now, which does no harm: each
    // transaction took its nonce when it was built, and signing needs the chain and fork ids from
    // here.
    const Bytes signedTransaction = DelegatedTransactions::sign(transaction, materials, auth.keyPair);
    signedList.push_back("0x" + chain::hex::encode(signedTransaction));
    outcome.hashes.push_back(chain::zorTransactionHash(signedTransaction));
  }
  if (coin.bgwUrl && !coin.bgwUrl->empty()) client->close();

  nlohmann::ordered_json submission;
  submission["callbackId"] = std::to_string(ports_.clock->nowMillis());
  // The signed transactions stand in the order of the partner's list, as do the hashes collected
  // beside them.
  submission["dataArr"] = signedList;
  const auto result = submit(*operation.endpoint(), submission, operation.callback(),
                             request.session(), outcome.hashes);
  // The batch's result is the endpoint's own text, not a hash: nothing
  // shows it or calls back with it.
  if (result.is_string()) outcome.result = result.get<std::string>();
  outcome.sessionCallbackFailed = auth.callbackFailed;
  outcome.callbackFailed = !callback(operation.callback(), auth.session, account, std::nullopt);
  return outcome;
}

}  // namespace zw::wallet
