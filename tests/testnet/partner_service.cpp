/*
 * Plays a service that a wallet signs in to, fetches transactions from and sends signed ones back
 * to. authenticate takes two requests, nonce and then countersignature, and ends by storing a
 * token under the session header; pull bodies and callbacks look that session up to derive the AES
 * key. endpoint decodes the submitted transactions with the RLP reader below, recovers their
 * signers, records them and answers as the test chose. Records, sessions and settings share
 * mutex_, which the caller of check must already hold.
 */
#include "testnet/partner_service.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <secp256k1.h>
#include <secp256k1_recovery.h>

#include <cctype>
#include <chrono>
#include <stdexcept>

#include "chain_client/utils/hex.h"
#include "chain_client/utils/rlp.h"
#include "testnet/forward.h"
#include "testnet/zor_node.h"

namespace zw::testnet {
namespace {

using Bytes = std::vector<uint8_t>;

// The partner's own small codecs: nothing here calls the wallet's code.
std::string toHex(const Bytes& bytes) {
  // The result carries no "0x"; callers add it where a field wants the prefix.
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// The "0x" prefix is optional, and empty text gives no bytes. An odd number of digits throws
// instead of being padded, so "0x123" is refused.
Bytes fromHex(std::string text) {
  if (text.rfind("0x", 0) == 0) text.erase(0, 2);
  if (text.size() % 2) throw std::invalid_argument("odd hex");
  Bytes out;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    out.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
  }
  return out;
}

Bytes randomBytes(std::size_t n) {
  Bytes out(n);
  if (RAND_bytes(out.data(), static_cast<int>(n)) != 1) throw std::runtime_error("RAND_bytes");
  return out;
}

// RLP numbers may arrive without their leading zeros, while the compact signature form needs
// exactly 32 bytes for each half. A 31-byte r gets one zero in front; more than 32 bytes throws.
Bytes leftPad32(const Bytes& bytes) {
  if (bytes.size() > 32) throw std::invalid_argument("number too long");
  Bytes out(32 - bytes.size(), 0);
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

// Created at the first call, which C++ makes thread-safe for a local static, and kept for the life
// of the process because creating a context is costly.
secp256k1_context* context() {
  static secp256k1_context* ctx =
      secp256k1_context_create(SECP256K1_CONTEXT_SIGN | SECP256K1_CONTEXT_VERIFY);
  return ctx;
}

struct Signature {
  Bytes r, s;
  int recid = 0;
};

// The secret and the digest must each be 32 bytes, since the library reads that many without being
// told a size.
Signature signDigest(const Bytes& secret, const Bytes& digest) {
  secp256k1_ecdsa_recoverable_signature sig;
  // The null nonce function selects the library's default, which is deterministic: the same secret
  // and digest give the same signature.
  if (!secp256k1_ecdsa_sign_recoverable(context(), &sig, digest.data(), secret.data(), nullptr,
                                        nullptr)) {
    throw std::runtime_error("partner could not sign");
  }
  Bytes compact(64);
  Signature out;
  secp256k1_ecdsa_recoverable_signature_serialize_compact(context(), compact.data(), &out.recid,
                                                          &sig);
  // The compact form is r followed by s, 32 bytes each with leading zeros kept.
  out.r.assign(compact.begin(), compact.begin() + 32);
  out.s.assign(compact.begin() + 32, compact.end());
  return out;
}

// 65 bytes 04 || X || Y, or nothing when the signature recovers no key.
std::optional<Bytes> recover(const Bytes& digest, const Bytes& r, const Bytes& s, int recid) {
  Bytes compact = leftPad32(r);
  const Bytes s32 = leftPad32(s);
  compact.insert(compact.end(), s32.begin(), s32.end());
  secp256k1_ecdsa_recoverable_signature sig;
  // The range is tested first because the library treats a recovery id outside 0 to 3 as a misuse
  // by the caller, not as an ordinary parse failure.
  if (recid < 0 || recid > 3 ||
      !secp256k1_ecdsa_recoverable_signature_parse_compact(context(), &sig, compact.data(),
                                                           recid)) {
    return std::nullopt;
  }
  secp256k1_pubkey pub;
  if (!secp256k1_ecdsa_recover(context(), &pub, &sig, digest.data())) return std::nullopt;
  Bytes out(65);
  std::size_t length = out.size();
  secp256k1_ec_pubkey_serialize(context(), out.data(), &length, &pub, SECP256K1_EC_UNCOMPRESSED);
  return out;
}

// The digest must hold at least 20 bytes; the callers pass 32-byte SHA3 digests, of which the
// first 12 bytes are dropped.
Bytes last20(const Bytes& digest) { return Bytes(digest.end() - 20, digest.end()); }

// The chain's public-key hash: minimal X then minimal Y.
std::string chainPubKeyHash(const Bytes& publicKey) {
  // Strips leading zero bytes, so an X that starts with 00 adds 31 bytes and the hash runs over 63
  // bytes instead of 64. The searches start at index 1 to skip the 04 marker.
  auto minimal = [](Bytes::const_iterator b, Bytes::const_iterator e) {
    while (b != e && *b == 0) ++b;
    return Bytes(b, e);
  };
  Bytes xy = minimal(publicKey.begin() + 1, publicKey.begin() + 33);
  const Bytes y = minimal(publicKey.begin() + 33, publicKey.end());
  xy.insert(xy.end(), y.begin(), y.end());
  return toHex(last20(PartnerService::sha3(xy)));
}

Bytes utf8(const std::string& text) { return Bytes(text.begin(), text.end()); }

// ---- a minimal RLP reader and writer ---------------------------------------

struct RlpItemView {
  bool list = false;
  Bytes payload;   // a string's bytes, or a list's payload
  Bytes encoding;  // the item as it stood in the input
};

// Reads n bytes as a big-endian number: 04 00 gives 1024. at() throws when the input ends inside
// the length.
std::size_t readLength(const Bytes& in, std::size_t at, std::size_t n) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < n; ++i) length = (length << 8) | in.at(at + i);
  return length;
}

// Reads one item at pos and moves pos behind it, so repeated calls walk through a sequence. Lists
// are not descended into; readList does that on the payload.
RlpItemView readItem(const Bytes& in, std::size_t& pos) {
  const std::size_t start = pos;
  const uint8_t b = in.at(pos);
  RlpItemView item;
  std::size_t headerLength = 1, length = 0;
  // The first byte decides the form. Below 80 it is its own payload with no header; 83 announces a
  // 3-byte string; b8 38 has a 2-byte header and a 56-byte string. From c0 on the same scheme
  // describes lists, with f8 as the first long form.
  if (b < 0x80) {
    headerLength = 0;
    length = 1;
  } else if (b <= 0xb7) {
    length = b - 0x80;
  } else if (b <= 0xbf) {
    headerLength = 1 + (b - 0xb7);
    length = readLength(in, pos + 1, b - 0xb7);
  } else if (b <= 0xf7) {
    item.list = true;
    length = b - 0xc0;
  } else {
    item.list = true;
    headerLength = 1 + (b - 0xf7);
    length = readLength(in, pos + 1, b - 0xf7);
  }
  if (pos + headerLength + length > in.size()) throw std::invalid_argument("rlp overrun");
  item.payload.assign(in.begin() + static_cast<long>(pos + headerLength),
                      in.begin() + static_cast<long>(pos + headerLength + length));
  pos += headerLength + length;
  // The encoding is kept beside the payload because check has to hash the fields exactly as the
  // sender wrote them.
  item.encoding.assign(in.begin() + static_cast<long>(start), in.begin() + static_cast<long>(pos));
  return item;
}

std::vector<RlpItemView> readList(const Bytes& payload) {
  std::vector<RlpItemView> items;
  std::size_t pos = 0;
  while (pos < payload.size()) items.push_back(readItem(payload, pos));
  return items;
}

// shortBase is 80 for a string and c0 for a list. Up to 55 the length sits in the first byte;
// above that the byte counts the length's own bytes. A list of 55 bytes starts with f7, one of 56
// with f8 38, one of 1024 with f9 04 00.
Bytes header(uint8_t shortBase, std::size_t length) {
  if (length <= 55) return {static_cast<uint8_t>(shortBase + length)};
  Bytes digits;
  for (std::size_t rest = length; rest; rest >>= 8) digits.insert(digits.begin(), uint8_t(rest));
  Bytes out{static_cast<uint8_t>(shortBase + 55 + digits.size())};
  out.insert(out.end(), digits.begin(), digits.end());
  return out;
}

// Writes the number without leading zeros: 0 becomes the empty string 80, 127 the single byte 7f,
// 128 becomes 81 80 and 1024 becomes 82 04 00.
Bytes encodeNumber(uint64_t value) {
  Bytes digits;
  for (uint64_t rest = value; rest; rest >>= 8) digits.insert(digits.begin(), uint8_t(rest));
  if (digits.size() == 1 && digits[0] < 0x80) return digits;
  Bytes out = header(0x80, digits.size());
  out.insert(out.end(), digits.begin(), digits.end());
  return out;
}

nlohmann::json okEnvelope(nlohmann::json result) {
  return {{"httpStatus", "200"}, {"message", "OK"}, {"result", std::move(result)}};
}

}  // namespace

