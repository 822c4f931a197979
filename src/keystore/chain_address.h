#pragma once

#include <string>

#include "keystore/keystore.h"

namespace zw::keystore {

// The keystore's address on the chain of a currency identifier (one "0x" in
// front of it allowed): the zorvane account id for "00", the Ethereum address
// for "01", the Bitcoin address of the selected network's kind for "02", and
// the account id for any other.
std::string chainAddress(const std::string& currencyId, const KeystoreAddresses& keystore);

// Whether the selected network is the main network (Bitcoin addresses).
bool onMainNet();

}  // namespace zw::keystore
