#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testnet/test_network.h"

namespace zw::testnet {

class ZorNode;

// A partner service of the external interface, on its own network (HTTPS in
// the tests): it authenticates the wallet, hands out enciphered transaction
// bodies, takes signed transactions and callbacks, and serves the chain's
// JSON-RPC beside its endpoint. It holds its own secp256k1 key, registered
// as its citizen record on the chain node, and checks everything the wallet
// sends with its own calls (libsecp256k1 and OpenSSL directly), never with
// the wallet's code.
//
// Routes: POST /auth (nonce request and send-sign request), GET /pull/<id>,
// POST /endpoint, POST /callback, POST /api/v1/zor/json-rpc (passed on to
// the chain node). Refusals and malformed replies: TestNetwork::injectFault
// on these paths; the switches below cover what a fault cannot.
class PartnerService : public RouteModule {
 public:
  static constexpr const char* kAuthPath = "/auth";
  static constexpr const char* kEndpointPath = "/endpoint";
  static constexpr const char* kCallbackPath = "/callback";
  static constexpr const char* kRpcPath = "/api/v1/zor/json-rpc";
  // The partner's citizen account.
  static constexpr const char* kZorId = "0x00000000000000a2b3c4";

  // Registers the partner's key hash as its citizen record on `node`, and
  // passes its JSON-RPC path on to `nodeUrl`.
  PartnerService(TestNetwork& network, ZorNode& node, std::string nodeUrl);
  ~PartnerService() override;

  // Registers the partner's citizen record on another node as well (each
  // node of a test network keeps records of its own).
  void registerOn(ZorNode& node) const;

  std::string url(const std::string& path) const;
  // What a partner hands over to be signed: a transfer of `amount` base units
  // to the demo recipient, as its RLP body.
  static std::vector<uint8_t> transferBody(uint8_t amount);
  // A batch of such transfers for setMassVesk, sent back to this service.
  nlohmann::json transferBatch(std::initializer_list<uint8_t> amounts) const;
  // A bill's orders, "O-<amount>" each, one such transfer each.
  static nlohmann::json billOrders(std::initializer_list<uint8_t> amounts);
  std::string pullUrl(const std::string& id) const { return url("/pull/" + id); }

  // ---- what the partner does -------------------------------------------------
  // The body handed out at /pull/<id>, enciphered under the session whose
  // token is `token` (the wallet's account gives the key's other half).
  void setPullBody(const std::string& id, const std::vector<uint8_t>& body);
  // The Vesk operations the send-sign reply carries; each "unsignedRawTx"
  // and "unsignedRawTxs" element given as plain body bytes in hex is
  // enciphered under the new session before it goes out.
  void setSingleVesk(nlohmann::json operation) { set(singleVesk_, std::move(operation)); }
  void setMassVesk(nlohmann::json operation) { set(massVesk_, std::move(operation)); }
  // Signs the wallet's nonce with a key other than the registered one.
  void signWithUnregisteredKey(bool on) { set(unregisteredKey_, on); }
  // The send-sign reply carries no authorisation key, only this message.
  void withholdAuthKey(std::optional<std::string> message) {
    set(withheldMessage_, std::move(message));
  }
  // The send-sign reply is this body exactly, with status 200.
  void answerSendSignWith(std::optional<std::string> body) { set(sendSignBody_, std::move(body)); }
  // The timestamp the partner puts in its own message (seconds; "now" by default).
  void setMessageTimestamp(std::optional<std::string> timestamp) {
    set(timestamp_, std::move(timestamp));
  }
  // The authorisation key the next session gets (64 hex digits by default).
  void setNextAuthKey(std::optional<std::string> key) { set(nextAuthKey_, std::move(key)); }
  // What the endpoint answers: status and "result" value.
  void setEndpointReply(int status, nlohmann::json result);
  // How the endpoint names the transaction it took, reckoned from what it
  // received (the partner's own SHA3-256 of the signed bytes of transaction
  // `of` in the submission): in the "txHash" member of its result object for
  // one transaction ("data"), as the result itself for a bill or a batch.
  // The status stays what setEndpointReply gave; setEndpointReply ends it.
  enum class HashReply {
    Right,      // "0x" and the hash
    None,       // no "txHash" member, a null result
    Short,      // "0x" and the hash's first 31 bytes
    Long,       // "0x" and the hash, then one byte more
    Other,      // a well-formed hash of another transaction
    NotHex,     // text that is no hexadecimal, a line break in it
    UpperCase,  // "0x" and the hash in upper-case digits
    NotText,    // a JSON number
  };
  void setHashReply(HashReply kind, std::size_t of = 0);
  // The same kinds by name, for a link made by hand (the test network's
  // program has no test to call setHashReply): an endpoint address with
  // "?reply=short" answers so for the submission's first transaction,
  // whatever setHashReply said. A name not here changes nothing.
  struct NamedHashReply {
    const char* name;
    HashReply kind;
  };
  static constexpr NamedHashReply kHashReplyNames[] = {
      {"right", HashReply::Right},     {"none", HashReply::None},
      {"short", HashReply::Short},     {"long", HashReply::Long},
      {"other", HashReply::Other},     {"nothex", HashReply::NotHex},
      {"upper", HashReply::UpperCase}, {"number", HashReply::NotText},
  };
  struct SignedTransaction;
  // The text or value the endpoint names for `kind` when it took
  // `transaction`; nothing for None.
  static std::optional<nlohmann::json> hashReplyFor(HashReply kind,
                                                    const SignedTransaction& transaction);