// A freshly drawn secp256k1 key pair. The public key is stored uncompressed, as 04, X and Y, the
// same layout that recover returns.
struct PartnerService::Key {
  Bytes secret;
  Bytes publicKey;  // 65 bytes
  Key() {
    // A random value of zero or not below the curve's order is no valid secret, so it is drawn
    // again; this hardly ever happens.
    do {
      secret = randomBytes(32);
    } while (!secp256k1_ec_seckey_verify(context(), secret.data()));
    secp256k1_pubkey pub;
    if (!secp256k1_ec_pubkey_create(context(), &pub, secret.data()))
      throw std::runtime_error("partner key");
    publicKey.resize(65);
    std::size_t length = 65;
    secp256k1_ec_pubkey_serialize(context(), publicKey.data(), &length, &pub,
                                  SECP256K1_EC_UNCOMPRESSED);
  }
};

// This is the standardised SHA3-256, whose padding differs from Ethereum's Keccak-256, so the two
// give different digests for the same data.
Bytes PartnerService::sha3(const Bytes& data) {
  Bytes out(32);
  unsigned int length = 0;
  if (!EVP_Digest(data.data(), data.size(), out.data(), &length, EVP_sha3_256(), nullptr))
    throw std::runtime_error("sha3");
  return out;
}

