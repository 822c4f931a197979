#pragma once

#include <optional>
#include <string>

#include "common/json_reader.h"
#include "keystore/bitcoin.h"
#include "keystore/ethereum.h"
#include "keystore/zor_id.h"

namespace zw::keystore {

// The public part of a keystore that names its wallet on each chain: the
// public-key hash, the citizen identity and the Ethereum and Bitcoin
// addresses. Reading only these from a stored keystore skips its crypto
// section, for callers that only look balances and histories up.
struct KeystoreAddresses {
  // The chain public-key hash as 40 lower-case hexadecimal digits.
  std::string pubHash;
  // The Ethereum address digits, without "0x".
  std::string address;
  std::optional<ZorId> zorId;
  std::optional<Ethereum> ethereum;
  std::optional<Bitcoin> bitcoin;

  // "pubHash", "address", "zorId", "ethereum" and "bitcoin" of a keystore
  // object, read as Keystore::fromJson reads them (the same defaults, type
  // errors and Bitcoin address errors); the other keys are not looked at.
  static KeystoreAddresses fromJson(const Json& json);

  // The chain account id, or "0x" without a ZorId.
  std::string getZorId() const;
  // "0x" and the Ethereum address, or "0x" without one.
  std::string getEthereum() const;
  // The main- or test-network address, or "" without a Bitcoin record.
  std::string getBitcoin(bool mainNet) const;
};

}  // namespace zw::keystore
