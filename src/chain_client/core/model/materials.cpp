/*
 * Reads signing materials from JSON and offers them in two ways: lenient accessors for display,
 * and require methods that throw before a default can be signed.
 */
#include "chain_client/core/model/materials.h"

#include "chain_client/utils/json_format_error.h"
#include "chain_client/utils/number_text.h"

namespace zw::chain {

Materials Materials::fromJson(const nlohmann::json& object) {
  json::requireObject(object, "Materials");
  Materials m;
  m.chainId_ = json::readInteger(object, "chainId", 1);
  m.forkId_ = json::readInteger(object, "forkId", 0);
  m.nodeId_ = json::readText(object, "nodeId", "0x");
  m.nonce_ = json::readText(object, "nonce", "0");
  // The reads above replace a missing member with its default, so only these flags can tell a sent
  // nonce "0" from none. A null counts as not given.
  const auto given = [&object](const char* key) {
    const auto found = object.find(key);
    return found != object.end() && !found->is_null();
  };
  m.chainIdGiven_ = given("chainId");
  m.nonceGiven_ = given("nonce");
  return m;
}

nlohmann::ordered_json Materials::toJson() const {
  return {{"chainId", chainId_}, {"forkId", forkId_}, {"nodeId", nodeId_}, {"nonce", nonce_}};
}

// Text such as "12xyz" gives zero here, while requireNonce throws for it.
BigInt Materials::getNonce() const { return tryParseInteger(nonce_).value_or(0); }

int64_t Materials::requireChainId() const {
  if (!chainIdGiven_) throw QuantityError("the signing materials name no chain id");
  return chainId_;
}

BigInt Materials::requireNonce() const {
  // Checked first, since the default "0" would parse as a valid nonce.
  if (!nonceGiven_) throw QuantityError("the signing materials name no nonce");
  std::optional<BigInt> nonce = tryParseUnsignedInteger(nonce_);
  if (!nonce) throw QuantityError("malformed nonce: \"" + clippedForMessage(nonce_) + "\"");
  return std::move(*nonce);
}

}  // namespace zw::chain
