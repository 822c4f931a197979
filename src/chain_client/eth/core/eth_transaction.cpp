/*
 * Gives the same six fields in two forms: byte strings for RLP encoding and a JSON object for
 * display or transport as text.
 */
#include "chain_client/eth/core/eth_transaction.h"

#include "chain_client/core/transaction_json.h"
#include "chain_client/utils/rlp.h"

namespace zw::chain {

// The order is that of a legacy transaction and enters the signed hash, so it must not change.
// Absent data and empty data both become an empty byte string.
RlpItem::List EthTransaction::parameters() const {
  return {
      BigIntExtension::bytes(nonce),    BigIntExtension::bytes(gasPrice),
      BigIntExtension::bytes(gasLimit), RLPString::toAddress(to),
      BigIntExtension::bytes(value),    data.value_or(Bytes{}),
  };
}

nlohmann::ordered_json EthTransaction::toJson() const {
  using namespace transaction_json;
  nlohmann::ordered_json json;
  json["nonce"] = quantity(nonce);
  json["gasPrice"] = quantity(gasPrice);
  json["gasLimit"] = quantity(gasLimit);
  json["to"] = address(to);
  json["value"] = quantity(value);
  json["data"] = callData(data);
  return json;
}

}  // namespace zw::chain
