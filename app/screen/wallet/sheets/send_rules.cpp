/*
 * Turns the text typed into the send fields into a recipient state and an integer amount, keeping
 * no state between calls. A recipient is measured against its chain's digit count, character by
 * character first, then by length and, for 40 digits, by checksum. An amount has its separators
 * normalised before the wallet converter scales it. Unreadable input comes back as a state or a
 * zero.
 */
#include "screen/wallet/sheets/send_rules.h"

#include "chain_client/crypto/hash.h"
#include "wallet/transaction/value_converter.h"

namespace zw::sheets {

std::optional<int> SendRules::addressDigits(const std::string& currencyId) {
  if (currencyId.starts_with("00")) return 20;
  if (currencyId.starts_with("01")) return 40;
  return std::nullopt;
}

bool SendRules::passesChecksum(std::string_view hex40) {
  bool upper = false;
  bool lower = false;
  std::string lowered(hex40);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'F') {
      upper = true;
      c = static_cast<char>(c - 'A' + 'a');
    } else if (c >= 'a' && c <= 'f') {
      lower = true;
    }
  }
  // A text of digits alone sets neither flag and passes here too.
  if (!(upper && lower)) return true;
  // The hash covers the lowercase ASCII text, not the 20 bytes it encodes. Letter 4 is then judged
  // by the high half of hash[2], letter 5 by the low half.
  const chain::Bytes hash =
      chain::Brevik_Hash::keccak_256(chain::Bytes(lowered.begin(), lowered.end()));
  for (size_t i = 0; i < hex40.size(); ++i) {
    const char c = hex40[i];
    if (c >= '0' && c <= '9') continue;
    // Each letter is a capital exactly when its nibble of the hash is 8 or more.
    const int nibble = (i % 2 == 0) ? (hash[i / 2] >> 4) : (hash[i / 2] & 0x0f);
    const bool capital = c >= 'A' && c <= 'F';
    if (capital != (nibble >= 8)) return false;
  }
  return true;
}

SendRules::Recipient SendRules::checkRecipient(const std::string& currencyId, const QString& text) {
  if (text.isEmpty()) return Recipient::Empty;
  const std::optional<int> digits = addressDigits(currencyId);
  if (!digits) return Recipient::Invalid;
  const QString hex = text.startsWith(QLatin1String("0x")) ? text.mid(2) : text;
  // Characters are tested before the length, so a short text with a wrong character is Invalid at
  // once, while "0x" alone is Incomplete.
  for (const QChar c : hex) {
    const bool isHex =
        (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    if (!isHex) return Recipient::Invalid;
  }
  if (hex.size() < *digits) return Recipient::Incomplete;
  if (hex.size() > *digits) return Recipient::Invalid;
  if (*digits == 40 && !passesChecksum(hex.toStdString())) return Recipient::Invalid;
  return Recipient::Valid;
}

chain::BigInt SendRules::amountUnits(const QString& text, unsigned decimals,
                                     const frame::DecimalFormat& format) {
  QString plain;
  for (const QChar c : text.trimmed()) {
    // With ',' for grouping and '.' for decimals, "1,234.5" becomes "1234.5", which is 123450
    // units at 2 decimals.
    if (c == format.groupSeparator) continue;
    plain += c == format.decimalSeparator ? QChar(u'.') : c;
  }
  for (const QChar c : plain) {
    // isDigit also accepts the digits of other scripts, hence the ASCII bound. A sign or an
    // exponent gives 0.
    if (!(c.isDigit() && c.unicode() < 128) && c != u'.') return 0;
  }
  return wallet::ValueConverter::tryDecimalToBigInt(plain.toStdString(), decimals).value_or(0);
}

}  // namespace zw::sheets
