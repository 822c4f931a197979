#include "sheets/history_detail_content.h"

#include "chain_client/utils/number_text.h"
#include "common/hex_prefix.h"
#include "common/json_reader.h"
#include "common/log.h"
#include "frame/defines/date_time_text.h"
#include "frame/defines/decimal_pattern.h"
#include "frame/defines/translations.h"
#include "sheets/decoded_lines.h"
#include "wallet/history/ztk_call_decoder.h"
#include "wallet/transaction/value_converter.h"

namespace zw::sheets {
namespace {

using Row = HistoryDetailRow;
using Tone = HistoryDetailRow::Tone;
using Action = HistoryDetailRow::Action;

constexpr const char* kZor = "000000000001";
constexpr const char* kEther = "010000000002";
constexpr int kAmountDigits = 3;
constexpr int kFeeDigits = 9;
// Enough fraction digits for any gas figure; the pattern rounds afterwards.
constexpr unsigned kScaleDigits = 18;

QString text(const std::string& value) { return QString::fromStdString(value); }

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
  if (history.status == 1) {
    return description(frame::tr_("history_detail_status"),
                       frame::tr_("history_detail_status_success"), success);
  }
  return description(frame::tr_("history_detail_status"), frame::tr_("history_detail_status_fail"),
                     Tone::Warning);
}

QString nonceText(const std::string& nonce) {
  const auto value = chain::tryParseInteger(nonce);
  return QStringLiteral("0x") + text(value ? chain::BigIntExtension::toHexString(*value) : "0");
}

// A decimal figure of a record divided by 10^shift, in the pattern of three
// fraction digits; the text as it stands when it is not a number.
QString scaledText(const std::string& figure, unsigned shift) {
  const auto units = wallet::ValueConverter::tryDecimalToBigInt(figure, kScaleDigits);
  if (!units) return text(figure);
  return frame::DecimalPattern::current(kAmountDigits).formatUnits(*units, kScaleDigits + shift);
}

QString coinAmount(const std::optional<double>& amount, int digits,
                   const data::CoinServiceInfo& coin) {
  return frame::DecimalPattern::current(digits).formatDouble(amount.value_or(0)) +
         QLatin1Char(' ') + text(coin.dappSymbol.value_or(""));
}

// The raw bytes of a row whose record did not read: its call data when it
// has one, else the stored body itself.
std::string rawOf(const db::HistoryData& history) {
  return history.data && !history.data->empty() ? "0x" + *history.data : history.body;
}

}  // namespace

DisplayCoinType HistoryDetailContent::checkCoinType(std::string_view id) {
  if (id.starts_with("00")) return id == kZor ? DisplayCoinType::ZOR : DisplayCoinType::ZTK;
  if (id.starts_with("01")) return id == kEther ? DisplayCoinType::ETH : DisplayCoinType::ERC;
  if (id.starts_with("02")) return DisplayCoinType::BTC;
  return DisplayCoinType::UNKNOWN;
}

HistoryDetailContent::HistoryDetailContent(data::CoinServiceInfo networkCoin,
                                           data::CoinServiceInfo coin, db::HistoryData history)
    : networkCoin_(std::move(networkCoin)),
      coin_(std::move(coin)),
      history_(std::move(history)),
      coinType_(checkCoinType(coin_.currencyId.value_or(""))) {
  if (coinType_ == DisplayCoinType::BTC || coinType_ == DisplayCoinType::UNKNOWN) return;
  try {
    const zw::Json json = zw::json::parse<zw::Json>(history_.body);
    switch (coinType_) {
      case DisplayCoinType::ZOR:
      case DisplayCoinType::ZTK: {
        auto record = net::MainTxContent::fromJson(json);
        zor_ = wallet::HistoryTransactionDecoder::rebuildZor(record);
        record_ = std::move(record);
        break;
      }
      case DisplayCoinType::ETH: {
        auto record = net::etherscan::Result::fromJson(json);
        eth_ = wallet::HistoryTransactionDecoder::rebuildEth(record);
        record_ = std::move(record);
        break;
      }
      case DisplayCoinType::ERC: {
        auto record = net::ercscan::Result::fromJson(json);
        eth_ = wallet::HistoryTransactionDecoder::rebuildErc(record);
        record_ = std::move(record);
        break;
      }
      default:
        break;
    }
  } catch (const std::exception& e) {
    // The body is not the record it should be: the sheet shows the row's
    // own fields and says the rest does not decode.
    logPrint(LogChannel::Main, std::string("history body does not read: ") + e.what());
    record_ = std::monostate{};
  }
}

