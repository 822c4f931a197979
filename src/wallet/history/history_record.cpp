/*
 * Reads a history row's stored body into the explorer record of its coin kind and turns it into
 * display sections on request. The constructor parses and rebuilds once; decode and tokenContract
 * then only read what it stored. The alternative held in record_ steers decode, with the empty one
 * standing both for a coin kind that is not parsed and for a body that failed.
 */
#include "wallet/history/history_record.h"

#include "common/hex_prefix.h"
#include "common/json_reader.h"
#include "common/log.h"
#include "wallet/history/ztk_call_decoder.h"

namespace zw::wallet {
namespace {

constexpr const char* kZor = "000000000001";
constexpr const char* kEther = "010000000002";

// The raw bytes of a row whose record did not read: its call data when it
// has one, else the stored body itself.
std::string rawOf(const db::HistoryData& history) {
  return history.data && !history.data->empty() ? "0x" + *history.data : history.body;
}

}  // namespace

// Only the full native identifier is the chain's own coin; another one with the same first two
// digits is a token, so "000000000002" gives ZTK. Nothing strips a "0x" here, so an identifier
// written with it is UNKNOWN.
DisplayCoinType HistoryRecord::checkCoinType(std::string_view id) {
  if (id.starts_with("00")) return id == kZor ? DisplayCoinType::ZOR : DisplayCoinType::ZTK;
  if (id.starts_with("01")) return id == kEther ? DisplayCoinType::ETH : DisplayCoinType::ERC;
  if (id.starts_with("02")) return DisplayCoinType::BTC;
  return DisplayCoinType::UNKNOWN;
}

HistoryRecord::HistoryRecord(std::string_view currencyId, db::HistoryData history)
    : history_(std::move(history)), coinType_(checkCoinType(currencyId)) {
  // The body of these kinds is not parsed, so no failure is recorded for them either.
  if (coinType_ == DisplayCoinType::BTC || coinType_ == DisplayCoinType::UNKNOWN) return;
  try {
    const zw::Json json = zw::json::parse<zw::Json>(history_.body);
    switch (coinType_) {
      case DisplayCoinType::ZOR:
      case DisplayCoinType::ZTK: {
        auto record = net::MainTxContent::fromJson(json);
        // The rebuild has to read the record before the next line moves it away; a throw here
        // leaves record_ empty.
        zor_ = HistoryTransactionDecoder::rebuildZor(record);
        record_ = std::move(record);
        break;
      }
      case DisplayCoinType::ETH: {
        auto record = net::etherscan::Result::fromJson(json);
        eth_ = HistoryTransactionDecoder::rebuildEth(record);
        record_ = std::move(record);
        break;
      }
      case DisplayCoinType::ERC: {
        auto record = net::ercscan::Result::fromJson(json);
        eth_ = HistoryTransactionDecoder::rebuildErc(record);
        record_ = std::move(record);
        break;
      }
      default:
        break;
    }
  } catch (const std::exception& e) {
    // The body is not the record it should be: the row's own fields serve,
    // and the rest is said not to decode.
    bodyFailure_.emplace(HistoryDecodeError::Where::Body,
                         std::string("history body does not read: ") + e.what());
    logCaughtFailure(LogChannel::Main, "", *bodyFailure_);
    // The empty alternative is what sends decode to its fallback with the failure and the raw
    // text.
    record_ = std::monostate{};
  }
}

std::optional<std::string> HistoryRecord::tokenContract() const {
  const auto* record = std::get_if<net::MainTxContent>(&record_);
  if (coinType_ != DisplayCoinType::ZOR || !record || !zor_.transaction ||
      zor_.transaction->type != 1) {
    return std::nullopt;
  }
  // An absent recipient gives an empty string, not nullopt. The copy is made while the temporary
  // from value_or still lives.
  return std::string(zw::stripHexPrefix(record->raw().to.value_or("0x")));
}

DecodedTransaction HistoryRecord::decode(
    const std::optional<data::CoinServiceInfo>& callCoin) const {
  if (const auto* record = std::get_if<net::MainTxContent>(&record_)) {
    DecodedTransaction decoded = HistoryTransactionDecoder::zorFields(*record, zor_);
    if (zor_.call) decoded.sections.push_back(ZtkCallDecoder::fields(callCoin, *zor_.call));
    return decoded;
  }
  if (const auto* record = std::get_if<net::etherscan::Result>(&record_)) {
    return HistoryTransactionDecoder::ethFields(*record, eth_);
  }
  if (const auto* record = std::get_if<net::ercscan::Result>(&record_)) {
    return HistoryTransactionDecoder::ercFields(*record, eth_);
  }
  // Bitcoin and unknown coins end here too, with raw text but no failure.
  DecodedTransaction decoded;
  decoded.failure = bodyFailure_;
  decoded.raw = rawOf(history_);
  return decoded;
}

}  // namespace zw::wallet