namespace {

// Derives the AES key and the IV from the token and the account alone, so both sides can compute
// them without sending them. It throws invalid_argument when the lengths do not fit, and
// authenticate relies on that type.
std::pair<Bytes, Bytes> sessionKeyOf(const std::string& token, const std::string& account) {
  std::string digits = account.rfind("0x", 0) == 0 ? account.substr(2) : account;
  if (token.size() != 64 || digits.size() != 20) throw std::invalid_argument("no session key");
  // 52 digits of the token and 12 of the account, from the fifth digit on, make 64 digits, which
  // are the 32 bytes AES-256 needs.
  const Bytes key = fromHex(token.substr(0, 52) + digits.substr(4, 12));
  const Bytes digest = PartnerService::sha3(fromHex(token));
  return {key, Bytes(digest.end() - 16, digest.end())};
}

Bytes aesCbc(bool encrypt, const Bytes& key, const Bytes& iv, const Bytes& in) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  // OpenSSL pads by default, so enciphering adds 1 to 16 bytes: 16 bytes of input become 32. The
  // spare block leaves room for that, and the resize below cuts the buffer to what was written.
  Bytes out(in.size() + 16);
  int n1 = 0, n2 = 0;
  const bool ok =
      EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) ==
          1 &&
      EVP_CipherUpdate(ctx, out.data(), &n1, in.data(), static_cast<int>(in.size())) == 1 &&
      EVP_CipherFinal_ex(ctx, out.data() + n1, &n2) == 1;
  // The context is freed before the result is looked at, so the throw does not leak it.
  // Deciphering with a wrong key usually ends in that throw, because the padding does not fit.
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) throw std::runtime_error("partner cipher failed");
  out.resize(static_cast<std::size_t>(n1 + n2));
  return out;
}

}  // namespace

