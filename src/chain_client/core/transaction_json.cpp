/*
 * Formats addresses, numbers and call data as the "0x" text that transaction JSON carries.
 */
#include "chain_client/core/transaction_json.h"

namespace zw::chain::transaction_json {

std::string address(std::string_view text) { return "0x" + std::string(stripHexPrefix(text)); }

std::string quantity(const BigInt& value) { return "0x" + BigIntExtension::toHexString(value); }

std::string callData(const std::optional<Bytes>& data) {
  // Present but empty data gives "0x", which differs from the "0x0" of absent data.
  return data ? "0x" + hex::encode(*data) : "0x0";
}

}  // namespace zw::chain::transaction_json
