/*
 * Rebuilds transactions from explorer records and writes them as rich text lines. A caller first
 * runs one of the rebuild methods, then passes its result together with the same record to the
 * matching lines method, since some lines are read from the record itself. A failure travels
 * inside the rebuilt value and ends up as the lines of undecodableLines(). A zorvane record with
 * an unreadable number yields no transaction, while the Ethereum kinds always yield one.
 */
#include "sheets/history_transaction_decoder.h"

#include "chain_client/utils/number_text.h"
#include "chain_client/ztk/ztk_error.h"
#include "common/hex_prefix.h"
#include "common/log.h"
#include "frame/defines/translations.h"
#include "wallet/transaction/value_converter.h"

namespace zw::sheets {
namespace {

using chain::BigInt;
using chain::Bytes;

// Applies to the value of a zorvane record, which is read as decimal text; the Ethereum records'
// values are read as integers.
constexpr unsigned kChainDecimals = 18;
constexpr std::string_view kInformation = "*[_Transaction Information_]*";

std::string hexOf(const BigInt& value) { return chain::BigIntExtension::toHexString(value); }

// Absent bytes give empty text, so an input line whose label ends in "0x" shows just "0x".
std::string hexOf(const std::optional<Bytes>& bytes) {
  return bytes ? chain::hex::encode(*bytes) : std::string();
}

// An integer field of a record ("0" when absent), decimal or "0x" hexadecimal.
std::optional<BigInt> integerField(const std::optional<std::string>& text) {
  // Only an absent field counts as zero. Text that is present but does not parse stays nullopt,
  // which rebuildZor() treats as a failure.
  return chain::tryParseInteger(text.value_or("0"));
}

// A payload written as hexadecimal text, byte for byte (leading zero bytes
// included); nullopt when it is not hexadecimal.
std::optional<Bytes> payloadBytes(std::string_view input) {
  try {
    return chain::hex::decode(zw::stripHexPrefix(input));
  } catch (const chain::FormatError&) {
    return std::nullopt;
  }
}

// Every type other than 1 and 2 is named NORMAL, so 0 and 7 read alike; zorLines() prints the
// number beside the name.
const char* typeName(uint64_t type) {
  if (type == 1) return "ZTK";
  if (type == 2) return "DEPOSIT";
  return "NORMAL";
}

// Nonce, gas price, gas limit, value: the lines an Ether and a zorvane
// transaction share.
void numberLine(RichText& lines, std::string_view label, const BigInt& value) {
  // The labels passed in already end in "0x", so the digits follow directly. The value goes in as
  // plain text, apart from the label's markup.
  lines.newLine().markup(label).plain(hexOf(value));
}

// The sender is passed separately because rebuildEthereum() does not put it into the transaction.
void writeEthLines(RichText& lines, const std::string& from, const EthHistoryTransaction& rebuilt) {
  const chain::EthTransaction& tx = rebuilt.transaction;
  lines.newLine().markup(kInformation);
  numberLine(lines, "*Nonce* : 0x", tx.nonce);
  lines.newLine().markup("*From* : ").plain(from);
  lines.newLine().markup("*To* : ").plain(tx.to);
  numberLine(lines, "*Value* : 0x", tx.value);
  numberLine(lines, "*GasLimit* : 0x", tx.gasLimit);
  numberLine(lines, "*GasPrice* : 0x", tx.gasPrice);
  lines.newLine().markup("*Input* : 0x").plain(hexOf(tx.data));
}

// The Ether and ERC-20 records share these fields; only how an input that
// is absent counts differs.
template <class Record>
EthHistoryTransaction rebuildEthereum(const Record& record, const std::string& input) {
  EthHistoryTransaction out;
  chain::EthTransaction& tx = out.transaction;
  // A number that does not parse becomes 0 and sets no failure; only the input can set one. A 0 in
  // the lines can therefore also stand for unreadable text.
  tx.nonce = chain::tryParseInteger(record.nonce()).value_or(0);
  tx.gasPrice = chain::tryParseInteger(record.gasPrice()).value_or(0);
  tx.gasLimit = chain::tryParseInteger(record.gas()).value_or(0);
  tx.to = record.to();
  tx.value = chain::tryParseInteger(record.value()).value_or(0);
  // Input that is not hexadecimal leaves the data empty but keeps the other fields, so their lines
  // still show above the failure.
  std::optional<Bytes> data = payloadBytes(input);
  if (!data) {
    out.failure = "input is not hexadecimal: \"" + input + "\"";
    logPrint(LogChannel::Main, *out.failure);
  }
  tx.data = data.value_or(Bytes{});
  return out;
}

}  // namespace

ZorHistoryTransaction HistoryTransactionDecoder::rebuildZor(const net::MainTxContent& record) {
  const net::MainTxContent::Fields& raw = record.raw();
  ZorHistoryTransaction out;
  // An absent input is treated as "0x", a payload without bytes, and not as a failure.
  const std::string input = raw.input.value_or("0x");
  const auto value =
      wallet::ValueConverter::tryDecimalToBigInt(raw.value.value_or("0"), kChainDecimals);
  const auto nonce = integerField(raw.nonce);
  const auto gasPrice = integerField(raw.gasPrice);
  const auto gasLimit = integerField(raw.gas);
  // One unreadable number is enough to give up the whole transaction. Returning here leaves it
  // absent, and zorLines() then shows only the failure and the raw input.
  if (!value || !nonce || !gasPrice || !gasLimit) {
    out.failure = "the record's value, nonce, gas price or gas is not a number";
    logPrint(LogChannel::Main, *out.failure);
    return out;
  }

  // The data starts absent and is set below only when the payload has bytes, so an empty payload
  // and an unreadable one both leave it unset.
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
  if (!data) {
    out.failure = "input is not hexadecimal: \"" + input + "\"";
    logPrint(LogChannel::Main, *out.failure);
  } else if (!data->empty()) {
    // Copied, not moved, because the same bytes are logged and decoded just below.
    tx.data = data;
    logPrint(LogChannel::Main, "_transaction.data : " + chain::hex::encode(*data));
    // A payload that is no token-contract call leaves the call null and records the reason, but
    // the transaction keeps its data. The sheet can then show the transaction lines and the
    // failure together.
    try {
      out.call = chain::ZtkStruct::fromRawData(*data);
    } catch (const chain::ZtkError& e) {
      out.failure = e.what();
      logPrint(LogChannel::Main, *out.failure);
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

RichText HistoryTransactionDecoder::zorLines(const net::MainTxContent& record,
                                             const ZorHistoryTransaction& rebuilt) {
  RichText lines;
  if (rebuilt.transaction) {
    const chain::ZorTransaction& tx = *rebuilt.transaction;
    lines.newLine().markup(kInformation);
    numberLine(lines, "*Nonce* : 0x", tx.nonce);
    lines.newLine().markup("*From* : ").plain(tx.from);
    lines.newLine().markup("*To* : ").plain(tx.to).markup(tx.type == 1 ? " (*ZTK*)" : "");
    numberLine(lines, "*Value* : 0x", tx.value);
    numberLine(lines, "*GasLimit* : 0x", tx.gasLimit);
    numberLine(lines, "*GasPrice* : 0x", tx.gasPrice);
    lines.newLine()
        .markup("*Type* : *")
        .markup(typeName(tx.type))
        .markup("* (")
        .plain(std::to_string(tx.type))
        .markup(")");
    lines.newLine().markup("*Input* : 0x").plain(hexOf(tx.data));
    // A JSON array of the nodes, each one underlined.
    lines.newLine().markup("*WarrantNodes* : [");
    // Each node is escaped as a JSON string, its outer quotes are cut off, and the quotes are put
    // back outside the underline marks. Nodes a and b give ["_a_","_b_"] before the markup is
    // applied. The result of dump() has at least its two quotes, so size() - 2 cannot wrap around.
    // The replace handler keeps invalid UTF-8 from throwing.
    for (size_t i = 0; i < tx.warrantNodes.size(); ++i) {
      const std::string quoted =
          nlohmann::json(tx.warrantNodes[i])
              .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      lines.markup(i == 0 ? "\"_" : "\",\"_")
          .plain(std::string_view(quoted).substr(1, quoted.size() - 2))
          .markup("_");
    }
    // The last node's closing quote is still owed here; an empty list has none open and ends as
    // "[]".
    lines.markup(tx.warrantNodes.empty() ? "]" : "\"]");
    lines.newLine().markup("*Extra* : 0x");
    lines.newLine().markup("*V* : ").plain(record.v());
    lines.newLine().markup("*R* : ").plain(record.r());
    lines.newLine().markup("*S* : ").plain(record.s());
  }
  if (rebuilt.failure) {
    // The separating line is added only after transaction lines. Without a transaction the failure
    // stands first.
    if (!lines.empty()) lines.newLine();
    lines.appendLines(undecodableLines(record.raw().input.value_or("0x")));
  }
  return lines;
}

RichText HistoryTransactionDecoder::ethLines(const net::etherscan::Result& record,
                                             const EthHistoryTransaction& rebuilt) {
  RichText lines;
  writeEthLines(lines, record.from(), rebuilt);
  // The Ether lines are always written, so the separator needs no check for emptiness as in
  // zorLines().
  if (rebuilt.failure) lines.newLine().appendLines(undecodableLines(record.input()));
  return lines;
}

RichText HistoryTransactionDecoder::ercLines(const net::ercscan::Result& record,
                                             const EthHistoryTransaction& rebuilt) {
  RichText lines;
  writeEthLines(lines, record.from(), rebuilt);
  lines.newLine();
  lines.newLine().markup("*[_ERC Information_]*");
  lines.newLine().markup("*Name* : ").plain(record.tokenName());
  lines.newLine().markup("*Symbol* : ").plain(record.tokenSymbol());
  lines.newLine().markup("*Decimal* : ").plain(record.tokenDecimal());
  if (rebuilt.failure) lines.newLine().appendLines(undecodableLines(record.input()));
  return lines;
}

RichText HistoryTransactionDecoder::undecodableLines(const std::string& raw) {
  RichText lines;
  lines.newLine()
      .markup("*{color:red}")
      .plain(frame::tr_("history_detail_cannot_decode"))
      .markup("*");
  lines.newLine().markup("*Raw* : ").plain(raw);
  return lines;
}

}  // namespace zw::sheets