Bytes PartnerService::encipher(const std::string& token, const std::string& account,
                               const Bytes& plain) {
  const auto [key, iv] = sessionKeyOf(token, account);
  return aesCbc(true, key, iv, plain);
}

Bytes PartnerService::decipher(const std::string& token, const std::string& account,
                               const Bytes& cipher) {
  const auto [key, iv] = sessionKeyOf(token, account);
  return aesCbc(false, key, iv, cipher);
}

PartnerService::PartnerService(TestNetwork& network, ZorNode& node, std::string nodeUrl)
    : network_(network), key_(std::make_unique<Key>()), strangerKey_(std::make_unique<Key>()) {
  // The keys are made in the initializer list, so the public key is ready when its hash goes into
  // the node's citizen record.
  registerOn(node);
  network.route("POST", kAuthPath, [this](const RecordedRequest& r) { return authenticate(r); });
  network.route("POST", kEndpointPath, [this](const RecordedRequest& r) { return endpoint(r); });
  network.route("POST", kCallbackPath, [this](const RecordedRequest& r) { return callback(r); });
  // nodeUrl is captured by value because the route outlives the constructor's argument.
  network.route("POST", kRpcPath,
                [nodeUrl](const RecordedRequest& r) { return forwardPost(nodeUrl, r); });
}

// Defined here because unique_ptr can destroy a Key only where that type is complete.
PartnerService::~PartnerService() = default;

void PartnerService::registerOn(ZorNode& node) const {
  // The citizen record holds the last 20 bytes of SHA3-256 over X || Y.
  const Bytes xy(key_->publicKey.begin() + 1, key_->publicKey.end());
  node.setCitizen(kZorId, {{"ca", "0x1"},
                           {"aKeyPubH", "0x" + toHex(last20(sha3(xy)))},
                           {"zorId", kZorId},
                           {"role", "0x2"},
                           {"status", "0x1"}});
}

std::string PartnerService::url(const std::string& path) const { return network_.url(path); }

// The handler looks the body up at each request, so calling this again with the same id changes
// what the path serves. The bytes are stored plain and enciphered per request, since the key
// depends on the session that asks.
void PartnerService::setPullBody(const std::string& id, const Bytes& body) {
  {
    std::lock_guard lock(mutex_);
    pullBodies_[id] = body;
  }
  network_.route("GET", "/pull/" + id, [this, id](const RecordedRequest& request) {
    std::lock_guard lock(mutex_);
    const std::string session = request.header("session").value_or("");
    const auto found = accountsByToken_.find(session);
    if (found == accountsByToken_.end()) return Reply::json({{"message", "unknown session"}}, 403);
    // authenticate fills both maps under the same session and the same lock, so at() finds an
    // entry once the lookup above has succeeded.
    const auto& [token, account] = sessionTokens_.at(session);
    const Bytes cipher = encipher(token, account, pullBodies_.at(id));
    return Reply::json(
        okEnvelope({{"rawdata", toHex(cipher)}, {"sign", nlohmann::json::object()}}));
  });
}

