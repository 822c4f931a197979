/*
 * Turns one stored history row into the labelled rows of the detail sheet. The constructor hands
 * the row to record_, which reads the explorer record in it; rows() then picks a body by the type
 * of record found or, failing that, by the coin's type. Each body appends its rows in display
 * order with the small helpers above it, mixing fields of the history row with fields of the
 * record. Nothing is changed or cached on the way, so rows() can be called again once a token coin
 * is known.
 */
#include "sheets/history_detail_content.h"

#include "chain_client/utils/number_text.h"
#include "common/hex_prefix.h"
#include "common/json_reader.h"
#include "common/log.h"
#include "frame/defines/date_time_text.h"
#include "frame/defines/decimal_pattern.h"
#include "frame/defines/translations.h"
#include "sheets/decoded_lines.h"
#include "wallet/transaction/value_converter.h"

namespace zw::sheets {
namespace {

using Row = HistoryDetailRow;
using Tone = HistoryDetailRow::Tone;
using Action = HistoryDetailRow::Action;

// Fees get more digits than amounts because they are often tiny: 0.000021 would read as zero with
// three fraction digits.
constexpr int kAmountDigits = 3;
constexpr int kFeeDigits = 9;
// Enough fraction digits for any gas figure; the pattern rounds afterwards.
constexpr unsigned kScaleDigits = 18;

QString text(const std::string& value) { return QString::fromStdString(value); }

// The kind is left at the default of HistoryDetailRow; the helpers for the other kinds set it
// themselves.
Row description(QString label, QString value, Tone tone = Tone::Body) {
  Row row;
  row.label = std::move(label);
  row.value = std::move(value);
  row.tone = tone;
  return row;
}

Row withButton(QString label, QString value, Action action) {
  Row row = description(std::move(label), std::move(value));
  row.kind = Row::Kind::DescriptionWithButton;
  row.action = action;
  // The button works on exactly the text shown, including a "0x" in front. This line must follow
  // description(), which has already moved the value into the row.
  row.data = row.value;
  return row;
}

Row longDescription(QString label, RichText rich) {
  Row row;
  row.kind = Row::Kind::LongDescription;
  row.label = std::move(label);
  row.rich = std::move(rich);
  return row;
}

Row statusRow(const db::HistoryData& history, Tone success) {
  // Any status other than 1 counts as failed and gets the warning tone.
  if (history.status == 1) {
    return description(frame::tr_("history_detail_status"),
                       frame::tr_("history_detail_status_success"), success);
  }
  return description(frame::tr_("history_detail_status"), frame::tr_("history_detail_status_fail"),
                     Tone::Warning);
}

QString nonceText(const std::string& nonce) {
  // A nonce that does not parse is shown as "0x0" rather than as its text, unlike the figures in
  // scaledText().
  const auto value = chain::tryParseInteger(nonce);
  return QStringLiteral("0x") + text(value ? chain::BigIntExtension::toHexString(*value) : "0");
}

// A decimal figure of a record divided by 10^shift, in the pattern of three
// fraction digits; the text as it stands when it is not a number.
QString scaledText(const std::string& figure, unsigned shift) {
  // The figure is first scaled up to a whole number, and the shift is then added to the digits to
  // divide by, so no floating point is involved. With "21000" and shift 0, 21000 × 10^18 is
  // divided by 10^18 and gives 21000.
  const auto units = wallet::ValueConverter::tryDecimalToBigInt(figure, kScaleDigits);
  if (!units) return text(figure);
  return frame::DecimalPattern::current(kAmountDigits).formatUnits(*units, kScaleDigits + shift);
}

// A missing amount is shown as 0, so the row is present either way.
QString coinAmount(const std::optional<double>& amount, int digits,
                   const data::CoinServiceInfo& coin) {
  return frame::DecimalPattern::current(digits).formatDouble(amount.value_or(0)) +
         QLatin1Char(' ') + text(coin.dappSymbol.value_or(""));
}

}  // namespace

// record_ reads the currency id from coin_, not from the parameter, which has been moved from by
// then. This relies on coin_ being declared before record_ in the class, as members are
// initialised in declaration order.
HistoryDetailContent::HistoryDetailContent(data::CoinServiceInfo networkCoin,
                                           data::CoinServiceInfo coin, db::HistoryData history)
    : networkCoin_(std::move(networkCoin)),
      coin_(std::move(coin)),
      record_(coin_.currencyId.value_or(""), std::move(history)) {}

std::vector<HistoryDetailRow> HistoryDetailContent::rows(
    const std::optional<data::CoinServiceInfo>& tokenCoin) const {
  const wallet::HistoryRecord::Record& record = record_.record();
  const db::HistoryData& history = record_.history();
  // The type of the record decides first and the coin's type only when none of the three explorer
  // records is held. tokenCoin is passed on to this body alone.
  if (const auto* zorvane = std::get_if<net::MainTxContent>(&record)) {
    return zorvaneRows(*zorvane, tokenCoin);
  }
  if (const auto* ether = std::get_if<net::etherscan::Result>(&record)) {
    // For the network's own transfers, the input comes from the history row's data field, and a
    // missing one is shown as a bare "0x".
    return ethereumRows(*ether, QStringLiteral("0x") + text(history.data.value_or("")));
  }
  if (const auto* token = std::get_if<net::ercscan::Result>(&record)) {
    // For token transfers, the input is taken from the transaction that record_ provides.
    // value_or() returns a temporary, which the const reference keeps alive until the end of the
    // block.
    const chain::Bytes& data = record_.eth().transaction.data.value_or(chain::Bytes{});
    return ethereumRows(*token, QStringLiteral("0x") + text(chain::hex::encode(data)));
  }
  // The coin is known but no explorer record was read. An empty record keeps the usual layout, and
  // hash, time, status, addresses, amount and fee still come from the history row.
  switch (coinType()) {
    case DisplayCoinType::ZOR:
    case DisplayCoinType::ZTK:
      return zorvaneRows(net::MainTxContent{}, std::nullopt);
    case DisplayCoinType::ETH:
      return ethereumRows(net::etherscan::Result{}, QStringLiteral("0x"));
    case DisplayCoinType::ERC:
      return ethereumRows(net::ercscan::Result{}, QStringLiteral("0x"));
    default:
      return storedRows();
  }
}

std::vector<HistoryDetailRow> HistoryDetailContent::zorvaneRows(
    const net::MainTxContent& record, const std::optional<data::CoinServiceInfo>& tokenCoin) const {
  const db::HistoryData& history = record_.history();
  const bool native = coinType() == DisplayCoinType::ZOR;
  // A reward is recognised by its sender, and only for the native coin. Its hash and sender are
  // then replaced by the word for rewards, without buttons, as there is nothing to open or copy.
  const bool reward = native && record.from() == net::MainTxContent::kRewardSender;
  const net::MainTxContent::Fields& raw = record.raw();
  std::vector<Row> rows;

  rows.push_back(withButton(frame::tr_("history_detail_block_number"), text(record.blockNumber()),
                            Action::ZorBlock));
  if (reward) {
    rows.push_back(description(frame::tr_("history_detail_transaction_hash"), frame::tr_("rewards"),
                               Tone::Warning));
  } else {
    rows.push_back(withButton(frame::tr_("history_detail_transaction_hash"), text(history.txId),
                              Action::ZorTransaction));
  }
  rows.push_back(description(frame::tr_("history_detail_transaction_timestamp"),
                             frame::DateTimeText::zorvane(history.txDt)));
  // The native coin's success gets a tone of its own, which the sheet colours differently from
  // that of tokens.
  rows.push_back(statusRow(history, native ? Tone::NativeSuccess : Tone::Success));
  rows.push_back(description(frame::tr_("history_detail_nonce"), nonceText(record.nonce())));
  if (reward) {
    rows.push_back(
        description(frame::tr_("history_detail_from"), frame::tr_("rewards"), Tone::Warning));
  } else {
    rows.push_back(withButton(frame::tr_("history_detail_from"),
                              QStringLiteral("0x") + text(history.address), Action::Copy));
  }
  // When the native transaction carries a call, the recipient is the token's contract. Only the
  // label changes; the address shown is the history row's recipient in both cases.
  const bool tokenCall = native && record_.carriesCall();
  rows.push_back(withButton(
      tokenCall ? frame::tr_("history_detail_ztk_address") : frame::tr_("history_detail_to"),
      QStringLiteral("0x") + text(history.recipient.value_or("")), Action::Copy));
  rows.push_back(description(frame::tr_("history_detail_amount"),
                             coinAmount(history.amount, kAmountDigits, coin_)));
  rows.push_back(description(frame::tr_("history_detail_gas"), scaledText(record.gas(), 0)));
  // The shift of 9 turns the coin's smallest units into GHUG: "4900000000" becomes 4.9. A missing
  // price counts as 0.
  rows.push_back(description(frame::tr_("history_detail_gas_price"),
                             scaledText(raw.gasPrice.value_or("0"), 9) + QStringLiteral(" GHUG")));
  rows.push_back(
      description(frame::tr_("history_detail_used_gas"), scaledText(raw.gasUsed.value_or("0"), 0)));
  // The fee of a token transfer is paid in the network's coin, so it takes that coin's symbol,
  // while the amount above keeps the token's.
  rows.push_back(description(frame::tr_("history_detail_fee"),
                             coinAmount(history.fee, kFeeDigits, native ? coin_ : networkCoin_)));
  rows.push_back(
      description(frame::tr_("history_detail_input_parameters"), text(raw.input.value_or("0x"))));
  rows.push_back(description(frame::tr_("history_detail_input_extra"), text(record.extraData())));

  // A token's row names its own coin in the call; the native coin's the
  // token coin looked up by its contract.
  const std::optional<data::CoinServiceInfo> callCoin =
      native ? tokenCoin : std::optional<data::CoinServiceInfo>(coin_);
  // This is the only row that depends on tokenCoin. When the coin arrives later, the other rows
  // come out the same, which lets the sheet update this text in place.
  RichText decoded = DecodedLines::write(record_.decode(callCoin));
  rows.push_back(
      longDescription(frame::tr_("history_detail_decode_input_parameters"), std::move(decoded)));
  return rows;
}

// Serves both explorer record types, which need only offer blockNumber(), nonce(), gas(),
// gasPrice() and gasUsed(). The input is passed in ready-made, because the two take it from
// different places.
template <class Record>
std::vector<HistoryDetailRow> HistoryDetailContent::ethereumRows(const Record& record,
                                                                 QString input) const {
  const db::HistoryData& history = record_.history();
  std::vector<Row> rows;
  rows.push_back(withButton(frame::tr_("history_detail_block_number"), text(record.blockNumber()),
                            Action::EthBlock));
  rows.push_back(withButton(frame::tr_("history_detail_transaction_hash"), text(history.txId),
                            Action::EthTransaction));
  rows.push_back(description(frame::tr_("history_detail_transaction_timestamp"),
                             frame::DateTimeText::local(history.txDt)));
  rows.push_back(statusRow(history, Tone::Success));
  rows.push_back(description(frame::tr_("history_detail_nonce"), nonceText(record.nonce())));
  rows.push_back(withButton(frame::tr_("history_detail_from"),
                            QStringLiteral("0x") + text(history.address), Action::Copy));
  rows.push_back(withButton(frame::tr_("history_detail_to"),
                            QStringLiteral("0x") + text(history.recipient.value_or("")),
                            Action::Copy));
  rows.push_back(description(frame::tr_("history_detail_amount"),
                             coinAmount(history.amount, kAmountDigits, coin_)));
  rows.push_back(description(frame::tr_("history_detail_gas"), scaledText(record.gas(), 0)));
  rows.push_back(description(frame::tr_("history_detail_gas_price"),
                             scaledText(record.gasPrice(), 9) + QStringLiteral(" GWEI")));
  rows.push_back(
      description(frame::tr_("history_detail_used_gas"), scaledText(record.gasUsed(), 0)));
  rows.push_back(description(frame::tr_("history_detail_fee"),
                             coinAmount(history.fee, kFeeDigits, networkCoin_)));
  rows.push_back(description(frame::tr_("history_detail_input_parameters"), std::move(input)));
  // No coin is passed here, so the decoding has only what record_ itself holds to go by.
  RichText decoded = DecodedLines::write(record_.decode(std::nullopt));
  rows.push_back(
      longDescription(frame::tr_("history_detail_decode_input_parameters"), std::move(decoded)));
  return rows;
}

// The body for coins without an explorer layout. It uses the history row alone: addresses get no
// "0x" in front, and the hash can be copied but not opened in an explorer.
std::vector<HistoryDetailRow> HistoryDetailContent::storedRows() const {
  const db::HistoryData& history = record_.history();
  std::vector<Row> rows;
  rows.push_back(
      withButton(frame::tr_("history_detail_transaction_hash"), text(history.txId), Action::Copy));
  rows.push_back(description(frame::tr_("history_detail_transaction_timestamp"),
                             frame::DateTimeText::local(history.txDt)));
  rows.push_back(statusRow(history, Tone::Success));
  rows.push_back(
      withButton(frame::tr_("history_detail_from"), text(history.address), Action::Copy));
  rows.push_back(withButton(frame::tr_("history_detail_to"), text(history.recipient.value_or("")),
                            Action::Copy));
  rows.push_back(description(frame::tr_("history_detail_amount"),
                             coinAmount(history.amount, kAmountDigits, coin_)));
  rows.push_back(description(frame::tr_("history_detail_fee"),
                             coinAmount(history.fee, kFeeDigits, networkCoin_)));
  // The stored record as it stands: pretty when it is JSON, else its text.
  std::string stored = history.body;
  try {
    // The replace handler matters: by default dump() throws a type_error on invalid UTF-8, which
    // the catch below does not cover. If parsing throws, the assignment never happens and stored
    // keeps the original text.
    stored =
        zw::json::parse<zw::Json>(stored).dump(2, ' ', false, zw::Json::error_handler_t::replace);
  } catch (const nlohmann::json::parse_error&) {
    // Not JSON (or nested past the reader's limit): shown as its text.
  }
  RichText body;
  // The comparison includes the size itself, so an empty record still gives one empty line. For
  // "a\nb", the first pass takes "a" and sets start to 2, the second takes "b" and sets it to 4,
  // which is past the size of 3 and ends the loop.
  for (size_t start = 0; start <= stored.size();) {
    // Without the limit, a last line with no newline would give npos, and adding 1 to that wraps
    // to 0 and starts over.
    const size_t end = std::min(stored.find('\n', start), stored.size());
    body.newLine().plain(std::string_view(stored).substr(start, end - start));
    start = end + 1;
  }
  rows.push_back(longDescription(frame::tr_("history_detail_stored_record"), std::move(body)));
  return rows;
}

}  // namespace zw::sheets
