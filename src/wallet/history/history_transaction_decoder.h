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
#include "wallet/history/decoded_field.h"

namespace zw::wallet {

// A zorvane transaction rebuilt from the explorer record a history row
// keeps, with the token-contract call its data carries.
struct ZorHistoryTransaction {
  // Absent when a number of the record (value, nonce, gas price, gas) does
  // not read.
  std::optional<chain::ZorTransaction> transaction;
  // The call, when the data holds a token-contract payload that decodes.
  std::shared_ptr<const chain::ZtkStruct> call;
  // Why the record or its payload did not decode; nothing when all did.
  std::optional<HistoryDecodeError> failure;
};

// An Ether or ERC-20 transaction rebuilt from the Ethereum explorer's record.
struct EthHistoryTransaction {
  chain::EthTransaction transaction;
  // Why the input did not decode (it was not hexadecimal); the data is then
  // empty.
  std::optional<HistoryDecodeError> failure;
};

// Turns the explorer record of a history row back into the chain client's
// transaction record, and that into typed fields. Nothing here throws for a
// record that does not read: the failure is kept and logged, and what did
// read is still returned.
class HistoryTransactionDecoder {
 public:
  static ZorHistoryTransaction rebuildZor(const net::MainTxContent& record);
  static EthHistoryTransaction rebuildEth(const net::etherscan::Result& record);
  static EthHistoryTransaction rebuildErc(const net::ercscan::Result& record);

  // A zorvane transaction: nonce, from, to, value, gas limit, gas price,
  // type, input, warrant nodes, extra and the signature; no section when
  // the record's numbers did not read. The raw text is the record's input.
  static DecodedTransaction zorFields(const net::MainTxContent& record,
                                      const ZorHistoryTransaction& rebuilt);
  // An Ether transaction: nonce, from, to, value, gas limit, gas price and
  // input.
  static DecodedTransaction ethFields(const net::etherscan::Result& record,
                                      const EthHistoryTransaction& rebuilt);
  // The Ether section of a token transfer, then the token's name, symbol and
  // decimals as the explorer gives them.
  static DecodedTransaction ercFields(const net::ercscan::Result& record,
                                      const EthHistoryTransaction& rebuilt);
};

}  // namespace zw::wallet
