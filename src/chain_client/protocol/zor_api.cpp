/*
 * Builds the parameters of each zor_ call, sends them through the ServiceAPI base and parses the
 * reply into a typed response. Account reads pair the address with a block tag, while contract
 * calls and signed transactions carry their bytes as 0x-prefixed hex.
 */
#include "chain_client/protocol/zor_api.h"

namespace zw::chain {
namespace {

// No zero padding is applied: 10 becomes "0xa", and an absent value becomes "0x0".
std::string quantityOrZero(const std::optional<BigInt>& value) {
  return "0x" + BigIntExtension::toHexString(value.value_or(0));
}

}  // namespace

GetBalanceResponse ZorAPI::getBalance(const std::string& address) const {
  return GetBalanceResponse::fromJsonString(post("zor_getBalance", {address, "latest"}));
}

GetTransactionCountResponse ZorAPI::getTransactionCount(const std::string& address) const {
  return GetTransactionCountResponse::fromJsonString(
      post("zor_getTransactionCount", {address, "pending"}));
}

GetDepositResponse ZorAPI::getDeposit(const std::string& address) const {
  return GetDepositResponse::fromJsonString(post("zor_getDeposit", {address, "latest"}));
}

void ZorAPI::startGetDeposit(const std::string& address, RpcDone<GetDepositResponse> done) const {
  // readInto adapts the typed callback to the body callback that start expects.
  start("zor_getDeposit", {address, "latest"}, readInto(std::move(done)));
}

CallResponse ZorAPI::call(const std::string& from, const std::string& to, const Bytes& data,
                          const ZorCallOptions& options) const {
  // ordered_json keeps insertion order, so the members are written out in the order they are
  // assigned here.
  nlohmann::ordered_json callObject;
  callObject["from"] = from;
  callObject["to"] = to;
  callObject["gas"] = quantityOrZero(options.gas);
  callObject["gasPrice"] = quantityOrZero(options.gasPrice);
  callObject["value"] = quantityOrZero(options.value);
  // Empty data is still sent, as a bare "0x".
  callObject["data"] = "0x" + hex::encode(data);
  callObject["type"] = "0x" + BigIntExtension::toHexString(BigInt(options.type));
  nlohmann::ordered_json params = nlohmann::ordered_json::array();
  params.push_back(std::move(callObject));
  params.push_back(options.defaultBlockParameter);
  return CallResponse::fromJsonString(post("zor_call", std::move(params)));
}

SendTransactionResponse ZorAPI::sendRawTransaction(const Bytes& signedTransaction) const {
  nlohmann::ordered_json params = nlohmann::ordered_json::array();
  params.push_back("0x" + hex::encode(signedTransaction));
  return SendTransactionResponse::fromJsonString(post("zor_sendRawTransaction", std::move(params)));
}

}  // namespace zw::chain
