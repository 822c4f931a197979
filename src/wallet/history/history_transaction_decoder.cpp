/*
 * Turns the explorer record behind a history row into a transaction, then lays that transaction
 * out as titled sections of typed fields. Each kind takes two steps: a rebuild method parses the
 * record's text, and the matching fields method needs both the result and the same record, because
 * the raw input and some shown values are read from the record again. Problems travel as a failure
 * inside the result and are copied into the output. The kinds differ on a bad number: a zorvane
 * record then yields no transaction, while an Ethereum one gets zero in its place.
 */
#include "wallet/history/history_transaction_decoder.h"

#include "chain_client/utils/number_text.h"
#include "chain_client/ztk/ztk_error.h"
#include "common/hex_prefix.h"
#include "common/log.h"
#include "wallet/transaction/value_converter.h"

namespace zw::wallet {
namespace {

using chain::BigInt;
using chain::Bytes;
using Field = DecodedField;
using Where = HistoryDecodeError::Where;

// Used for the zorvane value alone, which is read as a decimal count of whole coins. The Ethereum
// values are parsed as integers with no scaling.
constexpr unsigned kChainDecimals = 18;

// An integer field of a record ("0" when absent), decimal or "0x" hexadecimal.
std::optional<BigInt> integerField(const std::optional<std::string>& text) {
  // Absent and unreadable differ here: a missing field counts as 0, but text that is present and
  // does not parse gives nullopt, which makes rebuildZor give up the transaction.
  return chain::tryParseInteger(text.value_or("0"));
}

// A payload written as hexadecimal text, byte for byte (leading zero bytes
// included); nullopt when it is not hexadecimal.
std::optional<Bytes> payloadBytes(std::string_view input) {
  // The decoder reports bad text by throwing. Turning that into nullopt lets the rebuild methods
  // keep the rest of the record; only a FormatError is absorbed, so other exceptions still reach
  // the caller.
  try {
    return chain::hex::decode(zw::stripHexPrefix(input));
  } catch (const chain::FormatError&) {
    return std::nullopt;
  }
}

// Logs as well as builds the error, so a caller only has to store what it gets back.
HistoryDecodeError notHexadecimal(const std::string& input) {
  HistoryDecodeError error(Where::Input, "input is not hexadecimal: \"" + input + "\"");
  logCaughtFailure(LogChannel::Main, "", error);
  return error;
}

// Every type other than 1 and 2 reads as NORMAL, 0 and unknown numbers included. zorFields puts
// the number beside the name, so an unknown type can still be told apart.
const char* typeName(uint64_t type) {
  if (type == 1) return "ZTK";
  if (type == 2) return "DEPOSIT";
  return "NORMAL";
}

// The sender is a separate argument because rebuildEthereum does not put one in the transaction;
// callers take it from the record.
DecodedSection ethSection(const std::string& from, const EthHistoryTransaction& rebuilt) {
  const chain::EthTransaction& tx = rebuilt.transaction;
  return {DecodedSection::Title::Transaction,
          {{Field::Name::Nonce, Field::Quantity{tx.nonce}},
           {Field::Name::From, Field::Address{from}},
           {Field::Name::To, Field::Address{tx.to}},
           {Field::Name::Value, Field::Quantity{tx.value}},
           {Field::Name::GasLimit, Field::Quantity{tx.gasLimit}},
           {Field::Name::GasPrice, Field::Quantity{tx.gasPrice}},
           {Field::Name::Input, Field::Data{tx.data.value_or(Bytes{})}}}};
}

// The Ether and ERC-20 records share these fields; only how an input that
// is absent counts differs.
template <class Record>
EthHistoryTransaction rebuildEthereum(const Record& record, const std::string& input) {
  EthHistoryTransaction out;
  chain::EthTransaction& tx = out.transaction;
  // A number that does not parse becomes 0 here and in the fields below, without setting failure.
  // A shown 0 can therefore mean either a real zero or unreadable text.
  tx.nonce = chain::tryParseInteger(record.nonce()).value_or(0);
  tx.gasPrice = chain::tryParseInteger(record.gasPrice()).value_or(0);
  tx.gasLimit = chain::tryParseInteger(record.gas()).value_or(0);
  tx.to = record.to();
  tx.value = chain::tryParseInteger(record.value()).value_or(0);
  std::optional<Bytes> data = payloadBytes(input);
  // Bad input does not end the rebuild: the failure is recorded, the numbers and recipient stay,
  // and the data falls back to empty bytes below.
  if (!data) out.failure = notHexadecimal(input);
  tx.data = data.value_or(Bytes{});
  return out;
}

}  // namespace

ZorHistoryTransaction HistoryTransactionDecoder::rebuildZor(const net::MainTxContent& record) {
  const net::MainTxContent::Fields& raw = record.raw();
  ZorHistoryTransaction out;
  const std::string input = raw.input.value_or("0x");
  // With 18 decimals a value of "1.5" becomes 1500000000000000000. The other three numbers are
  // plain integers and go through integerField.
  const auto value = ValueConverter::tryDecimalToBigInt(raw.value.value_or("0"), kChainDecimals);
  const auto nonce = integerField(raw.nonce);
  const auto gasPrice = integerField(raw.gasPrice);
  const auto gasLimit = integerField(raw.gas);
  // One unreadable number is enough to stop. The payload has not been looked at yet, so call stays
  // empty too and the failure names only the numbers.
  if (!value || !nonce || !gasPrice || !gasLimit) {
    out.failure.emplace(Where::Numbers,
                        "the record's value, nonce, gas price or gas is not a number");
    logCaughtFailure(LogChannel::Main, "", *out.failure);
    return out;
  }

  // The designated initializers have to keep the order in which ZorTransaction declares its
  // members. Dereferencing the four optionals is valid only after the check above.
  chain::ZorTransaction tx{.from = record.from(),
                           .nonce = *nonce,
                           .gasPrice = *gasPrice,
                           .gasLimit = *gasLimit,
                           .to = raw.to.value_or("0x"),
                           .value = *value,
                           .data = std::nullopt,
                           .type = static_cast<uint64_t>(record.typeValue()),
                           .warrantNodes = record.workNodes()};
  std::optional<Bytes> data = payloadBytes(input);
  // Three cases follow: text that is not hexadecimal sets a failure and leaves data unset; an
  // empty payload, such as a bare "0x", leaves data unset with no failure; anything else is stored
  // and tried as a token call.
  if (!data) {
    out.failure = notHexadecimal(input);
  } else if (!data->empty()) {
    // Stored before the call is decoded, so a payload that is no token call still appears in the
    // Input field.
    tx.data = data;
    logPrint(LogChannel::Main, "_transaction.data : " + chain::hex::encode(*data));
    try {
      out.call = chain::ZtkStruct::fromRawData(*data);
    } catch (const chain::ZtkError& e) {
      // Only the call is lost here; the transaction is still handed over after this block.
      out.failure.emplace(Where::Call, e.what());
      logCaughtFailure(LogChannel::Main, "", *out.failure);
    }
  }
  out.transaction = std::move(tx);
  return out;
}

EthHistoryTransaction HistoryTransactionDecoder::rebuildEth(const net::etherscan::Result& record) {
  logPrint(LogChannel::Main, "widget.transaction : " + record.toJson().dump());
  return rebuildEthereum(record, record.input());
}

EthHistoryTransaction HistoryTransactionDecoder::rebuildErc(const net::ercscan::Result& record) {
  return rebuildEthereum(record, record.input());
}

DecodedTransaction HistoryTransactionDecoder::zorFields(const net::MainTxContent& record,
                                                        const ZorHistoryTransaction& rebuilt) {
  DecodedTransaction out;
  // Without a transaction the section is left out, but the failure and raw input below are still
  // filled in, so the caller has something to show.
  if (rebuilt.transaction) {
    const chain::ZorTransaction& tx = *rebuilt.transaction;
    out.sections.push_back({DecodedSection::Title::Transaction,
                            {{Field::Name::Nonce, Field::Quantity{tx.nonce}},
                             {Field::Name::From, Field::Address{tx.from}},
                             {Field::Name::To, Field::Address{tx.to, tx.type == 1}},
                             {Field::Name::Value, Field::Quantity{tx.value}},
                             {Field::Name::GasLimit, Field::Quantity{tx.gasLimit}},
                             {Field::Name::GasPrice, Field::Quantity{tx.gasPrice}},
                             {Field::Name::Type, Field::Code{typeName(tx.type), BigInt(tx.type)}},
                             {Field::Name::Input, Field::Data{tx.data.value_or(Bytes{})}},
                             {Field::Name::WarrantNodes, Field::TextList{tx.warrantNodes}},
                             // The chain's transactions carry no extra data of their own.
                             {Field::Name::Extra, Field::Data{}},
                             {Field::Name::V, Field::Text{record.v()}},
                             {Field::Name::R, Field::Text{record.r()}},
                             {Field::Name::S, Field::Text{record.s()}}}});
  }
  out.failure = rebuilt.failure;
  out.raw = record.raw().input.value_or("0x");
  return out;
}

DecodedTransaction HistoryTransactionDecoder::ethFields(const net::etherscan::Result& record,
                                                        const EthHistoryTransaction& rebuilt) {
  DecodedTransaction out;
  // The section is added even when a failure is set, since the Ethereum rebuild always yields a
  // transaction.
  out.sections.push_back(ethSection(record.from(), rebuilt));
  out.failure = rebuilt.failure;
  out.raw = record.input();
  return out;
}

DecodedTransaction HistoryTransactionDecoder::ercFields(const net::ercscan::Result& record,
                                                        const EthHistoryTransaction& rebuilt) {
  DecodedTransaction out;
  out.sections.push_back(ethSection(record.from(), rebuilt));
  // The token's decimals are passed on as text and not applied: the Value field in the section
  // above stays the unscaled integer.
  out.sections.push_back({DecodedSection::Title::Erc,
                          {{Field::Name::TokenName, Field::Text{record.tokenName()}},
                           {Field::Name::TokenSymbol, Field::Text{record.tokenSymbol()}},
                           {Field::Name::TokenDecimals, Field::Text{record.tokenDecimal()}}}});
  out.failure = rebuilt.failure;
  out.raw = record.input();
  return out;
}

}  // namespace zw::wallet
