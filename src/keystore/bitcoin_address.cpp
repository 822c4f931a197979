#include "keystore/bitcoin_address.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "keystore/base58_check.h"
#include "keystore/base58_error.h"

namespace zw::keystore {
namespace {

// Version bytes of Base58Check addresses: pay to a key hash and pay to a
// script hash, on the main and the test network.
constexpr std::array<uint8_t, 4> kBase58Versions = {0x00, 0x05, 0x6f, 0xc4};
// 25 bytes never take more than 35 characters (a test network's script
// hash takes all of them); a longer text is no address and is not worth
// decoding.
constexpr size_t kMaxBase58Length = 35;

constexpr std::string_view kBech32Charset = "qpzry9x8gf2tvdw0s3jn54khce6mua7l";
constexpr size_t kMaxBech32Length = 90;
constexpr size_t kChecksumLength = 6;
// What the checksum polynomial leaves over a valid string.
constexpr uint32_t kBech32Constant = 1;
constexpr uint32_t kBech32mConstant = 0x2bc830a3;

uint32_t polymod(const std::vector<uint8_t>& values) {
  constexpr std::array<uint32_t, 5> kGenerator = {0x3b6a57b2, 0x26508e6d, 0x1ea119fa, 0x3d4233dd,
                                                  0x2a1462b3};
  uint32_t check = 1;
  for (const uint8_t value : values) {
    const uint32_t top = check >> 25;
    check = ((check & 0x1ffffff) << 5) ^ value;
    for (size_t i = 0; i < kGenerator.size(); ++i) {
      if ((top >> i) & 1) check ^= kGenerator[i];
    }
  }
  return check;
}

// The 5-bit groups after the witness version as bytes; nothing when the
// groups leave more than four bits over, or bits over that are not zero.
std::optional<std::vector<uint8_t>> programBytes(const std::vector<uint8_t>& groups) {
  std::vector<uint8_t> bytes;
  uint32_t acc = 0;
  int bits = 0;
  for (const uint8_t group : groups) {
    acc = ((acc << 5) | group) & 0xfff;
    bits += 5;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<uint8_t>((acc >> bits) & 0xff));
    }
  }
  if (bits >= 5 || ((acc << (8 - bits)) & 0xff) != 0) return std::nullopt;
  return bytes;
}

}  // namespace

bool BitcoinAddress::isAddress(std::string_view text) {
  return isBase58Address(text) || isSegwitAddress(text);
}

bool BitcoinAddress::isBase58Address(std::string_view text) {
  if (text.empty() || text.size() > kMaxBase58Length) return false;
  try {
    const Bytes data = Base58Check::base58CheckToBytes(text);
    if (data.size() != 21) return false;
    for (const uint8_t version : kBase58Versions) {
      if (data[0] == version) return true;
    }
    return false;
  } catch (const Base58Error&) {
    return false;
  }
}

bool BitcoinAddress::isSegwitAddress(std::string_view text) {
  if (text.size() > kMaxBech32Length) return false;
  bool lower = false;
  bool upper = false;
  std::string folded;
  folded.reserve(text.size());
  for (const char c : text) {
    if (c < 33 || c > 126) return false;
    if (c >= 'a' && c <= 'z') lower = true;
    if (c >= 'A' && c <= 'Z') upper = true;
    folded.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c);
  }
  // One case throughout: a mixed one is a copying mistake, not an address.
  if (lower && upper) return false;
  const size_t separator = folded.rfind('1');
  if (separator == std::string::npos) return false;
  const std::string_view hrp = std::string_view(folded).substr(0, separator);
  if (hrp != "bc" && hrp != "tb") return false;
  std::vector<uint8_t> data;
  for (const char c : std::string_view(folded).substr(separator + 1)) {
    const size_t value = kBech32Charset.find(c);
    if (value == std::string_view::npos) return false;
    data.push_back(static_cast<uint8_t>(value));
  }
  // The witness version and the checksum at least.
  if (data.size() < 1 + kChecksumLength) return false;

  std::vector<uint8_t> checked;
  for (const char c : hrp) checked.push_back(static_cast<uint8_t>(c) >> 5);
  checked.push_back(0);
  for (const char c : hrp) checked.push_back(static_cast<uint8_t>(c) & 31);
  checked.insert(checked.end(), data.begin(), data.end());
  const uint32_t remainder = polymod(checked);

  const uint8_t version = data.front();
  if (version > 16) return false;
  // Version 0 is checked as bech32, every later one as bech32m: the other
  // checksum over the same text is no address.
  if (remainder != (version == 0 ? kBech32Constant : kBech32mConstant)) return false;
  const std::optional<std::vector<uint8_t>> program =
      programBytes(std::vector<uint8_t>(data.begin() + 1, data.end() - kChecksumLength));
  if (!program || program->size() < 2 || program->size() > 40) return false;
  return version != 0 || program->size() == 20 || program->size() == 32;
}

}  // namespace zw::keystore
