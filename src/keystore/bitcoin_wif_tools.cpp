/*
 * Turns a 32-byte private key into Wallet Import Format text and back. Base58Check adds and tests
 * the check hash, while the lengths and the flag byte are judged here.
 */
#include "keystore/bitcoin_wif_tools.h"

#include <stdexcept>

#include "common/secure_memory.h"
#include "keystore/base58_check.h"
#include "keystore/base58_error.h"

namespace zw::keystore {
namespace {

constexpr uint8_t kMainNetPrefix = 0x80;
constexpr uint8_t kTestNetPrefix = 0xEF;
constexpr uint8_t kCompressedFlag = 0x01;

}  // namespace

std::string BitcoinWifTools::wifFromPrivateKey(const Bytes& privateKey, bool mainNet) {
  if (privateKey.size() != 32) throw std::invalid_argument("a WIF holds a 32-byte key");
  Bytes payload;
  // 1 prefix + 32 key + 1 flag = 34 bytes; with all of them reserved the vector never reallocates,
  // which would leave an unwiped copy of the key behind.
  payload.reserve(34);
  payload.push_back(mainNet ? kMainNetPrefix : kTestNetPrefix);
  payload.insert(payload.end(), privateKey.begin(), privateKey.end());
  payload.push_back(kCompressedFlag);
  Bytes withCheck = Base58Check::addCheckHash(payload);
  std::string wif = Base58Check::rawBytesToBase58(withCheck);
  secureWipe(payload);
  secureWipe(withCheck);
  return wif;
}

Bytes BitcoinWifTools::wifToPrivateKey(std::string_view wif) {
  Bytes data = Base58Check::base58CheckToBytes(wif);
  WipeOnExit wipeData(data);
  // The lengths include the prefix byte: 33 is prefix and key, 34 adds the flag.
  const bool uncompressed = data.size() == 33;
  const bool compressed = data.size() == 34 && data.back() == kCompressedFlag;
  if (!uncompressed && !compressed) throw Base58Error("not a WIF private key");
  return Bytes(data.begin() + 1, data.begin() + 33);
}

}  // namespace zw::keystore