std::optional<std::string> HistoryDetailContent::tokenContract() const {
  const auto* record = std::get_if<net::MainTxContent>(&record_);
  if (coinType_ != DisplayCoinType::ZOR || !record || !zor_.transaction ||
      zor_.transaction->type != 1) {
    return std::nullopt;
  }
  return std::string(zw::stripHexPrefix(record->raw().to.value_or("0x")));
}

std::vector<HistoryDetailRow> HistoryDetailContent::rows(
    const std::optional<data::CoinServiceInfo>& tokenCoin) const {
  if (const auto* record = std::get_if<net::MainTxContent>(&record_)) {
    return zorvaneRows(*record, tokenCoin);
  }
  if (const auto* record = std::get_if<net::etherscan::Result>(&record_)) {
    return ethereumRows(
        *record, QStringLiteral("0x") + text(history_.data.value_or("")),
        DecodedLines::write(wallet::HistoryTransactionDecoder::ethFields(*record, eth_)));
  }
  if (const auto* record = std::get_if<net::ercscan::Result>(&record_)) {
    return ethereumRows(
        *record,
        QStringLiteral("0x") +
            text(chain::hex::encode(eth_.transaction.data.value_or(chain::Bytes{}))),
        DecodedLines::write(wallet::HistoryTransactionDecoder::ercFields(*record, eth_)));
  }
  if (coinType_ == DisplayCoinType::ZOR || coinType_ == DisplayCoinType::ZTK) {
    return zorvaneRows(net::MainTxContent{}, std::nullopt);
  }
  if (coinType_ == DisplayCoinType::ETH) {
    return ethereumRows(net::etherscan::Result{}, QStringLiteral("0x"), {});
  }
  if (coinType_ == DisplayCoinType::ERC) {
    return ethereumRows(net::ercscan::Result{}, QStringLiteral("0x"), {});
  }
  return storedRows();
}

std::vector<HistoryDetailRow> HistoryDetailContent::zorvaneRows(
    const net::MainTxContent& record, const std::optional<data::CoinServiceInfo>& tokenCoin) const {
  const bool native = coinType_ == DisplayCoinType::ZOR;
  const bool reward = native && record.from() == net::MainTxContent::kRewardSender;
  const bool recordRead = std::holds_alternative<net::MainTxContent>(record_);
  const net::MainTxContent::Fields& raw = record.raw();
  std::vector<Row> rows;

  rows.push_back(withButton(frame::tr_("history_detail_block_number"), text(record.blockNumber()),
                            Action::ZorBlock));
  if (reward) {
    rows.push_back(description(frame::tr_("history_detail_transaction_hash"), frame::tr_("rewards"),
                               Tone::Warning));
  } else {
    rows.push_back(withButton(frame::tr_("history_detail_transaction_hash"), text(history_.txId),
                              Action::ZorTransaction));
  }
  rows.push_back(description(frame::tr_("history_detail_transaction_timestamp"),
                             frame::DateTimeText::zorvane(history_.txDt)));
  rows.push_back(statusRow(history_, native ? Tone::NativeSuccess : Tone::Success));
  rows.push_back(description(frame::tr_("history_detail_nonce"), nonceText(record.nonce())));
  if (reward) {
    rows.push_back(
        description(frame::tr_("history_detail_from"), frame::tr_("rewards"), Tone::Warning));
  } else {
    rows.push_back(withButton(frame::tr_("history_detail_from"),
                              QStringLiteral("0x") + text(history_.address), Action::Copy));
  }
  const bool tokenCall = native && zor_.call != nullptr;
  rows.push_back(withButton(
      tokenCall ? frame::tr_("history_detail_ztk_address") : frame::tr_("history_detail_to"),
      QStringLiteral("0x") + text(history_.recipient.value_or("")), Action::Copy));
  rows.push_back(description(frame::tr_("history_detail_amount"),
                             coinAmount(history_.amount, kAmountDigits, coin_)));
  rows.push_back(description(frame::tr_("history_detail_gas"), scaledText(record.gas(), 0)));
  rows.push_back(description(frame::tr_("history_detail_gas_price"),
                             scaledText(raw.gasPrice.value_or("0"), 9) + QStringLiteral(" GHUG")));
  rows.push_back(
      description(frame::tr_("history_detail_used_gas"), scaledText(raw.gasUsed.value_or("0"), 0)));
  rows.push_back(description(frame::tr_("history_detail_fee"),
                             coinAmount(history_.fee, kFeeDigits, native ? coin_ : networkCoin_)));
  rows.push_back(
      description(frame::tr_("history_detail_input_parameters"), text(raw.input.value_or("0x"))));
  rows.push_back(description(frame::tr_("history_detail_input_extra"), text(record.extraData())));

  RichText decoded;
  if (!recordRead) {
    decoded = DecodedLines::undecodableLines(rawOf(history_));
  } else {
    wallet::DecodedTransaction fields = wallet::HistoryTransactionDecoder::zorFields(record, zor_);
    if (zor_.call) {
      const std::optional<data::CoinServiceInfo> callCoin =
          native ? tokenCoin : std::optional<data::CoinServiceInfo>(coin_);
      fields.sections.push_back(wallet::ZtkCallDecoder::fields(callCoin, *zor_.call));
    }
    decoded = DecodedLines::write(fields);
  }
  rows.push_back(
      longDescription(frame::tr_("history_detail_decode_input_parameters"), std::move(decoded)));
  return rows;
}

