/*
 * Turns one transaction into two forms: RLP items for signing and encoding, and a JSON object.
 * Both list the same ten fields in the same order, and neither changes the transaction.
 */
#include "chain_client/core/zor_transaction.h"

#include "chain_client/core/transaction_json.h"
#include "chain_client/utils/rlp.h"

namespace zw::chain {

RlpItem::List ZorTransaction::parameters() const {
  RlpItem::List nodes;
  nodes.reserve(warrantNodes.size());
  for (const std::string& node : warrantNodes) nodes.emplace_back(RLPString::toAddress(node));
  // RLP carries no field names, so position alone gives an item its meaning and the order must not
  // change. Absent data still takes its place as an empty byte string.
  return {
      RLPString::toAddress(from),       BigIntExtension::bytes(nonce),
      BigIntExtension::bytes(gasPrice), BigIntExtension::bytes(gasLimit),
      RLPString::toAddress(to),         BigIntExtension::bytes(value),
      data.value_or(Bytes{}),           BigIntExtension::bytes(BigInt(type)),
      RlpItem(std::move(nodes)),        Bytes{},
  };
}

nlohmann::ordered_json ZorTransaction::toJson() const {
  using namespace transaction_json;
  // Starts as an explicit array so that a transaction without warrant nodes writes [] and not
  // null.
  nlohmann::ordered_json nodes = nlohmann::ordered_json::array();
  for (const std::string& node : warrantNodes) nodes.push_back(address(node));
  // ordered_json keeps the order of insertion, so the assignments below fix the key order; plain
  // json would sort by name.
  nlohmann::ordered_json json;
  json["from"] = address(from);
  json["nonce"] = quantity(nonce);
  json["gasPrice"] = quantity(gasPrice);
  json["gasLimit"] = quantity(gasLimit);
  json["to"] = address(to);
  json["value"] = quantity(value);
  json["data"] = callData(data);
  json["type"] = quantity(BigInt(type));
  json["warrantNodes"] = std::move(nodes);
  json["extra"] = "0x0";
  return json;
}

}  // namespace zw::chain
