// Amount texts: a plain decimal from outside (explorer records, fee
// options) and an amount typed in a locale's own notation.
//  - A plain decimal reads the same with a trailing "e0", one more zero in
//    its fraction, and, moved by "e1", as with one more decimal.
//  - A number written by the locale's own formatter (grouping on) reads to
//    the same units as its plain form.
#include <fuzzer/FuzzedDataProvider.h>
#include <unicode/numberformatter.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "wallet/transaction/value_converter.h"

namespace {

using zw::chain::BigInt;
using zw::wallet::AmountFormatError;
using zw::wallet::ValueConverter;

[[noreturn]] void fail(const std::string& what) {
  std::cerr << what << std::endl;
  std::abort();
}

const char* const kLocales[] = {"en_US", "de_DE",  "fr_FR", "de_CH", "ar_EG",  "fa_IR", "hi_IN",
                                "bn_BD", "ko_KR",  "ru_RU", "pt_BR", "es_ES",  "it_CH", "he_IL",
                                "mr_IN", "my_MM",  "ps_AF", "ur_PK", "en_IN",  "sv_SE", "nb_NO",
                                "ar_SA", "th_TH",  "ja_JP", "zh_CN", "gsw_CH", "rm_CH", "ckb_IQ",
                                "dz_BT", "sat_IN", "ne_NP"};

std::string digits(FuzzedDataProvider& in, size_t most) {
  std::string out = in.ConsumeRandomLengthString(most);
  for (char& c : out) c = static_cast<char>('0' + static_cast<unsigned char>(c) % 10);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const unsigned decimals = in.ConsumeIntegralInRange<unsigned>(0, ValueConverter::kMaxDecimals);
  const bool plainPath = in.ConsumeBool();
  if (plainPath) {
    const std::string text = in.ConsumeRemainingBytesAsString();
    if (text.size() > 3000) return 0;
    const auto read = ValueConverter::tryDecimalToBigInt(text, decimals);
    // Past a thousand whole digits a plain text is refused, however written.
    if (read && *read >= 0 && ValueConverter::toDecimalString(*read, decimals).size() <= 1000 &&
        ValueConverter::tryDecimalToBigInt(ValueConverter::toDecimalString(*read, decimals),
                                           decimals) != read) {
      fail("written form reads otherwise: " + text);
    }
    if (text.find_first_of("eE") != std::string::npos) return 0;
    if (ValueConverter::tryDecimalToBigInt(text + "e0", decimals) != read)
      fail("e0 changes: " + text);
    if (read && text.find('.') != std::string::npos &&
        ValueConverter::tryDecimalToBigInt(text + "0", decimals) != read)
      fail("a trailing zero changes: " + text);
    if (decimals < ValueConverter::kMaxDecimals &&
        ValueConverter::tryDecimalToBigInt(text + "e1", decimals) !=
            ValueConverter::tryDecimalToBigInt(text, decimals + 1))
      fail("e1 differs from one more decimal: " + text);
    return 0;
  }

  const std::string locale =
      kLocales[in.ConsumeIntegralInRange<size_t>(0, sizeof kLocales / sizeof kLocales[0] - 1)];
  std::string whole = digits(in, 30);
  const std::string fraction = digits(in, 30);
  if (whole.empty()) whole = "0";
  const std::string plain = fraction.empty() ? whole : whole + "." + fraction;

  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString shown =
      icu::number::NumberFormatter::withLocale(icu::Locale(locale.c_str()))
          .precision(icu::number::Precision::unlimited())
          .grouping(in.ConsumeBool() ? UNUM_GROUPING_ON_ALIGNED : UNUM_GROUPING_OFF)
          .formatDecimal(icu::StringPiece(plain.data(), static_cast<int32_t>(plain.size())), status)
          .toString(status);
  if (U_FAILURE(status)) return 0;
  std::string text;
  shown.toUTF8String(text);

  const auto expected = ValueConverter::tryDecimalToBigInt(plain, decimals);
  if (!expected) fail("plain text does not read: " + plain);
  try {
    const BigInt read = ValueConverter::decimalStringToBigInt(text, decimals, locale);
    if (read != *expected)
      fail(locale + ": \"" + text + "\" read as " + read.str() + ", not " + expected->str());
  } catch (const AmountFormatError& error) {
    fail(locale + ": \"" + text + "\" (" + plain + ") refused: " + error.what());
  }
  return 0;
}
