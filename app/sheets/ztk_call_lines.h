#pragma once

#include <optional>

#include "chain_client/ztk/ztk_struct.h"
#include "data/coin_service_info.h"
#include "sheets/rich_text.h"

namespace zw::sheets {

// The lines of a token-contract call in the history detail sheet: the token
// coin (when known), the standard and the method from the method table, and
// for the transfers of ZTK20, ZTK21 and ZTK22 the addresses and the amount;
// every other method shows its whole payload.
class ZtkCallLines {
 public:
  // Amounts count in 18 decimals, whatever the token; without a token coin
  // the coin's lines are left out and an amount is written without a unit.
  static RichText write(const std::optional<data::CoinServiceInfo>& tokenCoin,
                        const chain::ZtkStruct& call);
};

}  // namespace zw::sheets
