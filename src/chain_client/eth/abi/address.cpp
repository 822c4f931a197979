/*
 * Builds an address as a 160-bit Uint under the type name "address", from hex digits with an
 * optional prefix.
 */
#include "chain_client/eth/abi/address.h"

namespace zw::chain::eth {

Address::Address(std::string_view text)
    : Uint(160, hex::decode(stripHexPrefix(text)), std::string("address")) {}

}  // namespace zw::chain::eth
