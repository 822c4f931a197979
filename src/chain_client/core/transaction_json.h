#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "chain_client/utils/hex.h"

// Value forms shared by the JSON of both transaction records.
namespace zw::chain::transaction_json {

// "0x" and the address without its own leading "0x".
std::string address(std::string_view text);
// "0x" and the lower-case digits without leading zeros ("0x0" for zero).
std::string quantity(const BigInt& value);
// "0x" and the hex of the data; "0x0" when there is none.
std::string callData(const std::optional<Bytes>& data);

}  // namespace zw::chain::transaction_json
