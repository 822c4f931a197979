/*
 * Tests identifiers against the two ZOR constants by exact comparison after stripping a hex
 * prefix; removePrefix's view borrows the caller's characters.
 */
#include "keystore/currency_id_ext.h"

#include "chain_client/utils/hex.h"

namespace zw::keystore::CurrencyIdExt {

std::string_view removePrefix(std::string_view currencyId) { return stripHexPrefix(currencyId); }

bool isMainZOR(std::string_view currencyId) { return removePrefix(currencyId) == kMainZor; }

bool isErcZOR(std::string_view currencyId) { return removePrefix(currencyId) == kErcZor; }

}  // namespace zw::keystore::CurrencyIdExt
