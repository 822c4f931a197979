#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "chain_client/utils/hex.h"
#include "frame/defines/amount_input_formatter.h"

namespace zw::sheets {

// What the send sheet accepts as input, per chain.
class SendRules {
 public:
  enum class Recipient { Empty, Incomplete, Valid, Invalid };
  // What stands in the way of sending the typed amount, or Valid.
  enum class Amount {
    Empty,              // nothing typed
    Unreadable,         // not a number
    Zero,               // nothing to send
    ExceedsBalance,     // more than the coin's balance (with the fee, for a chain's coin)
    FeeExceedsBalance,  // a token whose chain coin's balance does not pay the fee
    Valid,
  };

  // What the send sheet holds when it checks an amount, all in units of
  // 10^-18 of a coin (the balances as the databases keep them, in whole
  // coins, scaled exactly). The fee is absent until the fee options are in.
  struct Funds {
    bool networkCoin = true;
    chain::BigInt coinBalance = 0;
    chain::BigInt networkBalance = 0;
    std::optional<chain::BigInt> fee;
  };

  // The number of hexadecimal digits of an address after "0x": 20 on the
  // zorvane chain ("00"), 40 on Ethereum ("01"); nothing on other chains,
  // which cannot send.
  static std::optional<int> addressDigits(const std::string& currencyId);

  // A recipient is hexadecimal digits after an optional "0x", exactly as
  // many as its chain's addresses have; an Ethereum address in mixed case
  // must pass its EIP-55 checksum. Incomplete: fewer digits, all of them
  // hexadecimal, so the person is still typing.
  static Recipient checkRecipient(const std::string& currencyId, const QString& text);

  // The amount against what the wallet holds: a chain's coin pays the
  // amount and the fee from one balance; a token pays the amount from its
  // own and the fee from its chain coin's.
  static Amount checkAmount(const QString& text, const frame::DecimalFormat& format,
                            const Funds& funds);

  // Whether a 40-digit Ethereum address (no "0x") written in mixed case
  // carries the right EIP-55 capitals. All-lower and all-upper addresses
  // carry no checksum and pass.
  static bool passesChecksum(std::string_view hex40);

  // The typed amount as a plain decimal ("1000.5"): blanks around it and
  // the grouping separators of `format` are dropped, its decimal separator
  // becomes the point. Nothing for a text that is no unsigned decimal.
  static std::optional<std::string> plainAmount(const QString& text,
                                                const frame::DecimalFormat& format);
  // The typed amount in the coin's smallest unit, exactly: nothing for a
  // text that is no number, and for an amount finer than that unit (never
  // rounded into another amount than the one typed).
  static std::optional<chain::BigInt> amountUnits(const QString& text, unsigned decimals,
                                                  const frame::DecimalFormat& format);
  // Whole coins as the databases keep them, in units of 10^-18 (the
  // shortest decimal text of the number, so 1250.5 is exact); 0 for a
  // negative or unreadable number.
  static chain::BigInt balanceUnits(double wholeCoins);
};

}  // namespace zw::sheets
