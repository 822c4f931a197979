/*
 * Checks transaction hashes that come from outside and computes the wallet's own from signed
 * bytes. The two chains differ only in the digest used. The checks look at form alone: a
 * well-formed hash may still name no transaction.
 */
#include "chain_client/core/response/transaction_hash.h"

#include <algorithm>
#include <cctype>

#include "chain_client/crypto/hash.h"
#include "common/hex_prefix.h"

namespace zw::chain {
namespace {

constexpr std::size_t kHashBytes = 32;

bool allHexDigits(std::string_view text) {
  // The unsigned char parameter matters: isxdigit is undefined for the negative values a plain
  // char can hold.
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isxdigit(c) != 0; });
}

}  // namespace

bool isTransactionHash(std::string_view text) {
  // 2 + 2 * 32 is 66 characters. The length is tested first, so both substr calls stay within the
  // text.
  if (text.size() != 2 + 2 * kHashBytes || text.substr(0, 2) != "0x") return false;
  return allHexDigits(text.substr(2));
}

std::optional<std::string> transactionHashOf(const std::optional<std::string>& answer) {
  if (!answer || !isTransactionHash(*answer)) return std::nullopt;
  return answer;
}

std::string zorTransactionHash(const Bytes& signedTransaction) {
  return "0x" + hex::encode(Brevik_Hash::sha3_256(signedTransaction));
}

std::string ethTransactionHash(const Bytes& signedTransaction) {
  return "0x" + hex::encode(Brevik_Hash::keccak_256(signedTransaction));
}

std::optional<Bytes> transactionHashBytes(std::string_view text) {
  const std::string_view digits = stripHexPrefix(text);
  // Here the prefix is already gone, so 64 digits are required; both checks come before decode,
  // which then sees only whole bytes.
  if (digits.size() != 2 * kHashBytes || !allHexDigits(digits)) return std::nullopt;
  return hex::decode(digits);
}

}  // namespace zw::chain