void PartnerService::setEndpointReply(int status, nlohmann::json result) {
  std::lock_guard lock(mutex_);
  endpointStatus_ = status;
  endpointResult_ = std::move(result);
  // The later of setEndpointReply and setHashReply decides the result, because a hash reply left
  // in place would overwrite it. setHashReply in turn leaves the status alone.
  hashReply_.reset();
}

void PartnerService::setHashReply(HashReply kind, std::size_t of) {
  std::lock_guard lock(mutex_);
  hashReply_ = {kind, of};
}

// Builds the hash answer for one submitted transaction, right or wrong in one chosen way. nullopt
// means that no hash is named at all, which endpoint turns into a missing txHash or a null result.
std::optional<nlohmann::json> PartnerService::hashReplyFor(HashReply kind,
                                                           const SignedTransaction& transaction) {
  const std::string digits = transaction.hash.substr(2);
  switch (kind) {
    case HashReply::Right:
      return transaction.hash;
    case HashReply::None:
      return std::nullopt;
    case HashReply::Short:
      // 62 of the 64 digits, so one byte too few; Long below has 66 digits, one byte too many.
      return "0x" + digits.substr(0, 62);
    case HashReply::Long:
      return transaction.hash + "00";
    case HashReply::Other: {
      // The same transaction with the last byte of its signature changed:
      // another transaction, its hash as well-formed as the right one.
      Bytes other = fromHex(transaction.raw);
      other.back() ^= 0x01;
      return "0x" + toHex(sha3(other));
    }
    case HashReply::NotHex:
      return std::string("payment accepted\nforged line");
    case HashReply::UpperCase: {
      std::string upper = digits;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return "0x" + upper;
    }
    case HashReply::NotText:
      return 12345;
  }
  return std::nullopt;
}

// Works on its own copy, so the stored operation stays plain and can be enciphered anew for the
// next session's key. An operation that is not an object goes back untouched, which lets a test
// send such a value.
nlohmann::json PartnerService::encipherOperation(nlohmann::json operation, const std::string& token,
                                                 const std::string& account) const {
  if (!operation.is_object()) return operation;
  if (operation.contains("unsignedRawTx") && operation["unsignedRawTx"].is_string()) {
    operation["unsignedRawTx"] =
        toHex(encipher(token, account, fromHex(operation["unsignedRawTx"].get<std::string>())));
  }
  if (operation.contains("unsignedRawTxs") && operation["unsignedRawTxs"].is_array()) {
    for (auto& text : operation["unsignedRawTxs"]) {
      text = toHex(encipher(token, account, fromHex(text.get<std::string>())));
    }
  }
  return operation;
}

