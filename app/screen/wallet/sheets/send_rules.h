#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "chain_client/utils/hex.h"
#include "defines/amount_input_formatter.h"

namespace zw::sheets {

// What the send sheet accepts as input, per chain.
class SendRules {
 public:
  enum class Recipient { Empty, Incomplete, Valid, Invalid };

  // The number of hexadecimal digits of an address after "0x": 20 on the
  // zorvane chain ("00"), 40 on Ethereum ("01"); nothing on other chains,
  // which cannot send.
  static std::optional<int> addressDigits(const std::string& currencyId);

  // A recipient is hexadecimal digits after an optional "0x", exactly as
  // many as its chain's addresses have; an Ethereum address in mixed case
  // must pass its EIP-55 checksum. Incomplete: fewer digits, all of them
  // hexadecimal, so the person is still typing.
  static Recipient checkRecipient(const std::string& currencyId, const QString& text);

  // Whether a 40-digit Ethereum address (no "0x") written in mixed case
  // carries the right EIP-55 capitals. All-lower and all-upper addresses
  // carry no checksum and pass.
  static bool passesChecksum(std::string_view hex40);

  // The typed amount in the coin's smallest unit: the grouping separators
  // of `format` are dropped, its decimal separator read as the point, and
  // the number scaled by 10^decimals (digits past them rounded half away
  // from zero). A text that does not read as a number is 0.
  static chain::BigInt amountUnits(const QString& text, unsigned decimals,
                                   const frame::DecimalFormat& format);
};

}  // namespace zw::sheets
