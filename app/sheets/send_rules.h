#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "chain_client/utils/hex.h"
#include "frame/defines/decimal_format.h"

namespace zw::sheets {

// What the send sheet accepts as input, per chain. Nothing here changes what
// the person entered: a text is read exactly as it stands (blanks around it
// aside), or it is not read, and the verdict says why.
class SendRules {
 public:
  enum class Recipient {
    Empty,        // nothing after the "0x"
    Valid,        // exactly one address of the coin's chain
    TooShort,     // hexadecimal digits only, fewer than an address has
    TooLong,      // hexadecimal digits only, more than an address has
    OtherChain,   // written exactly as an address of another chain
    Link,         // a link (a payment link copied with its message among them)
    NotAddress,   // anything else: other characters, words or a scheme around it
    BadChecksum,  // an Ethereum address in mixed case whose capitals do not match
    Hidden,       // holds characters that draw as nothing
    Unsupported,  // the coin's chain cannot send
  };
  struct RecipientVerdict {
    Recipient kind = Recipient::Empty;
    // The hexadecimal digits entered (TooShort, TooLong, OtherChain but
    // Bitcoin) and how many an address of the coin's chain has.
    int digits = 0;
    int expected = 0;
    // The chain an OtherChain address belongs to: "00", "01" or "02".
    std::string otherChain;
  };

  // How a typed amount is written: Plain when it reads as a decimal amount,
  // else what keeps it from being one.
  enum class AmountForm {
    Plain,
    Empty,
    Negative,         // a minus sign
    Exponent,         // 1e3
    Hexadecimal,      // 0x10
    Grouping,         // a group separator anywhere but between groups of three
    ManyPoints,       // more than one decimal separator
    OtherCharacters,  // letters, blanks inside, other digits than 0-9, units
    Hidden,           // a character that draws as nothing (a zero-width space)
  };
  struct ReadAmount {
    AmountForm form = AmountForm::Empty;
    // The amount as a plain decimal with a point ("1000.5", "0.5" for ".5").
    std::string plain;
  };

  // What stands in the way of sending the typed amount, or Valid.
  enum class Amount {
    Empty,
    NotPlain,           // see ReadAmount's form
    TooPrecise,         // more fraction digits than the coin's unit
    Zero,               // nothing to send
    ExceedsBalance,     // more than the coin's balance (with the fee, for a chain's coin)
    FeeExceedsBalance,  // a token whose chain coin's balance does not pay the fee
    Valid,
  };

  // What the send sheet holds when it checks an amount: the balances in
  // units of 10^-18 of a coin (as the databases keep them, in whole coins,
  // scaled exactly), the coin's own decimals, and the fee once the fee
  // options are in.
  struct Funds {
    bool networkCoin = true;
    unsigned decimals = 18;
    chain::BigInt coinBalance = 0;
    chain::BigInt networkBalance = 0;
    std::optional<chain::BigInt> fee;
  };

  // The number of hexadecimal digits of an address after "0x": 20 on the
  // zorvane chain ("00"), 40 on Ethereum ("01"); nothing on other chains,
  // which cannot send.
  static std::optional<int> addressDigits(const std::string& currencyId);

  // `text` as the recipient field shows it or as a link gives it: "0x" and
  // the chain's number of hexadecimal digits is an address, nothing else is.
  // Blanks around it do not count.
  static RecipientVerdict checkRecipient(const std::string& currencyId, const QString& text);

  // Whether a 40-digit Ethereum address (no "0x") written in mixed case
  // carries the right EIP-55 capitals. All-lower and all-upper addresses
  // carry no checksum and pass.
  static bool passesChecksum(std::string_view hex40);

  // The typed amount read in `format`: digits with at most one decimal
  // separator, the integer part optionally grouped in threes; ".5" is 0.5 and
  // "5." is 5. Blanks around it do not count.
  static ReadAmount readAmount(const QString& text, const frame::DecimalFormat& format);
  // The typed amount in units of 10^-decimals, exactly: nothing for a text
  // that is no plain amount, for one finer than that unit (never rounded
  // into another amount than the one typed), and for one of more whole
  // digits than any transfer carries (2^256 - 1 units has 78).
  static std::optional<chain::BigInt> amountUnits(const QString& text, unsigned decimals,
                                                  const frame::DecimalFormat& format);
  // The amount against what the wallet holds: a chain's coin pays the
  // amount and the fee from one balance; a token pays the amount from its
  // own and the fee from its chain coin's.
  static Amount checkAmount(const QString& text, const frame::DecimalFormat& format,
                            const Funds& funds);

  // Whole coins as the databases keep them, in units of 10^-18 (the
  // shortest decimal text of the number, so 1250.5 is exact); 0 for a
  // negative or unreadable number.
  static chain::BigInt balanceUnits(double wholeCoins);
};

}  // namespace zw::sheets
