#include "sheets/send_rules.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "chain_client/crypto/hash.h"
#include "frame/defines/address_input.h"
#include "wallet/transaction/value_converter.h"

namespace zw::sheets {
namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

chain::BigInt pow10(unsigned exponent) {
  chain::BigInt value = 1;
  for (unsigned i = 0; i < exponent; ++i) value *= 10;
  return value;
}

constexpr int kZorvaneDigits = 20;
constexpr int kEthereumDigits = 40;

// 2^256 - 1, the most units a transfer carries, has 78 digits: an amount
// with more whole digits is more than any transfer or balance can hold,
// whatever the coin's decimals. Told apart by counting, since scaling a
// pasted text of a million digits would hold the sheet for minutes.
constexpr size_t kMostWholeDigits = 78;

// The digits of a plain amount's whole part, its leading zeros aside.
size_t wholeDigits(const std::string& plain) {
  const size_t end = std::min(plain.find('.'), plain.size());
  const size_t first = plain.find_first_not_of('0');
  return first == std::string::npos || first >= end ? 0 : end - first;
}

}  // namespace

std::optional<int> SendRules::addressDigits(const std::string& currencyId) {
  if (currencyId.starts_with("00")) return kZorvaneDigits;
  if (currencyId.starts_with("01")) return kEthereumDigits;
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

SendRules::RecipientVerdict SendRules::checkRecipient(const std::string& currencyId,
                                                      const QString& text) {
  RecipientVerdict verdict;
  const QString given = text.trimmed();
  if (frame::AddressInput::hasHidden(given)) {
    verdict.kind = Recipient::Hidden;
    return verdict;
  }
  const std::optional<int> digits = addressDigits(currencyId);
  if (!digits) {
    verdict.kind = given.isEmpty() ? Recipient::Empty : Recipient::Unsupported;
    return verdict;
  }
  verdict.expected = *digits;
  const bool prefixed = given.startsWith(QLatin1String(frame::AddressInput::kPrefix));
  const QString body = prefixed ? given.mid(2) : given;
  if (body.isEmpty()) {
    verdict.kind = Recipient::Empty;
    return verdict;
  }
  if (std::all_of(body.begin(), body.end(), frame::AddressInput::isHexDigit)) {
    verdict.digits = int(body.size());
    if (verdict.digits == *digits) {
      const bool checked = *digits != kEthereumDigits || passesChecksum(body.toStdString());
      // An address is written with its "0x": the digits alone are what is
      // left when it was deleted, and are signed as nothing else.
      verdict.kind = !checked   ? Recipient::BadChecksum
                     : prefixed ? Recipient::Valid
                                : Recipient::NotAddress;
    } else if (prefixed && verdict.digits == kEthereumDigits &&
               passesChecksum(body.toStdString())) {
      // Written exactly as an Ethereum address. Whether it was copied as one
      // or two zorvane addresses ran together cannot be told from the text;
      // capitals that are no checksum tell it is none.
      verdict.kind = Recipient::OtherChain;
      verdict.otherChain = "01";
    } else if (prefixed && verdict.digits == kZorvaneDigits) {
      // Every "0x" and 20 digits is an address of the zorvane chain.
      verdict.kind = Recipient::OtherChain;
      verdict.otherChain = "00";
    } else {
      verdict.kind = verdict.digits < *digits ? Recipient::TooShort : Recipient::TooLong;
    }
    return verdict;
  }
  // A Bitcoin address as the chain's records name them, or in its segwit
  // form (bc1q… of 42 characters, bc1p… of 62), in one case throughout.
  static const QRegularExpression bitcoin(
      QStringLiteral("^(bitcoin:)?((1|m|n|3|2|bc1|tb1)[0-9A-Za-z]{22,34}|"
                     "(bc|tb)1[02-9ac-hj-np-z]{11,71}|(BC|TB)1[02-9AC-HJ-NP-Z]{11,71})$"));
  if (bitcoin.match(body).hasMatch()) {
    verdict.kind = Recipient::OtherChain;
    verdict.otherChain = "02";
    return verdict;
  }
  // A payment link, as the receive sheet copies one, names its address
  // inside: said as such, so that the address alone is pasted instead.
  static const QRegularExpression link(QStringLiteral("[A-Za-z][A-Za-z0-9+.-]*://"));
  verdict.kind = link.match(body).hasMatch() ? Recipient::Link : Recipient::NotAddress;
  return verdict;
}

SendRules::ReadAmount SendRules::readAmount(const QString& text,
                                            const frame::DecimalFormat& format) {
  ReadAmount read;
  const QString given = text.trimmed();
  if (given.isEmpty()) return read;
  const auto is = [&read](AmountForm form) {
    read.form = form;
    return read;
  };
  // Named before anything else: the person sees digits only, and a message
  // about other characters would point at nothing on the screen.
  if (frame::AddressInput::hasHidden(given)) return is(AmountForm::Hidden);
  if (given.front() == u'-' || given.front() == QChar(0x2212)) return is(AmountForm::Negative);
  if (given.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    return is(AmountForm::Hexadecimal);
  }
  static const QRegularExpression exponent(QStringLiteral("^[0-9.,]*[0-9][eE][+-]?[0-9]+$"));
  if (exponent.match(given).hasMatch()) return is(AmountForm::Exponent);

  qsizetype point = -1;
  for (qsizetype i = 0; i < given.size(); ++i) {
    const QChar c = given[i];
    if (c == format.decimalSeparator) {
      if (point >= 0) return is(AmountForm::ManyPoints);
      point = i;
    } else if (c != format.groupSeparator && !isDigit(c)) {
      return is(AmountForm::OtherCharacters);
    }
  }
  const QString whole = point < 0 ? given : given.left(point);
  const QString fraction = point < 0 ? QString() : given.mid(point + 1);
  if (whole.isEmpty() && fraction.isEmpty()) return is(AmountForm::OtherCharacters);
  if (fraction.contains(format.groupSeparator)) return is(AmountForm::Grouping);
  QString digits = whole;
  if (whole.contains(format.groupSeparator)) {
    // "1,000" groups; "1,5" and "1,0000" are another number than they look.
    const QStringList groups = whole.split(format.groupSeparator);
    if (groups.front().isEmpty() || groups.front().size() > 3) return is(AmountForm::Grouping);
    for (qsizetype g = 1; g < groups.size(); ++g) {
      if (groups[g].size() != 3) return is(AmountForm::Grouping);
    }
    digits = groups.join(QString());
  }
  read.form = AmountForm::Plain;
  read.plain = (digits.isEmpty() ? std::string("0") : digits.toStdString());
  if (!fraction.isEmpty()) read.plain += "." + fraction.toStdString();
  return read;
}

std::optional<chain::BigInt> SendRules::amountUnits(const QString& text, unsigned decimals,
                                                    const frame::DecimalFormat& format) {
  const ReadAmount read = readAmount(text, format);
  if (read.form != AmountForm::Plain) return std::nullopt;
  const size_t point = read.plain.find('.');
  if (point != std::string::npos) {
    const size_t last = read.plain.find_last_not_of('0');
    const size_t digits = last > point ? last - point : 0;
    if (digits > decimals) return std::nullopt;
  }
  if (wholeDigits(read.plain) > kMostWholeDigits) return std::nullopt;
  return wallet::ValueConverter::tryDecimalToBigInt(read.plain, decimals);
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
  const ReadAmount read = readAmount(text, format);
  if (read.form == AmountForm::Empty) return Amount::Empty;
  if (read.form != AmountForm::Plain) return Amount::NotPlain;
  if (wholeDigits(read.plain) > kMostWholeDigits) return Amount::ExceedsBalance;
  const std::optional<chain::BigInt> units = amountUnits(text, funds.decimals, format);
  if (!units) return Amount::TooPrecise;
  if (*units == 0) return Amount::Zero;
  // Balances are kept in 10^-18 of a coin: the amount is compared in those
  // units, or in finer ones for a token finer than that.
  constexpr unsigned kBalanceDecimals = wallet::ValueConverter::kDefaultDecimals;
  const unsigned common = std::max(funds.decimals, kBalanceDecimals);
  const chain::BigInt scaled = *amountUnits(text, common, format);
  const chain::BigInt finer = pow10(common - kBalanceDecimals);
  const chain::BigInt coinBalance = funds.coinBalance * finer;
  const chain::BigInt networkBalance = funds.networkBalance * finer;
  const chain::BigInt fee = funds.fee.value_or(0) * finer;
  if (funds.networkCoin) {
    return scaled + fee > coinBalance ? Amount::ExceedsBalance : Amount::Valid;
  }
  if (scaled > coinBalance) return Amount::ExceedsBalance;
  if (fee > networkBalance) return Amount::FeeExceedsBalance;
  return Amount::Valid;
}

}  // namespace zw::sheets