template <class Record>
std::vector<HistoryDetailRow> HistoryDetailContent::ethereumRows(const Record& record,
                                                                 QString input,
                                                                 RichText decoded) const {
  std::vector<Row> rows;
  rows.push_back(withButton(frame::tr_("history_detail_block_number"), text(record.blockNumber()),
                            Action::EthBlock));
  rows.push_back(withButton(frame::tr_("history_detail_transaction_hash"), text(history_.txId),
                            Action::EthTransaction));
  rows.push_back(description(frame::tr_("history_detail_transaction_timestamp"),
                             frame::DateTimeText::local(history_.txDt)));
  rows.push_back(statusRow(history_, Tone::Success));
  rows.push_back(description(frame::tr_("history_detail_nonce"), nonceText(record.nonce())));
  rows.push_back(withButton(frame::tr_("history_detail_from"),
                            QStringLiteral("0x") + text(history_.address), Action::Copy));
  rows.push_back(withButton(frame::tr_("history_detail_to"),
                            QStringLiteral("0x") + text(history_.recipient.value_or("")),
                            Action::Copy));
  rows.push_back(description(frame::tr_("history_detail_amount"),
                             coinAmount(history_.amount, kAmountDigits, coin_)));
  rows.push_back(description(frame::tr_("history_detail_gas"), scaledText(record.gas(), 0)));
  rows.push_back(description(frame::tr_("history_detail_gas_price"),
                             scaledText(record.gasPrice(), 9) + QStringLiteral(" GWEI")));
  rows.push_back(
      description(frame::tr_("history_detail_used_gas"), scaledText(record.gasUsed(), 0)));
  rows.push_back(description(frame::tr_("history_detail_fee"),
                             coinAmount(history_.fee, kFeeDigits, networkCoin_)));
  rows.push_back(description(frame::tr_("history_detail_input_parameters"), std::move(input)));
  if (decoded.empty()) decoded = DecodedLines::undecodableLines(rawOf(history_));
  rows.push_back(
      longDescription(frame::tr_("history_detail_decode_input_parameters"), std::move(decoded)));
  return rows;
}

std::vector<HistoryDetailRow> HistoryDetailContent::storedRows() const {
  std::vector<Row> rows;
  rows.push_back(
      withButton(frame::tr_("history_detail_transaction_hash"), text(history_.txId), Action::Copy));
  rows.push_back(description(frame::tr_("history_detail_transaction_timestamp"),
                             frame::DateTimeText::local(history_.txDt)));
  rows.push_back(statusRow(history_, Tone::Success));
  rows.push_back(
      withButton(frame::tr_("history_detail_from"), text(history_.address), Action::Copy));
  rows.push_back(withButton(frame::tr_("history_detail_to"), text(history_.recipient.value_or("")),
                            Action::Copy));
  rows.push_back(description(frame::tr_("history_detail_amount"),
                             coinAmount(history_.amount, kAmountDigits, coin_)));
  rows.push_back(description(frame::tr_("history_detail_fee"),
                             coinAmount(history_.fee, kFeeDigits, networkCoin_)));
  // The stored record as it stands: pretty when it is JSON, else its text.
  std::string stored = history_.body;
  try {
    stored =
        zw::json::parse<zw::Json>(stored).dump(2, ' ', false, zw::Json::error_handler_t::replace);
  } catch (const nlohmann::json::parse_error&) {
    // Not JSON (or nested past the reader's limit): shown as its text.
  }
  RichText body;
  for (size_t start = 0; start <= stored.size();) {
    const size_t end = std::min(stored.find('\n', start), stored.size());
    body.newLine().plain(std::string_view(stored).substr(start, end - start));
    start = end + 1;
  }
  rows.push_back(longDescription(frame::tr_("history_detail_stored_record"), std::move(body)));
  return rows;
}

}  // namespace zw::sheets