// Both steps of the sign-in arrive on this path and are told apart by the presence of "sign". The
// lock is held to the end, so the nonce, the record and the session of one request change
// together.
Reply PartnerService::authenticate(const RecordedRequest& request) {
  const nlohmann::json body = request.json();
  const nlohmann::json& message = body.at("message");
  const std::string walletZorId = message.at("zorId").get<std::string>();
  const std::string timestamp = message.at("timestamp").get<std::string>();
  std::lock_guard lock(mutex_);

  if (!body.contains("sign")) {
    // The nonce request: sign the wallet's message, hand out our own nonce.
    const std::string walletNonce = message.at("nonce").get<std::string>();
    // The stranger key signs just as correctly, but its hash is not in the citizen record, so the
    // signature does not match the registered partner.
    const Key& signer = unregisteredKey_ ? *strangerKey_ : *key_;
    const Signature sig =
        signDigest(signer.secret, sha3(utf8(walletZorId + timestamp + walletNonce)));
    const std::string ownNonce = toHex(randomBytes(32));
    // One nonce is kept per account; asking again replaces the earlier one, and a countersignature
    // over the old nonce then no longer counts.
    pendingNonces_[walletZorId] = ownNonce;
    Authentication record;
    record.walletZorId = walletZorId;
    record.walletTimestamp = timestamp;
    record.walletNonce = walletNonce;
    record.nonceRequest = body;
    authentications_.push_back(record);
    const std::string now = std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                               std::chrono::system_clock::now().time_since_epoch())
                                               .count());
    return Reply::json(okEnvelope(
        {{"serviceId", body.value("serviceId", "")},
         {"message",
          {{"zorId", std::string(kZorId).substr(2)},
           {"timestamp", timestamp_.value_or(now)},
           {"nonce", ownNonce}}},
         {"sign",
          {{"zorId", kZorId}, {"v", sig.recid}, {"r", toHex(sig.r)}, {"s", toHex(sig.s)}}}}));
  }

  // The send-sign request: the wallet's countersignature over our nonce.
  const nlohmann::json& sign = body.at("sign");
  const auto pending = pendingNonces_.find(walletZorId);
  if (pending == pendingNonces_.end() || authentications_.empty()) {
    return Reply::json({{"httpStatus", "401"}, {"message", "no nonce was handed out"}}, 401);
  }
  Authentication& record = authentications_.back();
  record.sendSignRequest = body;
  // The digest is built from the nonce kept here, not from one the wallet sends. Recovery yields
  // some key for nearly any well-formed signature, so the result says who signed only through the
  // key hash recorded below.
  const auto publicKey = recover(sha3(utf8(walletZorId + timestamp + pending->second)),
                                 fromHex(sign.at("r").get<std::string>()),
                                 fromHex(sign.at("s").get<std::string>()), sign.at("v").get<int>());
  // The wallet must send the nonce as null in this step; a signature that recovers a key is
  // refused when the message repeats a nonce.
  record.walletSignatureValid = publicKey.has_value() && message.at("nonce").is_null();
  if (!record.walletSignatureValid) {
    return Reply::json({{"httpStatus", "401"}, {"message", "countersignature refused"}}, 401);
  }
  record.walletPubKeyHash = chainPubKeyHash(*publicKey);
  // The nonce is used up only by an accepted countersignature; after a refusal the wallet can try
  // again with the same one.
  pendingNonces_.erase(pending);

  // Both special answers return before a token is chosen, so no session is stored and a key set
  // for the next sign-in stays unused. The raw body takes precedence over the withheld message.
  if (sendSignBody_) return Reply::text(200, "application/json", *sendSignBody_);
  if (withheldMessage_) {
    return Reply::json({{"httpStatus", "200"},
                        {"code", 200},
                        {"message", *withheldMessage_},
                        {"result", {{"serviceId", "zorvaneAPICommon"}}}});
  }
  const std::string token = nextAuthKey_.value_or(toHex(randomBytes(32)));
  nextAuthKey_.reset();
  record.authKey = token;
  const std::string session = request.header("session").value_or("");
  // Both maps are keyed by the session header, including accountsByToken_. Signing in again under
  // the same header replaces the token, and with it the key for pulls and callbacks.
  sessionTokens_[session] = {token, walletZorId};
  accountsByToken_[session] = walletZorId;
  nlohmann::json result = {{"serviceId", "zorvaneAPICommon"},
                           {"authKey", token},
                           {"certificate", nlohmann::json::object()}};
  // The two operations fall back together: if the first was already enciphered when the second
  // throws, the handler below overwrites it with the plain one.
  try {
    if (!singleVesk_.is_null())
      result["singleVesk"] = encipherOperation(singleVesk_, token, walletZorId);
    if (!massVesk_.is_null()) result["massVesk"] = encipherOperation(massVesk_, token, walletZorId);
  } catch (const std::invalid_argument&) {
    // A token that makes no session key: the operations go out as given.
    if (!singleVesk_.is_null()) result["singleVesk"] = singleVesk_;
    if (!massVesk_.is_null()) result["massVesk"] = massVesk_;
  }
  return Reply::json({{"httpStatus", "200"}, {"code", 200}, {"message", "OK"}, {"result", result}});
}

