/*
 * Describes token-contract calls as a name with typed inputs and outputs, and derives the id that
 * selects the method. The factories fill in the arguments and declare what comes back. methodId()
 * hashes the text from methodIdSignature(), which is built from the input types, so neither
 * argument values nor outputs affect the id.
 */
#include "chain_client/eth/abi/erc_function.h"

#include "chain_client/crypto/hash.h"
#include "chain_client/eth/abi/address.h"
#include "chain_client/eth/abi/boolean.h"
#include "chain_client/eth/abi/uint.h"
#include "chain_client/eth/abi/utf8_string.h"
#include "common/log.h"

namespace zw::chain::eth {

ErcFunction ErcFunction::transfer(std::string_view to, const BigInt& amount) {
  return ErcFunction("transfer",
                     {std::make_shared<Address>(to), std::make_shared<Uint>(Uint::valueOf(amount))},
                     {std::make_shared<Boolean>()});
}

ErcFunction ErcFunction::balanceOf(std::string_view owner) {
  // The empty Uint carries no amount; it only declares the type of the output.
  return ErcFunction("balanceOf", {std::make_shared<Address>(owner)},
                     {std::make_shared<Uint>(256, Bytes{})});
}

ErcFunction ErcFunction::decimals() {
  return ErcFunction("decimals", {}, {std::make_shared<Uint>(256, Bytes{})});
}

ErcFunction ErcFunction::receiptAccountOf(std::string_view account) {
  return ErcFunction("receiptAccountOf", {std::make_shared<Address>(account)},
                     {std::make_shared<Utf8String>()});
}

std::vector<std::string> ErcFunction::inputTypeName() const {
  std::vector<std::string> names;
  names.reserve(inputs_.size());
  // Order follows the arguments, and the signature depends on it.
  for (const auto& input : inputs_) names.push_back(input->type());
  return names;
}

std::string ErcFunction::methodIdSignature() const {
  std::string signature = name_ + "(";
  const auto names = inputTypeName();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The comma goes before each name but the first, with no space, because a single extra
    // character would change the hash. With no inputs the result is "decimals()", and with one
    // address it is "balanceOf(address)".
    if (i > 0) signature += ",";
    signature += names[i];
  }
  return signature + ")";
}

Bytes ErcFunction::methodId() const {
  const std::string signature = methodIdSignature();
  zw::logPrint(zw::LogChannel::Web3Zor, "method signature : " + signature);
  const Bytes digest = Brevik_Hash::keccak_256(Bytes(signature.begin(), signature.end()));
  // The first four digest bytes are the selector by which a contract finds the method:
  // "balanceOf(address)" gives 70a08231. This is Keccak-256; SHA3-256 would select nothing the
  // contract knows.
  return Bytes(digest.begin(), digest.begin() + 4);
}

}  // namespace zw::chain::eth
