/*
 * Talks JSON-RPC to an Ethereum node, one HTTP POST for each call. deploy and transact both go
 * through call twice, first to send a transaction and then to fetch its receipt, whose status
 * decides between success and an exception. The static helpers need no node: they prepare
 * addresses and argument words as text.
 */
#include "testnet/contract_deployer.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "chain_client/crypto/hash.h"
#include "chain_client/http/http_client.h"
#include "chain_client/utils/hex.h"

namespace zw::testnet {

ContractDeployer::ContractDeployer(std::string nodeUrl, std::string from)
    : nodeUrl_(std::move(nodeUrl)), from_(std::move(from)) {}

nlohmann::json ContractDeployer::call(const std::string& method, nlohmann::json params) const {
  const nlohmann::json request = {
      {"jsonrpc", "2.0"}, {"id", 1}, {"method", method}, {"params", std::move(params)}};
  const auto response = chain::HttpClient::create()->post(nodeUrl_, request.dump(),
                                                          {{"Content-Type", "application/json"}});
  const auto reply = nlohmann::json::parse(response.body);
  // The node reports a failed call inside the reply body; the method name in front tells which
  // step it was.
  if (reply.contains("error")) throw std::runtime_error(method + ": " + reply["error"].dump());
  return reply["result"];
}

std::string ContractDeployer::deploy(std::string_view name, const std::string& constructorArgs) const {
  const std::string path = std::string(ZW_SOURCE_DIR) + "/tests/testnet/contracts/" +
                           std::string(name) + ".bin";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("no contract bytecode at " + path);
  std::stringstream text;
  text << in.rdbuf();
  std::string code = text.str();
  // The arguments are appended straight to the code, so a line end left here would land in the
  // middle of the hex data.
  while (!code.empty() && (code.back() == '\n' || code.back() == '\r' || code.back() == ' ')) {
    code.pop_back();
  }
  const auto hash = call("eth_sendTransaction", {{{"from", from_},
                                                  {"data", "0x" + code + constructorArgs},
                                                  {"gas", "0x2dc6c0"}}});
  // Asked for once, without polling: the node must have mined the transaction by now, as value()
  // throws on a null receipt.
  const auto receipt = call("eth_getTransactionReceipt", {hash});
  if (receipt.value("status", "0x0") != "0x1") throw std::runtime_error("deployment failed");
  return receipt.at("contractAddress").get<std::string>();
}

void ContractDeployer::transact(const std::string& to, const std::string& dataHex,
                                const std::string& valueHex) const {
  const auto hash = call("eth_sendTransaction", {{{"from", from_},
                                                  {"to", to},
                                                  {"data", dataHex},
                                                  {"value", valueHex},
                                                  {"gas", "0x2dc6c0"}}});
  const auto receipt = call("eth_getTransactionReceipt", {hash});
  if (receipt.value("status", "0x0") != "0x1") throw std::runtime_error("transaction failed");
}

std::string ContractDeployer::checksumAddress(std::string_view address) {
  std::string digits(zw::stripHexPrefix(address));
  // EIP-55 hashes the lower-case digits as ASCII text, not the bytes they stand for.
  for (char& c : digits) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const chain::Bytes hash = chain::Brevik_Hash::keccak_256(chain::Bytes(digits.begin(), digits.end()));
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // Digit i goes with nibble i of the hash, high half first. With a first hash byte of 0x3c,
    // digit 0 meets 3 and stays, while digit 1 meets 12 and is raised if it is a letter.
    const uint8_t nibble = i % 2 == 0 ? hash[i / 2] >> 4 : hash[i / 2] & 0x0f;
    if (nibble >= 8) digits[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(digits[i])));
  }
  return "0x" + digits;
}

std::string ContractDeployer::word(std::string_view hexDigits) {
  const std::string digits(zw::stripHexPrefix(hexDigits));
  // Without this check the unsigned 64 - size would wrap round to a huge count. A 40-digit address
  // gets 24 zeros in front.
  if (digits.size() > 64) throw std::invalid_argument("more than one word");
  return std::string(64 - digits.size(), '0') + digits;
}

}  // namespace zw::testnet
