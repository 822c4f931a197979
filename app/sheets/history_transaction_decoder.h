#pragma once

#include <memory>
#include <optional>
#include <string>

#include "chain_client/core/zor_transaction.h"
#include "chain_client/eth/core/eth_transaction.h"
#include "chain_client/ztk/ztk_struct.h"
#include "network/explorer_records/erc_scan_result.h"
#include "network/explorer_records/ether_scan_result.h"
#include "network/explorer_records/main_tx_content.h"
#include "sheets/rich_text.h"

namespace zw::sheets {

// A zorvane transaction rebuilt from the explorer record a history row keeps,
// with the token-contract call its data carries.
struct ZorHistoryTransaction {
  // Absent when a number of the record (value, nonce, gas price, gas) does
  // not read.
  std::optional<chain::ZorTransaction> transaction;
  // The call, when the data holds a token-contract payload that decodes.
  std::shared_ptr<const chain::ZtkStruct> call;
  // Why the record or its payload did not decode; nothing when all did.
  std::optional<std::string> failure;
};

// An Ether or ERC-20 transaction rebuilt from the Ethereum explorer's record.
struct EthHistoryTransaction {
  chain::EthTransaction transaction;
  // Why the input did not decode (it was not hexadecimal); the data is then
  // empty.
  std::optional<std::string> failure;
};

// Turns the explorer record of a history row back into the chain client's
// transaction record and writes it as lines for the detail sheet. Nothing
// here throws for a record that does not read: the failure is kept, logged
// and shown as a line of its own.
class HistoryTransactionDecoder {
 public:
  static ZorHistoryTransaction rebuildZor(const net::MainTxContent& record);
  static EthHistoryTransaction rebuildEth(const net::etherscan::Result& record);
  static EthHistoryTransaction rebuildErc(const net::ercscan::Result& record);

  // The lines of a zorvane transaction: "[Transaction Information]", then
  // nonce, from, to, value, gas limit, gas price, type, input, warrant nodes,
  // extra and the signature; a failure adds the "cannot decode" lines.
  static RichText zorLines(const net::MainTxContent& record, const ZorHistoryTransaction& rebuilt);
  // The eight lines of an Ether transaction.
  static RichText ethLines(const net::etherscan::Result& record,
                           const EthHistoryTransaction& rebuilt);
  // The Ether lines of a token transfer, then "[ERC Information]" with the
  // token's name, symbol and decimals.
  static RichText ercLines(const net::ercscan::Result& record,
                           const EthHistoryTransaction& rebuilt);

  // The lines shown in place of what did not decode: the translated
  // "cannot decode" line and the raw text, exactly as stored.
  static RichText undecodableLines(const std::string& raw);
};

}  // namespace zw::sheets
