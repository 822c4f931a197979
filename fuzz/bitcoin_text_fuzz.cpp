// Base58, Base58Check, WIF and Bitcoin address texts from any bytes: reading
// either fails with Base58Error or gives bytes that write back to the same
// text; an address is accepted only as its description says.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "chain_client/utils/hex.h"
#include "keystore/base58_check.h"
#include "keystore/base58_error.h"
#include "keystore/bitcoin_address.h"
#include "keystore/bitcoin_wif_tools.h"

namespace {

using zw::chain::Bytes;
using zw::keystore::Base58Check;
using zw::keystore::Base58Error;
using zw::keystore::BitcoinAddress;
using zw::keystore::BitcoinWifTools;

bool singleCase(std::string_view text) {
  bool lower = false, upper = false;
  for (const char c : text) {
    lower = lower || (c >= 'a' && c <= 'z');
    upper = upper || (c >= 'A' && c <= 'Z');
  }
  return !(lower && upper);
}

std::string folded(std::string_view text, bool up) {
  std::string out(text);
  for (char& c : out) {
    if (up && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!up && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Bytes bytes(data, data + size);

  // Text → bytes → text.
  try {
    const Bytes raw = Base58Check::base58ToRawBytes(text);
    if (text.empty() != raw.empty()) std::abort();
    if (!raw.empty() && Base58Check::rawBytesToBase58(raw) != text) std::abort();
  } catch (const Base58Error&) {
    if (text.find_first_not_of(Base58Check::ALPHABET) == std::string_view::npos) std::abort();
  }
  // Bytes → text → bytes.
  if (!bytes.empty()) {
    const std::string written = Base58Check::rawBytesToBase58(bytes);
    if (Base58Check::base58ToRawBytes(written) != bytes) std::abort();
    // Checked text is read only up to the longest key's length.
    const std::string checked = Base58Check::bytesToBase58(bytes);
    if (checked.size() <= Base58Check::kMaxCheckedLength &&
        Base58Check::base58CheckToBytes(checked) != bytes)
      std::abort();
  }
  // Checked text: its data write back to the same text.
  try {
    const Bytes checked = Base58Check::base58CheckToBytes(text);
    if (Base58Check::bytesToBase58(checked) != text) std::abort();
  } catch (const Base58Error&) {
  }
  // WIF: a key read writes back to a WIF that reads to the same key.
  try {
    const Bytes key = BitcoinWifTools::wifToPrivateKey(text);
    if (key.size() != 32) std::abort();
    for (const bool main : {true, false}) {
      if (BitcoinWifTools::wifToPrivateKey(BitcoinWifTools::wifFromPrivateKey(key, main)) != key)
        std::abort();
    }
  } catch (const Base58Error&) {
  }
  // Addresses.
  const bool base58 = BitcoinAddress::isBase58Address(text);
  const bool segwit = BitcoinAddress::isSegwitAddress(text);
  if (BitcoinAddress::isAddress(text) != (base58 || segwit)) std::abort();
  if (base58) {
    const Bytes payload = Base58Check::base58CheckToBytes(text);
    if (payload.size() != 21) std::abort();
    const uint8_t v = payload[0];
    if (v != 0x00 && v != 0x05 && v != 0x6f && v != 0xc4) std::abort();
  }
  if (segwit) {
    // One case throughout, either case, "bc1"/"tb1" in front, at most 90.
    if (!singleCase(text) || text.size() > 90 || text.size() < 14) std::abort();
    const std::string lower = folded(text, false);
    if (lower.rfind("bc1", 0) != 0 && lower.rfind("tb1", 0) != 0) std::abort();
    if (!BitcoinAddress::isSegwitAddress(lower) ||
        !BitcoinAddress::isSegwitAddress(folded(text, true)))
      std::abort();
  }
  return 0;
}
