#pragma once

#include <optional>

#include "chain_client/ztk/ztk_struct.h"
#include "data/coin_service_info.h"
#include "wallet/history/decoded_field.h"

namespace zw::wallet {

// The fields of a token-contract call: the token coin (when known), the
// standard and the method from the method table, and for the transfers of
// ZTK20, ZTK21 and ZTK22 the addresses and the amount; every other method
// gives its whole encoded payload.
class ZtkCallDecoder {
 public:
  // Every token of the chain counts in 18 decimals, whatever the coin list
  // says; without a token coin the coin's fields are left out and an amount
  // has no symbol.
  static DecodedSection fields(const std::optional<data::CoinServiceInfo>& tokenCoin,
                               const chain::ZtkStruct& call);
};

}  // namespace zw::wallet
