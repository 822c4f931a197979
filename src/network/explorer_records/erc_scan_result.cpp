/*
 * Ties the token-transfer entry to its key names and leaves the strict reading to TextFields.
 */
#include "network/explorer_records/erc_scan_result.h"

namespace zw::net::ercscan {

// Must follow the order of enum Key, since values are found by position.
const Result::Fields::Keys Result::kKeys{
    "blockNumber", "timeStamp", "hash",        "nonce",        "blockHash",
    "from",        "contractAddress", "to",    "value",        "tokenName",
    "tokenSymbol", "tokenDecimal", "transactionIndex", "gas",  "gasPrice",
    "gasUsed",     "cumulativeGasUsed", "input", "confirmations"};

Result Result::fromJson(const Json& json) {
  return Result(Fields::read(kKeys, json, "ercscan Result"));
}

}  // namespace zw::net::ercscan
