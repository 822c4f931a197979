/*
 * Builds the parameter list for each JSON-RPC method, sends it through the inherited post() or
 * start(), and wraps the reply text in the matching response class. Blocking methods parse the
 * reply before returning, while the start methods hand their callback to readInto(). Byte
 * arguments travel as hexadecimal text with an "0x" prefix.
 */
#include "chain_client/eth/protocol/eth_api.h"

namespace zw::chain::eth {
namespace {

// Shared by call() and startCall(), so both forms send the same request for the same block.
nlohmann::ordered_json callParams(const std::string& from, const std::string& to,
                                  const std::optional<Bytes>& data,
                                  const std::string& defaultBlockParameter) {
  nlohmann::ordered_json callObject;
  callObject["from"] = from;
  callObject["to"] = to;
  // The parentheses matter: the prefix is added in both cases, so absent data and empty data both
  // give "0x".
  callObject["data"] = "0x" + (data ? hex::encode(*data) : std::string());
  nlohmann::ordered_json params = nlohmann::ordered_json::array();
  params.push_back(std::move(callObject));
  params.push_back(defaultBlockParameter);
  return params;
}

}  // namespace

// A brace list of two strings becomes a JSON array; nlohmann makes an object only when every
// element is itself a pair that starts with a string.
GetBalanceResponse EthAPI::getBalance(const std::string& address) const {
  return GetBalanceResponse::fromJsonString(post("eth_getBalance", {address, "latest"}));
}

void EthAPI::startGetBalance(const std::string& address, RpcDone<GetBalanceResponse> done) const {
  start("eth_getBalance", {address, "latest"}, readInto(std::move(done)));
}

// Asks for "pending" where the balance uses "latest", so that transactions the node holds but has
// not yet seen mined are counted too. The count serves as the next nonce, and "latest" could give
// one already in use.
GetTransactionCountResponse EthAPI::getTransactionCount(const std::string& address) const {
  return GetTransactionCountResponse::fromJsonString(
      post("eth_getTransactionCount", {address, "pending"}));
}

GetGasPriceResponse EthAPI::gasPrice() const {
  // An explicit empty array, because a default-made JSON value would be sent as null.
  return GetGasPriceResponse::fromJsonString(post("eth_gasPrice", nlohmann::ordered_json::array()));
}

// The object has no value member, so the estimate is for a call that sends no ether.
EstimateResponse EthAPI::estimateGas(const std::string& to, const Bytes& data,
                                     const std::string& from) const {
  nlohmann::ordered_json estimate;
  estimate["to"] = to;
  estimate["from"] = from;
  estimate["data"] = "0x" + hex::encode(data);
  nlohmann::ordered_json params = nlohmann::ordered_json::array();
  params.push_back(std::move(estimate));
  params.push_back("latest");
  return EstimateResponse::fromJsonString(post("eth_estimateGas", std::move(params)));
}

CallResponse EthAPI::call(const std::string& from, const std::string& to,
                          const std::optional<Bytes>& data,
                          const std::string& defaultBlockParameter) const {
  return CallResponse::fromJsonString(
      post("eth_call", callParams(from, to, data, defaultBlockParameter)));
}

// Takes no block parameter, unlike call(); "latest" is fixed here.
void EthAPI::startCall(const std::string& from, const std::string& to,
                       const std::optional<Bytes>& data, RpcDone<CallResponse> done) const {
  start("eth_call", callParams(from, to, data, "latest"), readInto(std::move(done)));
}

// Expects the complete signed encoding; the bytes are only turned into hexadecimal here, not
// signed or checked.
SendTransactionResponse EthAPI::sendRawTransaction(const Bytes& signedTransaction) const {
  nlohmann::ordered_json params = nlohmann::ordered_json::array();
  params.push_back("0x" + hex::encode(signedTransaction));
  return SendTransactionResponse::fromJsonString(post("eth_sendRawTransaction", std::move(params)));
}

}  // namespace zw::chain::eth
