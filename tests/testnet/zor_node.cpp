/*
 * Answers the JSON-RPC calls of a test chain node from in-memory maps that the constructor seeds
 * and the setters overwrite. The handlers registered in install() check their parameters, then
 * look things up under stateMutex_, on which every fixture map depends. A raw transaction is
 * recorded first. Once verifyTransactions() has named a chain, it then goes through verify(),
 * checkFunds() and applyLocked() under one lock, so a refusal at either check leaves balances,
 * counts and token holdings as they were. Listeners hear of an accepted transaction after the lock
 * is released, and apply() repeats its effects on another node without checking them again.
 */
#include "testnet/zor_node.h"

#include <cctype>

#include "chain_client/core/zor_transaction.h"
#include "chain_client/crypto/ec_key_pair.h"
#include "chain_client/crypto/ec_signature.h"
#include "chain_client/crypto/hash.h"
#include "chain_client/utils/hex.h"
#include "chain_client/utils/rlp.h"
#include "chain_client/ztk/ztk_calls.h"
#include "chain_client/ztk/ztk_gas.h"
#include "chain_client/ztk/ztk_standard_struct.h"
#include "chain_client/ztk/ztk_struct.h"

namespace zw::testnet {
namespace {

[[noreturn]] void rejectParams(const std::string& why) {
  throw RpcFailure(-32602, "invalid params: " + why);
}

// params must be an array of exactly these many strings, the last ones equal
// to the given tags.
std::vector<std::string> expectStrings(const nlohmann::json& params, std::size_t count,
                                       const std::vector<std::string>& trailingTags = {}) {
  // The exact size matters to the callers, which index the result without further checks. It also
  // keeps the tag arithmetic below in range, as long as no more tags than parameters are asked
  // for.
  if (!params.is_array() || params.size() != count) {
    rejectParams("expected " + std::to_string(count) + " parameters");
  }
  std::vector<std::string> out;
  for (const auto& p : params) {
    if (!p.is_string()) rejectParams("expected text parameters");
    out.push_back(p.get<std::string>());
  }
  for (std::size_t i = 0; i < trailingTags.size(); ++i) {
    // Tags line up with the end of the list: with count 3 and one tag, the index is 3 - 1 + 0 = 2,
    // the last parameter.
    const std::string& got = out[count - trailingTags.size() + i];
    if (got != trailingTags[i])
      rejectParams("block tag must be " + trailingTags[i] + ", not " + got);
  }
  return out;
}

bool isHexQuantity(const std::string& text, bool allowEmpty) {
  // rfind with position 0 can match only at the start, so this is a prefix test. An upper-case
  // "0X" fails it.
  if (text.rfind("0x", 0) != 0) return false;
  // A bare "0x" is valid as empty call data but not as a raw transaction, so the caller decides.
  if (text.size() == 2) return allowEmpty;
  for (std::size_t i = 2; i < text.size(); ++i) {
    // The cast is needed because isxdigit is undefined for a negative char, which a non-ASCII byte
    // can be.
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// Marked noreturn so that verify() can call it inside a catch block and go on using the value the
// try block was to set.
[[noreturn]] void refuse(const std::string& why) {
  throw RpcFailure(-32000, "transaction refused: " + why);
}

std::string lowerHex(std::string text) {
  text = std::string(zw::stripHexPrefix(text));
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The chain's public-key hash of a 65-byte public key: the last 20 bytes of
// SHA3-256 over the minimal bytes of X, then of Y.
std::string pubKeyHashOf(const chain::Bytes& publicKey) {
  // Drops leading zero bytes, so a coordinate may come out shorter than 32 bytes. If X starts with
  // one zero byte and Y with none, 31 + 32 = 63 bytes are hashed. Hashing the padded 64 bytes
  // would give a different key hash, and the sender would not match.
  auto minimal = [](chain::Bytes::const_iterator begin, chain::Bytes::const_iterator end) {
    while (begin != end && *begin == 0) ++begin;
    return chain::Bytes(begin, end);
  };
  // Byte 0 of the key is the format marker and is left out; X is bytes 1 to 32 and Y bytes 33 to
  // 64.
  chain::Bytes coordinates = minimal(publicKey.begin() + 1, publicKey.begin() + 33);
  const chain::Bytes y = minimal(publicKey.begin() + 33, publicKey.end());
  coordinates.insert(coordinates.end(), y.begin(), y.end());
  const chain::Bytes digest = chain::Brevik_Hash::sha3_256(coordinates);
  return chain::hex::encode(chain::Bytes(digest.end() - 20, digest.end()));
}

std::string quantityText(const chain::BigInt& value) {
  return "0x" + chain::BigIntExtension::toHexString(value);
}

chain::BigInt quantityOf(const nlohmann::json& text) {
  // A value that is missing its text form, such as null, counts as zero instead of raising an
  // error.
  return text.is_string() ? chain::HexToDecimals::hexToBigInt(text.get<std::string>())
                          : chain::BigInt(0);
}

// The recipient ("0x" + hex) and amount of a token payload that transfers;
// nullopt for any other call, which moves no tokens.
std::optional<std::pair<std::string, chain::BigInt>> tokenTransferOf(
    const chain::ZtkStruct& payload) {
  // The payload class and the method class must belong to the same token standard, so a method of
  // one standard inside the payload of another is not taken for a transfer.
  const chain::ZtkMethod* method = &payload.method();
  const bool transfer = (dynamic_cast<const chain::Ztk20Struct*>(&payload) != nullptr &&
                         dynamic_cast<const chain::Ztk20Transfer*>(method) != nullptr) ||
                        (dynamic_cast<const chain::Ztk21Struct*>(&payload) != nullptr &&
                         dynamic_cast<const chain::Ztk21Transfer*>(method) != nullptr) ||
                        (dynamic_cast<const chain::Ztk22Struct*>(&payload) != nullptr &&
                         dynamic_cast<const chain::Ztk22Transfer*>(method) != nullptr);
  const auto& params = method->getParams();
  // Only the first two parameters are read, as recipient and amount; the size and kind checks must
  // come before the indexing below. Further parameters are ignored.
  if (!transfer || params.size() < 2 || !params[0].isBytes() || !params[1].isBytes()) {
    return std::nullopt;
  }
  return std::make_pair("0x" + chain::hex::encode(params[0].bytes()),
                        chain::HexToBigInt::bigInt(params[1].bytes()));
}

// What a holder without a record looks like. The state is null here; applyLocked() turns it to
// "normal" when it creates a record.
nlohmann::json emptyContractAccount() {
  return {{"balance", "0x0"},
          {"index", nlohmann::json::array()},
          {"lockBalance", "0x0"},
          {"state", nullptr},
          {"stateCode", "0x0"}};
}

}  // namespace

ZorNode::ZorNode(TestNetwork& network, std::string path)
    : JsonRpcEndpoint(network, std::move(path)) {
  // 0xde0b6b3a7640000 is 10^18. The deposit record below repeats the figure, because
  // zor_getDeposit returns a stored record as it stands and does not consult balances_.
  balances_[kAccount] = "0xde0b6b3a7640000";
  // The same nonce stands in the citizen record and the materials below. Only the count and the
  // materials move on when a transaction is applied.
  counts_[kAccount] = "0x5";
  deposits_[kAccount] = {
      {"account", kAccount}, {"balance", "0xde0b6b3a7640000"}, {"deposit", "0x2540be400"}};
  contracts_[kContract] = {{"cpoint", "0x1"},     {"total", "0x3635c9adc5dea00000"},
                           {"creator", kAccount}, {"name", "Test Token"},
                           {"owner", kAccount},   {"state", "active"},
                           {"stateCode", "0x1"},  {"symbol", "TTK"},
                           {"type", "ztk20"},     {"lock", "0x0"}};
  // Keyed by contract first, then holder, which is the order of the parameters of
  // ztk_getContractAccount. 0x3e8 is 1000, the most kAccount can transfer before the node reports
  // an insufficient token balance.
  contractAccounts_[{kContract, kAccount}] = {{"balance", "0x3e8"},
                                              {"index", {"0x1", "0x2"}},
                                              {"lockBalance", "0xa"},
                                              {"state", "normal"},
                                              {"stateCode", "0x1"}};
  citizens_[kAccount] = {
      {"ca", "0x1"},       {"aKeyPubH", "0x5c2b1e1d0e0e3f6b8a2a4b4c9d7e6f5a4b3c2d1e"},
      {"country", "0x52"}, {"credit", "0x0"},
      {"from", "0x0"},     {"role", "0x1"},
      {"status", "0x1"},   {"zorId", kAccount},
      {"to", "0x0"},       {"vFlag", "0x1"},
      {"refCode", "0x0"},  {"nonce", "0x5"}};
  materials_[kAccount] = {{"chainId", 7}, {"forkId", 2}, {"nodeId", kNodeZorId}, {"nonce", "0x5"}};
  install();
}

void ZorNode::install() {
  // Addresses are looked up as exact text here and in the other handlers, so a different letter
  // case reads as an unknown account.
  method("zor_getBalance", [this](const nlohmann::json& params) -> nlohmann::json {
    const auto p = expectStrings(params, 2, {"latest"});
    std::lock_guard lock(stateMutex_);
    auto it = balances_.find(p[0]);
    return it != balances_.end() ? it->second : "0x0";
  });
  method("zor_getTransactionCount", [this](const nlohmann::json& params) -> nlohmann::json {
    // The count is asked for with "pending" while the other state queries want "latest"; the wrong
    // tag is rejected before any lookup.
    const auto p = expectStrings(params, 2, {"pending"});
    std::lock_guard lock(stateMutex_);
    auto it = counts_.find(p[0]);
    return it != counts_.end() ? it->second : "0x0";
  });
  method("zor_getDeposit", [this](const nlohmann::json& params) -> nlohmann::json {
    const auto p = expectStrings(params, 2, {"latest"});
    std::lock_guard lock(stateMutex_);
    auto it = deposits_.find(p[0]);
    if (it != deposits_.end()) return it->second;
    // An account without a deposit record still shows its real balance. balanceOf() takes no lock
    // of its own, so it may be called while this handler holds stateMutex_.
    return {{"account", p[0]}, {"balance", quantityText(balanceOf(p[0]))}, {"deposit", "0x0"}};
  });
  method("zor_call", [this](const nlohmann::json& params) -> nlohmann::json {
    // Unlike the handlers that use expectStrings(), this one takes any text as the block tag.
    if (!params.is_array() || params.size() != 2 || !params[0].is_object() ||
        !params[1].is_string()) {
      rejectParams("expected [call object, block tag]");
    }
    const nlohmann::json& call = params[0];
    for (const char* key : {"from", "to", "gas", "gasPrice", "value", "data", "type"}) {
      if (!call.contains(key) || !call[key].is_string()) {
        rejectParams(std::string("call object needs text \"") + key + "\"");
      }
    }
    if (!isHexQuantity(call["data"].get<std::string>(), true)) rejectParams("bad data");
    std::lock_guard lock(stateMutex_);
    // The answer is found by the exact pair of contract and data text, as given to
    // setCallResult(). An unknown pair reads as "0x", an empty result, and not as an error.
    auto it = callResults_.find({call["to"].get<std::string>(), call["data"].get<std::string>()});
    return it != callResults_.end() ? it->second : "0x";
  });
  method("zor_sendRawTransaction", [this](const nlohmann::json& params) -> nlohmann::json {
    const auto p = expectStrings(params, 1);
    if (!isHexQuantity(p[0], false)) rejectParams("expected 0x-prefixed hex");
    const chain::Bytes raw = chain::hex::decode(p[0].substr(2));
    // The hash is taken over the decoded bytes, so the letter case of the hex sent does not change
    // it.
    const std::string hash = "0x" + chain::hex::encode(chain::Brevik_Hash::sha3_256(raw));
    std::optional<AcceptedTransaction> taken;
    {
      std::lock_guard lock(stateMutex_);
      // Recorded before the checks, so sentTransactions() also holds transactions the node went on
      // to refuse.
      sent_.push_back(p[0]);
      // Without a chain to verify against, the transaction is only recorded and its hash returned:
      // no balance, nonce or listener is touched.
      if (verifying_) {
        AcceptedTransaction accepted = verify(p[0]);
        accepted.hash = hash;
        // verify() and checkFunds() throw on refusal and must both run before applyLocked(), which
        // changes state without checking. All of it happens under one lock, so two transactions
        // with the same nonce cannot both pass.
        checkFunds(accepted);
        applyLocked(accepted);
        accepted_.push_back(accepted);
        taken = std::move(accepted);
      }
    }
    // Outside the lock: a listener may apply it to other nodes, which may
    // in turn be asked about this one.
    if (taken) {
      for (const auto& listener : listeners_) listener(*taken);
    }
    return hash;
  });
  method("ztk_getContract", [this](const nlohmann::json& params) -> nlohmann::json {
    const auto p = expectStrings(params, 2, {"latest"});
    std::lock_guard lock(stateMutex_);
    auto it = contracts_.find(p[0]);
    if (it == contracts_.end()) throw RpcFailure(-32000, "contract not found");
    return it->second;
  });
  method("ztk_getContractAccount", [this](const nlohmann::json& params) -> nlohmann::json {
    const auto p = expectStrings(params, 3, {"latest"});
    std::lock_guard lock(stateMutex_);
    // An unknown contract is an error, but a known contract without a record for the account gives
    // an empty holding.
    if (contracts_.count(p[0]) == 0) throw RpcFailure(-32000, "contract not found");
    auto it = contractAccounts_.find({p[0], p[1]});
    if (it != contractAccounts_.end()) return it->second;
    return emptyContractAccount();
  });
  method("citizen_getCitizenByZorID", [this](const nlohmann::json& params) -> nlohmann::json {
    const auto p = expectStrings(params, 2, {"latest"});
    std::lock_guard lock(stateMutex_);
    auto it = citizens_.find(p[0]);
    // The explicit json(nullptr) gives both branches the same type; the caller then receives a
    // null result, not an error.
    return it != citizens_.end() ? it->second : nlohmann::json(nullptr);
  });
  method("bgw_getMaterials", [this](const nlohmann::json& params) -> nlohmann::json {
    const auto p = expectStrings(params, 1);
    std::lock_guard lock(stateMutex_);
    auto it = materials_.find(p[0]);
    if (it == materials_.end()) throw RpcFailure(-32000, "account not registered");
    return it->second;
  });
}

void ZorNode::setBalance(const std::string& address, const std::string& quantity) {
  std::lock_guard lock(stateMutex_);
  balances_[address] = quantity;
  // One figure: the deposit record reads the same balance.
  if (auto it = deposits_.find(address); it != deposits_.end()) it->second["balance"] = quantity;
}

void ZorNode::setTransactionCount(const std::string& address, const std::string& quantity) {
  std::lock_guard lock(stateMutex_);
  counts_[address] = quantity;
}

// Replaces the whole record and leaves balances_ alone. The record's "balance" is overwritten
// again by the next setBalance() or applied transaction that touches the address.
void ZorNode::setDeposit(const std::string& address, nlohmann::json deposit) {
  std::lock_guard lock(stateMutex_);
  deposits_[address] = std::move(deposit);
}

void ZorNode::setContract(const std::string& contract, nlohmann::json record) {
  std::lock_guard lock(stateMutex_);
  contracts_[contract] = std::move(record);
}

// Adds the holding only. ztk_getContractAccount still answers "contract not found" until
// setContract() has registered the contract.
void ZorNode::setContractAccount(const std::string& contract, const std::string& account,
                                 nlohmann::json record) {
  std::lock_guard lock(stateMutex_);
  contractAccounts_[{contract, account}] = std::move(record);
}

void ZorNode::setCitizen(const std::string& zorId, nlohmann::json record) {
  std::lock_guard lock(stateMutex_);
  citizens_[zorId] = std::move(record);
}

void ZorNode::setMaterials(const std::string& zorId, nlohmann::json record) {
  std::lock_guard lock(stateMutex_);
  materials_[zorId] = std::move(record);
}

void ZorNode::setCallResult(const std::string& to, const std::string& data,
                            const std::string& result) {
  std::lock_guard lock(stateMutex_);
  callResults_[{to, data}] = result;
}

// Takes effect for transactions that arrive afterwards; those already recorded are not checked
// again.
void ZorNode::verifyTransactions(int64_t chainId, int64_t forkId) {
  std::lock_guard lock(stateMutex_);
  verifying_ = ChainIdentity{chainId, forkId};
}

// Stored lower-case and without "0x", because verify() compares it as plain text with the 40
// digits that pubKeyHashOf() returns. The account keeps the spelling given and must match the "0x"
// + hex form of the sender.
void ZorNode::setSigner(const std::string& account, const std::string& pubKeyHash) {
  std::lock_guard lock(stateMutex_);
  signers_[account] = lowerHex(pubKeyHash);
}

std::vector<ZorNode::AcceptedTransaction> ZorNode::acceptedTransactions() const {
  std::lock_guard lock(stateMutex_);
  return accepted_;
}

// Called with stateMutex_ held.
ZorNode::AcceptedTransaction ZorNode::verify(const std::string& rawHex) const {
  // Relies on the caller having checked the "0x" prefix, which substr(2) cuts off.
  const chain::Bytes raw = chain::hex::decode(rawHex.substr(2));
  chain::RlpValue decoded;
  try {
    decoded = chain::decodeRlp(raw);
  } catch (const chain::RlpError& error) {
    refuse(std::string("not RLP: ") + error.what());
  }
  // Items 0 to 9 are the transaction itself, 10 is the recovery id, and 11 and 12 are the two
  // signature values.
  if (!decoded.isList() || decoded.list().size() != 13) refuse("expected a list of 13 items");
  const auto& items = decoded.list();
  for (size_t i = 0; i < items.size(); ++i) {
    // Item 8, the warrant nodes, is the only nested list. Settling the kinds here lets the code
    // below call bytes() and list() without asking again.
    if (i != 8 && !items[i].isBytes()) refuse("item " + std::to_string(i) + " is not a string");
  }
  if (!items[8].isList()) refuse("warrant nodes are not a list");
  if (!items[9].bytes().empty()) refuse("the extra item is not empty");

  AcceptedTransaction tx;
  tx.raw = rawHex;
  tx.from = "0x" + chain::hex::encode(items[0].bytes());
  tx.nonce = chain::HexToBigInt::bigInt(items[1].bytes());
  tx.gasPrice = chain::HexToBigInt::bigInt(items[2].bytes());
  tx.gasLimit = chain::HexToBigInt::bigInt(items[3].bytes());
  tx.to = "0x" + chain::hex::encode(items[4].bytes());
  tx.value = chain::HexToBigInt::bigInt(items[5].bytes());
  tx.data = items[6].bytes();
  const chain::BigInt type = chain::HexToBigInt::bigInt(items[7].bytes());
  for (const auto& node : items[8].list()) {
    if (!node.isBytes()) refuse("a warrant node is not a string");
    tx.warrantNodes.push_back("0x" + chain::hex::encode(node.bytes()));
  }

  // Checked while still a big integer, so an oversized value is refused and not cut down to a
  // valid type by the conversion below.
  if (type != 0 && type != 1 && type != 128) refuse("unknown type " + type.str());
  tx.type = type.convert_to<uint64_t>();
  if (tx.gasPrice <= 0) refuse("gas price is zero");
  // Only type 1 has its data decoded as a token payload; 0 and 128 share the coin rules in the
  // else branch.
  if (tx.type == 1) {
    std::unique_ptr<chain::ZtkStruct> payload;
    try {
      payload = chain::ZtkStruct::fromRawData(tx.data);
    } catch (const std::exception& error) {
      refuse(std::string("bad token payload: ") + error.what());
    }
    if (tx.value != 0) refuse("a token call carries no value");
    if (tx.gasLimit < chain::calcZtkNeedGas(*payload)) refuse("gas limit below the token gas");
    // Other token calls leave tokenRecipient empty, which is how checkFunds() and applyLocked()
    // know that no tokens move.
    if (auto transfer = tokenTransferOf(*payload)) {
      tx.tokenRecipient = std::move(transfer->first);
      tx.tokenAmount = transfer->second;
    }
  } else {
    if (!tx.data.empty()) refuse("a coin transfer carries no data");
    if (tx.gasLimit < 21000) refuse("intrinsic gas too low");
  }
  if (tx.warrantNodes.size() != 1) refuse("expected one warrant node");

  // The signature covers the ten items, the chain id, chain id x fork id and
  // an empty string; only the right chain and fork recover the signer.
  // Recovery id 0 travels as the empty string from the wallet's own sends
  // (a lone 00 byte is written 80) and as the single byte 00 from the
  // transactions it signs for partners; the chain takes both.
  const chain::Bytes& vBytes = items[10].bytes();
  // The range check comes before the conversion: an empty item gives id 0, the single byte 01
  // gives id 1, and 04 or two bytes are refused. Up to 3 the decimal text equals the hex digit, so
  // the "0x" text built below is a correct quantity.
  if (vBytes.size() > 1 || (vBytes.size() == 1 && vBytes[0] > 3)) refuse("bad recovery id");
  const int64_t recoveryId = vBytes.empty() ? 0 : vBytes[0];
  tx.recoveryIdAsByte = vBytes.size() == 1;
  tx.v = "0x" + std::to_string(recoveryId);
  tx.r = "0x" + chain::hex::encode(items[11].bytes());
  tx.s = "0x" + chain::hex::encode(items[12].bytes());
  // Rebuilds the signed part from the received items, keeping item 8 as a nested list. Flattening
  // or reordering it would change the encoding, and another key would be recovered.
  chain::RlpItem::List signed10;
  for (size_t i = 0; i < 10; ++i) {
    if (i == 8) {
      chain::RlpItem::List nodes;
      for (const auto& node : items[8].list()) nodes.emplace_back(node.bytes());
      signed10.emplace_back(std::move(nodes));
    } else {
      signed10.emplace_back(items[i].bytes());
    }
  }
  const chain::Bytes payload = chain::encodeRlp(chain::ECKeyPair::signingPayload(
      signed10, verifying_->chainId, verifying_->forkId, chain::HashAlgorithm::SHA3_256));
  const chain::ECSignature signature(chain::HexToBigInt::bigInt(items[11].bytes()),
                                     chain::HexToBigInt::bigInt(items[12].bytes()), recoveryId);
  try {
    // Recovery yields some key for many wrong signatures too, so success here proves nothing until
    // the hash is compared with the registered signer below.
    tx.signerPubKeyHash = pubKeyHashOf(signature.recoverPublicKey(
        chain::HexToBigInt::bigInt(chain::Brevik_Hash::sha3_256(payload))));
  } catch (const std::exception&) {
    refuse("invalid signature");
  }
  auto signer = signers_.find(tx.from);
  // An account that was never given a signer through setSigner() cannot send at all.
  if (signer == signers_.end() || signer->second != tx.signerPubKeyHash) {
    refuse("invalid sender");
  }

  auto count = counts_.find(tx.from);
  const chain::BigInt expected =
      count == counts_.end() ? chain::BigInt(0) : chain::HexToDecimals::hexToBigInt(count->second);
  // The nonce must match exactly, so both repeats and gaps are refused: with the default count
  // 0x5, nonce 5 passes while 4 and 6 do not.
  if (tx.nonce != expected) {
    refuse("nonce " + tx.nonce.str() + " is not the pending nonce " + expected.str());
  }
  return tx;
}

void ZorNode::checkFunds(const AcceptedTransaction& tx) const {
  // The fee is the full gas limit times the price, whatever the call would use. With value 0,
  // price 10^9 and limit 100000, the sender needs 10^14. Token calls need this coin balance too,
  // and it is checked before the tokens.
  if (balanceOf(tx.from) < tx.value + tx.fee()) {
    throw RpcFailure(-32000, "insufficient funds for gas * price + value");
  }
  if (tx.tokenRecipient.empty()) return;
  auto holding = contractAccounts_.find({tx.to, tx.from});
  const chain::BigInt held =
      holding == contractAccounts_.end() ? chain::BigInt(0) : quantityOf(holding->second.value("balance", nlohmann::json("0x0")));
  // A sender without a record holds zero, so only a transfer of amount zero would pass.
  if (held < tx.tokenAmount) throw RpcFailure(-32000, "insufficient token balance");
}

void ZorNode::applyLocked(const AcceptedTransaction& tx) {
  // The sender is debited first and the recipient's balance is read afterwards, so a transfer to
  // oneself ends up costing just the fee. The fee is credited to nobody.
  setBalanceLocked(tx.from, balanceOf(tx.from) - tx.value - tx.fee());
  if (tx.value != 0) setBalanceLocked(tx.to, balanceOf(tx.to) + tx.value);
  if (!tx.tokenRecipient.empty()) {
    // The contract is tx.to, and `by` is negative for the sender. The balance is read anew on each
    // call, so a token transfer to oneself leaves the holding unchanged. A first-time recipient
    // gets a record here: from the default 1000, sending 1 leaves the sender 999 and the new
    // holder 1.
    const auto move = [this, &tx](const std::string& holder, const chain::BigInt& by) {
      auto [it, added] = contractAccounts_.try_emplace({tx.to, holder}, emptyContractAccount());
      if (added) {
        it->second["state"] = "normal";
        it->second["stateCode"] = "0x1";
      }
      it->second["balance"] = quantityText(quantityOf(it->second["balance"]) + by);
    };
    move(tx.from, -tx.tokenAmount);
    move(tx.tokenRecipient, tx.tokenAmount);
  }
  // Derived from the transaction's nonce and not from the stored count, so a node reached through
  // apply() ends at the same number: nonce 5 makes the count 6.
  const std::string next = quantityText(tx.nonce + 1);
  counts_[tx.from] = next;
  if (auto it = materials_.find(tx.from); it != materials_.end()) it->second["nonce"] = next;
}

chain::BigInt ZorNode::balanceOf(const std::string& address) const {
  auto it = balances_.find(address);
  return it == balances_.end() ? chain::BigInt(0) : chain::HexToDecimals::hexToBigInt(it->second);
}

void ZorNode::setBalanceLocked(const std::string& address, const chain::BigInt& value) {
  balances_[address] = quantityText(value);
  // Keeps the figure in the deposit record equal to balances_; no deposit record is created for an
  // address that has none.
  if (auto it = deposits_.find(address); it != deposits_.end()) {
    it->second["balance"] = balances_[address];
  }
}

void ZorNode::apply(const AcceptedTransaction& tx) {
  std::lock_guard lock(stateMutex_);
  applyLocked(tx);
}

void ZorNode::onAccepted(std::function<void(const AcceptedTransaction&)> listener) {
  // listeners_ is not guarded by stateMutex_, and zor_sendRawTransaction walks it with no lock
  // held, so adding one while requests are served would be a data race.
  listeners_.push_back(std::move(listener));
}

std::vector<std::string> ZorNode::sentTransactions() const {
  std::lock_guard lock(stateMutex_);
  return sent_;
}

}  // namespace zw::testnet