// Takes a signed transaction apart and finds out who signed it. Text that is not hex or not a list
// of 13 items throws, while a signature that recovers no key only leaves signerPubKeyHash unset,
// so the test can still examine the fields.
PartnerService::SignedTransaction PartnerService::check(const std::string& raw) const {
  SignedTransaction tx;
  tx.raw = raw;
  const Bytes bytes = fromHex(raw);
  std::size_t pos = 0;
  const RlpItemView top = readItem(bytes, pos);
  const auto items = readList(top.payload);
  // Ten fields followed by v, r and s.
  if (!top.list || items.size() != 13) throw std::invalid_argument("not a signed transaction");
  Bytes payload;
  for (std::size_t i = 0; i < 10; ++i) {
    tx.fields.push_back(toHex(items[i].payload));
    // The original encodings are joined, not rebuilt from the payloads, so the digest matches what
    // the wallet hashed even if it wrote a number in an unusual form.
    payload.insert(payload.end(), items[i].encoding.begin(), items[i].encoding.end());
  }
  tx.nonceHex = tx.fields[1];
  tx.toHex = tx.fields[4];
  tx.valueHex = tx.fields[5];
  tx.typeHex = tx.fields[7];
  // In place of v, r and s the signed message ends with the chain id, the chain id times the fork
  // id, and an empty string. Chain 1 with fork 2 adds 01 02 80.
  for (const Bytes& extra :
       {encodeNumber(static_cast<uint64_t>(chainId_)),
        encodeNumber(static_cast<uint64_t>(chainId_ * forkId_)), Bytes{0x80}}) {
    payload.insert(payload.end(), extra.begin(), extra.end());
  }
  // The list header is made last because it states the length of everything joined above.
  Bytes message = header(0xc0, payload.size());
  message.insert(message.end(), payload.begin(), payload.end());
  const RlpItemView& v = items[10];
  // A v of 0 can be written as the byte 00 or as the empty string 80. Both give vByte 0, and this
  // flag tells them apart.
  tx.vWrittenAsByte = v.encoding.size() == 1 && v.encoding[0] < 0x80;
  tx.vByte = v.payload.empty() ? 0 : v.payload[0];
  const auto publicKey = recover(sha3(message), items[11].payload, items[12].payload, tx.vByte);
  if (publicKey) tx.signerPubKeyHash = chainPubKeyHash(*publicKey);
  // The hash covers the whole text with its signature, unlike the digest above, so changing the
  // signature changes the hash.
  tx.hash = "0x" + toHex(sha3(bytes));
  return tx;
}

