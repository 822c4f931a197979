/*
 * Ties the normal-transaction entry to its key names; TextFields does the reading.
 */
#include "network/explorer_records/ether_scan_result.h"

namespace zw::net::etherscan {

// A value is stored at its key's position here, so reordering changes what an index finds.
const Result::Fields::Keys Result::kKeys{
    "blockNumber", "timeStamp",         "hash",    "nonce",           "blockHash",
    "transactionIndex", "from",         "to",      "value",           "gas",
    "gasPrice",    "isError",           "txreceipt_status", "input",  "contractAddress",
    "cumulativeGasUsed", "gasUsed",     "confirmations"};

Result Result::fromJson(const Json& json) {
  return Result(Fields::read(kKeys, json, "etherscan Result"));
}

}  // namespace zw::net::etherscan
