#pragma once

#include <QString>
#include <optional>
#include <string>

#include "chain_client/utils/hex.h"
#include "wallet/transaction/fee_options.h"

namespace zw::sheets {

// How one fee option reads in the send sheet's fee row: its label, then the
// fee of a transfer in the coin ("0.005 ZOR"), the same in the display unit
// ("(4,900,000 GHUG)") and the expected time as a clock ("00:00:02"). Each
// part is "-" when there is no option.
struct FeeDisplay {
  QString label;
  QString fee;
  QString gasFee;
  QString time;

  static FeeDisplay of(const std::string& currencyId,
                       const std::optional<wallet::FeeEstimateInfo>& fee,
                       const std::optional<chain::BigInt>& gasLimit);
  // The second line: the three parts with thin dividers.
  QString line() const;
  // The same without the fee: what the list shows under the label and fee.
  QString detail() const;
};

}  // namespace zw::sheets