// Gathers the raw transactions from the three body forms in the order data, dataArr, orders. That
// order is what the index given to setHashReply counts in.
Reply PartnerService::endpoint(const RecordedRequest& request) {
  Submission submission;
  submission.session = request.header("session").value_or("");
  submission.body = request.json();
  std::vector<std::string> raws;
  if (submission.body.contains("data")) raws.push_back(submission.body["data"].get<std::string>());
  if (submission.body.contains("dataArr")) {
    for (const auto& text : submission.body["dataArr"]) raws.push_back(text.get<std::string>());
  }
  if (submission.body.contains("orders")) {
    for (const auto& order : submission.body["orders"])
      raws.push_back(order.at("rawTx").get<std::string>());
  }
  // The check reads the chain ids the test sets.
  std::lock_guard lock(mutex_);
  // A transaction that check refuses throws here, before the submission is stored, so submissions_
  // holds only those that could be decoded. What was stored stays recorded whatever status is
  // answered.
  for (const auto& raw : raws) submission.transactions.push_back(check(raw));
  submissions_.push_back(submission);
  // No content means no body: one sent anyway would spoil the connection.
  if (endpointStatus_ == 204) return Reply::text(204, "application/json", "");
  nlohmann::json result = endpointResult_;
  std::optional<std::pair<HashReply, std::size_t>> hashReply = hashReply_;
  const std::string asked = request.queryValue("reply");
  // A known name in the "reply" query applies to this request alone, goes before the setting made
  // by setHashReply, and names the first transaction. Another name changes nothing.
  for (const auto& [name, kind] : kHashReplyNames) {
    if (asked == name) hashReply = {kind, 0};
  }
  if (hashReply) {
    const auto& [kind, of] = *hashReply;
    // An index past the submitted transactions names no hash, the same as HashReply::None.
    const auto named = of < submission.transactions.size()
                           ? hashReplyFor(kind, submission.transactions[of])
                           : std::nullopt;
    // A single transaction is answered with an object, other bodies with the bare hash or null.
    // reqNo counts the stored submissions, this one included, so the first gets 1.
    if (submission.body.contains("data")) {
      result = {{"reqNo", static_cast<int64_t>(submissions_.size())}};
      if (named) result["txHash"] = *named;
    } else {
      result = named.value_or(nullptr);
    }
  }
  return Reply::json({{"httpStatus", std::to_string(endpointStatus_)}, {"result", result}},
                     endpointStatus_);
}

Reply PartnerService::callback(const RecordedRequest& request) {
  Callback record;
  record.sessionHeader = request.header("session").value_or("");
  record.body = request.json();
  std::lock_guard lock(mutex_);
  if (record.body.contains("txhash")) {
    // The session is taken from the body here, not from the header, which is only recorded. With
    // an unknown session the callback is still stored, but without a deciphered hash.
    const auto session = sessionTokens_.find(record.body.value("session", ""));
    if (session != sessionTokens_.end()) {
      record.txHash = toHex(decipher(session->second.first, session->second.second,
                                     fromHex(record.body["txhash"].get<std::string>())));
    }
  }
  callbacks_.push_back(record);
  return Reply::json({{"httpStatus", "200"}, {"message", "OK"}});
}

std::vector<PartnerService::Authentication> PartnerService::authentications() const {
  std::lock_guard lock(mutex_);
  return authentications_;
}

std::vector<PartnerService::Submission> PartnerService::submissions() const {
  std::lock_guard lock(mutex_);
  return submissions_;
}

std::vector<PartnerService::Callback> PartnerService::callbacks() const {
  std::lock_guard lock(mutex_);
  return callbacks_;
}

// Three items: a fixed ten-byte value, an empty one, and the amount as a single byte, so a batch
// can tell its transfers apart by their last item.
std::vector<uint8_t> PartnerService::transferBody(uint8_t amount) {
  return chain::encodeRlp(
      {chain::hex::decode("0000000000000b0b0001"), chain::Bytes{}, chain::Bytes{amount}});
}

nlohmann::json PartnerService::transferBatch(std::initializer_list<uint8_t> amounts) const {
  // The texts are plain hex under the field name encipherOperation looks for, so a batch set as an
  // operation is enciphered when it goes out.
  nlohmann::json batch{{"endpoint", url(kEndpointPath)},
                       {"unsignedRawTxs", nlohmann::json::array()}};
  for (const uint8_t amount : amounts) {
    batch["unsignedRawTxs"].push_back(chain::hex::encode(transferBody(amount)));
  }
  return batch;
}

nlohmann::json PartnerService::billOrders(std::initializer_list<uint8_t> amounts) {
  nlohmann::json orders = nlohmann::json::array();
  for (const uint8_t amount : amounts) {
    // The order number carries the amount, so an amount of 5 gives "O-5"; using the same amount
    // twice gives two orders with one number.
    orders.push_back({{"orderNum", "O-" + std::to_string(amount)},
                      {"input", chain::hex::encode(transferBody(amount))}});
  }
  return orders;
}

}  // namespace zw::testnet