  // ---- what the partner saw ---------------------------------------------------
  // One signed transaction as the partner decoded and checked it.
  struct SignedTransaction {
    std::string raw;                  // "0x..." as received
    std::vector<std::string> fields;  // the ten items' hex, no prefix
    std::string nonceHex, toHex, valueHex, typeHex;
    uint8_t vByte = 0;             // the v item as it was written (00..03)
    bool vWrittenAsByte = false;   // v was the single byte 00..03, not the empty string
    std::string signerPubKeyHash;  // recovered: last 20 bytes of SHA3-256(minimal X || Y)
    std::string hash;              // "0x" and SHA3-256 of the signed bytes, lowercase
  };
  struct Authentication {
    std::string walletZorId;
    std::string walletTimestamp;
    std::string walletNonce;
    bool walletSignatureValid = false;  // the countersignature recovers to walletPubKeyHash
    std::string walletPubKeyHash;
    std::string authKey;
    nlohmann::json nonceRequest;
    nlohmann::json sendSignRequest;
  };
  struct Submission {
    std::string session;  // the "session" header
    nlohmann::json body;
    std::vector<SignedTransaction> transactions;  // from "data", "dataArr" or "orders"
  };
  struct Callback {
    std::string sessionHeader;
    nlohmann::json body;
    std::optional<std::string> txHash;  // "txhash" deciphered by the partner, hex
  };

  std::vector<Authentication> authentications() const;
  std::vector<Submission> submissions() const;
  std::vector<Callback> callbacks() const;
  // The chain id and fork id the partner checks signatures against.
  void setChain(int64_t chainId, int64_t forkId) {
    std::lock_guard lock(mutex_);
    chainId_ = chainId;
    forkId_ = forkId;
  }

  // The partner's session cipher, for tests that hand-make enciphered data.
  static std::vector<uint8_t> encipher(const std::string& token, const std::string& account,
                                       const std::vector<uint8_t>& plain);
  static std::vector<uint8_t> decipher(const std::string& token, const std::string& account,
                                       const std::vector<uint8_t>& cipher);
  // SHA3-256 through OpenSSL.
  static std::vector<uint8_t> sha3(const std::vector<uint8_t>& data);

 private:
  struct Key;
  // The handlers read what the test sets on the server's threads, under
  // the same lock.
  template <class T, class V>
  void set(T& member, V&& value) {
    std::lock_guard lock(mutex_);
    member = std::forward<V>(value);
  }
  Reply authenticate(const RecordedRequest& request);
  Reply endpoint(const RecordedRequest& request);
  Reply callback(const RecordedRequest& request);
  // With the lock held.
  SignedTransaction check(const std::string& raw) const;
  nlohmann::json encipherOperation(nlohmann::json operation, const std::string& token,
                                   const std::string& account) const;

  TestNetwork& network_;
  std::unique_ptr<Key> key_;
  std::unique_ptr<Key> strangerKey_;
  mutable std::mutex mutex_;
  int64_t chainId_ = 1;
  int64_t forkId_ = 0;
  std::map<std::string, std::vector<uint8_t>> pullBodies_;
  // Sessions by session id: their authorisation key and wallet account.
  std::map<std::string, std::pair<std::string, std::string>> sessionTokens_;
  std::map<std::string, std::string> accountsByToken_;
  // The nonce the partner sent, by wallet account.
  std::map<std::string, std::string> pendingNonces_;
  nlohmann::json singleVesk_;
  nlohmann::json massVesk_;
  bool unregisteredKey_ = false;
  std::optional<std::string> withheldMessage_;
  std::optional<std::string> sendSignBody_;
  std::optional<std::string> timestamp_;
  std::optional<std::string> nextAuthKey_;
  int endpointStatus_ = 200;
  std::optional<std::pair<HashReply, std::size_t>> hashReply_;
  nlohmann::json endpointResult_ = {{"reqNo", 1}, {"txHash", "0x" + std::string(64, 'a')}};
  std::vector<Authentication> authentications_;
  std::vector<Submission> submissions_;
  std::vector<Callback> callbacks_;
};

}  // namespace zw::testnet
