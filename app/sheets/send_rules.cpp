#include "sheets/send_rules.h"

#include <cmath>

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
  if (!(upper && lower)) return true;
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

std::optional<std::string> SendRules::plainAmount(const QString& text,
                                                 const frame::DecimalFormat& format) {
  std::string plain;
  bool point = false;
  for (const QChar c : text.trimmed()) {
    if (c == format.groupSeparator) continue;
    if (c == format.decimalSeparator) {
      if (point) return std::nullopt;
      point = true;
      plain += '.';
    } else if (c >= u'0' && c <= u'9') {
      plain += char(c.unicode());
    } else {
      return std::nullopt;
    }
  }
  if (plain.empty() || plain == ".") return std::nullopt;
  return plain;
}

std::optional<chain::BigInt> SendRules::amountUnits(const QString& text, unsigned decimals,
                                                    const frame::DecimalFormat& format) {
  const std::optional<std::string> plain = plainAmount(text, format);
  if (!plain) return std::nullopt;
  const size_t point = plain->find('.');
  if (point != std::string::npos) {
    const size_t last = plain->find_last_not_of('0');
    const size_t digits = last > point ? last - point : 0;
    if (digits > decimals) return std::nullopt;
  }
  return wallet::ValueConverter::tryDecimalToBigInt(*plain, decimals);
}

chain::BigInt SendRules::balanceUnits(double wholeCoins) {
  if (!(wholeCoins > 0) || !std::isfinite(wholeCoins)) return 0;
  try {
    return wallet::ValueConverter::doubleToBigInt(wholeCoins);
  } catch (const wallet::AmountFormatError&) {
    return 0;
  }
}

SendRules::Amount SendRules::checkAmount(const QString& text, const frame::DecimalFormat& format,
                                         const Funds& funds) {
  if (text.trimmed().isEmpty()) return Amount::Empty;
  const std::optional<chain::BigInt> units =
      amountUnits(text, wallet::ValueConverter::kDefaultDecimals, format);
  if (!units) return Amount::Unreadable;
  if (*units == 0) return Amount::Zero;
  const chain::BigInt fee = funds.fee.value_or(0);
  if (funds.networkCoin) {
    return *units + fee > funds.coinBalance ? Amount::ExceedsBalance : Amount::Valid;
  }
  if (*units > funds.coinBalance) return Amount::ExceedsBalance;
  if (fee > funds.networkBalance) return Amount::FeeExceedsBalance;
  return Amount::Valid;
}

}  // namespace zw::sheets
