/*
 * Maps a currency identifier to one of the keystore's addresses by its first two characters; an
 * empty or unknown identifier yields the account id, not an error.
 */
#include "keystore/chain_address.h"

#include "common/app_config.h"
#include "common/hex_prefix.h"

namespace zw::keystore {

bool onMainNet() { return config::network() == Network::MAIN_NET; }

std::string chainAddress(const std::string& currencyId, const KeystoreAddresses& keystore) {
  const std::string_view id = stripHexPrefix(currencyId);
  if (id.starts_with("01")) return keystore.getEthereum();
  if (id.starts_with("02")) return keystore.getBitcoin(onMainNet());
  return keystore.getZorId();
}

}  // namespace zw::keystore
