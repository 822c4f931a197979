/*
 * Answers account queries from two sets of lists: entries that tests add, and entries indexed from
 * a followed node's blocks. With a node set, each valid query first reads the blocks not yet seen,
 * then joins the mined list to the added one and cuts the result to the limit. Keys are lower-case
 * addresses, or pairs of address and contract for token transfers, so whatever writes or looks up
 * must lower-case first. One mutex guards the lists, the block position and the token cache.
 */
#include "testnet/eth_explorer.h"

#include <cctype>

#include "chain_client/utils/hex.h"
#include "common/hex_prefix.h"
#include "testnet/contract_deployer.h"

namespace zw::testnet {
namespace {

// The array holds at most `limit` entries. With no entries, or a limit of 0, the reply takes the
// explorer's "nothing found" form: status "0", but still with an array as result.
Reply listReply(const std::vector<nlohmann::json>& entries, std::size_t limit) {
  nlohmann::json result = nlohmann::json::array();
  for (std::size_t i = 0; i < entries.size() && i < limit; ++i) result.push_back(entries[i]);
  if (result.empty()) {
    return Reply::json({{"status", "0"}, {"message", "No transactions found"}, {"result", result}});
  }
  return Reply::json({{"status", "1"}, {"message", "OK"}, {"result", result}});
}

// The Transfer(address,address,uint256) event of ERC-20.
constexpr const char* kTransferTopic =
    "0xddf252ad1be2c89b69c2b068fc378daa952ba7f163c4a11628f55a4df523b3ef";

// A node's "0x" quantity as the explorer writes numbers: decimal text.
std::string decimal(const nlohmann::json& quantity) {
  // Anything but a string, and a bare "0x", counts as zero; "0x1a" becomes "26".
  if (!quantity.is_string() || quantity.get<std::string>().size() <= 2) return "0";
  return chain::HexToDecimals::hexToBigInt(quantity.get<std::string>()).str();
}

// A JSON null becomes an empty string, as with the recipient of a transaction that creates a
// contract.
std::string text(const nlohmann::json& value) {
  return value.is_string() ? value.get<std::string>() : std::string();
}

// The address in the last 20 bytes of a 32-byte topic.
std::string topicAddress(const std::string& topic) {
  // A topic is "0x" and 64 digits; the address is the last 40, after 24 digits of padding. A
  // shorter text is kept whole.
  return "0x" + asciiLower(topic.size() >= 40 ? topic.substr(topic.size() - 40) : topic);
}

// An ABI-encoded string result ("0x" + offset, length, bytes); empty when
// it is none.
std::string abiString(const std::string& result) {
  // In hex digits, 0 to 63 hold the offset, 64 to 127 the length and the bytes follow from 128.
  // The offset is not read: the string is taken to be the only value returned. A three-letter
  // symbol has length 3 and needs 128 + 6 = 134 digits; a shorter result gives an empty string.
  const std::string digits(zw::stripHexPrefix(result));
  if (digits.size() < 128) return "";
  const size_t length = std::stoul(digits.substr(64, 64), nullptr, 16);
  if (digits.size() < 128 + 2 * length) return "";
  const chain::Bytes bytes = chain::hex::decode(digits.substr(128, 2 * length));
  return std::string(bytes.begin(), bytes.end());
}

std::vector<nlohmann::json> concat(const std::vector<nlohmann::json>& first,
                                   const std::vector<nlohmann::json>& second) {
  std::vector<nlohmann::json> all = first;
  all.insert(all.end(), second.begin(), second.end());
  return all;
}

Reply errorReply(const std::string& text) {
  return Reply::json({{"status", "0"}, {"message", "NOTOK"}, {"result", text}});
}

}  // namespace

EthExplorer::EthExplorer(TestNetwork& network, std::string path)
    : network_(network), path_(std::move(path)) {
  network_.route("GET", path_, [this](const RecordedRequest& request) {
    if (request.queryValue("module") != "account")
      return errorReply("Error! Missing Or invalid Module name");
    const std::string action = request.queryValue("action");
    const std::string address = asciiLower(request.queryValue("address"));
    // The limit that holds when the query names no offset.
    std::size_t limit = 10000;
    if (const std::string offset = request.queryValue("offset"); !offset.empty()) {
      limit = std::stoul(offset);
    }
    // Held through the calls to the node as well, so queries that come at once wait for each other
    // and do not index the same block twice.
    std::lock_guard lock(mutex_);
    if (action != "txlist" && action != "tokentx") {
      return errorReply("Error! Missing Or invalid Action name");
    }
    if (!nodeUrl_.empty()) {
      // A node that fails turns into an error reply of the explorer instead of an exception
      // leaving the handler.
      try {
        readNewBlocks();
      } catch (const std::exception& error) {
        return errorReply(std::string("Error! ") + error.what());
      }
    }
    // Uses find, not operator[], so asking about an unknown address does not leave an empty list
    // in the map.
    const auto listed = [](const auto& map, const auto& key) {
      const auto it = map.find(key);
      return it == map.end() ? std::vector<nlohmann::json>{} : it->second;
    };
    if (action == "txlist") {
      return listReply(concat(listed(minedTransactions_, address), listed(transactions_, address)),
                       limit);
    }
    if (action == "tokentx") {
      const std::pair<std::string, std::string> key{
          address, asciiLower(request.queryValue("contractaddress"))};
      return listReply(concat(listed(minedTransfers_, key), listed(transfers_, key)), limit);
    }
    return errorReply("Error! Missing Or invalid Action name");
  });
}

void EthExplorer::addTransaction(const std::string& address, nlohmann::json record) {
  std::lock_guard lock(mutex_);
  transactions_[asciiLower(address)].push_back(std::move(record));
}

void EthExplorer::addTokenTransfer(const std::string& address, const std::string& contract,
                                   nlohmann::json record) {
  std::lock_guard lock(mutex_);
  transfers_[{asciiLower(address), asciiLower(contract)}].push_back(std::move(record));
}

void EthExplorer::followNode(std::string nodeUrl) {
  std::lock_guard lock(mutex_);
  nodeUrl_ = std::move(nodeUrl);
}

// nextBlock_ is the first block not yet read and moves on once a block is indexed: with nextBlock_
// at 3 and the newest block 5, it reads 3, 4 and 5 and ends at 6. The `true` in the block request
// asks for whole transactions instead of their hashes, which indexTransaction needs.
void EthExplorer::readNewBlocks() {
  const ContractDeployer node(nodeUrl_, "");
  const int64_t newest =
      chain::HexToDecimals::hexToBigInt(node.call("eth_blockNumber", nlohmann::json::array())
                                            .get<std::string>())
          .convert_to<int64_t>();
  for (; nextBlock_ <= newest; ++nextBlock_) {
    const nlohmann::json block = node.call(
        "eth_getBlockByNumber", {"0x" + chain::BigIntExtension::toHexString(nextBlock_), true});
    for (const auto& tx : block.value("transactions", nlohmann::json::array())) {
      indexTransaction(block, tx);
    }
  }
}

void EthExplorer::indexTransaction(const nlohmann::json& block, const nlohmann::json& tx) {
  const ContractDeployer node(nodeUrl_, "");
  const nlohmann::json receipt = node.call("eth_getTransactionReceipt", {tx.at("hash")});
  // A receipt without a status field counts as a success.
  const std::string status = decimal(receipt.value("status", nlohmann::json("0x1")));
  const std::string from = asciiLower(text(tx["from"]));
  const std::string to = asciiLower(text(tx["to"]));
  // What every record of the explorer carries about the transaction.
  const nlohmann::json common = {{"blockNumber", decimal(block["number"])},
                                 {"timeStamp", decimal(block["timestamp"])},
                                 {"hash", text(tx["hash"])},
                                 {"nonce", decimal(tx["nonce"])},
                                 {"blockHash", text(block["hash"])},
                                 {"transactionIndex", decimal(tx["transactionIndex"])},
                                 {"gas", decimal(tx["gas"])},
                                 {"gasPrice", decimal(tx["gasPrice"])},
                                 {"gasUsed", decimal(receipt["gasUsed"])},
                                 {"cumulativeGasUsed", decimal(receipt["cumulativeGasUsed"])},
                                 {"input", text(tx["input"])},
                                 {"confirmations", "1"}};
  nlohmann::json record = common;
  record["from"] = from;
  record["to"] = to;
  record["value"] = decimal(tx["value"]);
  record["contractAddress"] = asciiLower(text(receipt["contractAddress"]));
  // The two fields run opposite ways: a reverted transaction has status "0" and isError "1".
  record["isError"] = status == "1" ? "0" : "1";
  record["txreceipt_status"] = status;
  // Blocks and their transactions are read oldest first, so putting each entry at the front keeps
  // the lists newest first.
  const auto front = [](std::vector<nlohmann::json>& list, const nlohmann::json& entry) {
    list.insert(list.begin(), entry);
  };
  front(minedTransactions_[from], record);
  // A contract creation has no recipient and is listed under its sender alone; a transfer to
  // oneself is listed once, not twice.
  if (!to.empty() && to != from) front(minedTransactions_[to], record);

  for (const auto& log : receipt.value("logs", nlohmann::json::array())) {
    const auto& topics = log.value("topics", nlohmann::json::array());
    // An ERC-20 transfer has three topics: the event signature, the sender and the recipient. An
    // ERC-721 transfer has the same signature but a fourth topic for the token id, so the count
    // keeps it out.
    if (topics.size() != 3 || asciiLower(text(topics[0])) != kTransferTopic) continue;
    const std::string contract = asciiLower(text(log["address"]));
    const std::string sender = topicAddress(text(topics[1]));
    const std::string recipient = topicAddress(text(topics[2]));
    nlohmann::json transfer = common;
    transfer["from"] = sender;
    transfer["to"] = recipient;
    // The amount is not indexed, so it stands in the log's data rather than in a topic.
    transfer["value"] = decimal(log["data"]);
    transfer["contractAddress"] = contract;
    transfer.update(tokenFacts(contract));
    front(minedTransfers_[{sender, contract}], transfer);
    if (recipient != sender) front(minedTransfers_[{recipient, contract}], transfer);
  }
}

nlohmann::json EthExplorer::tokenFacts(const std::string& contract) {
  // Each contract is asked once; later transfers of the same token take the stored facts,
  // including any left empty.
  if (auto it = tokens_.find(contract); it != tokens_.end()) return it->second;
  const ContractDeployer node(nodeUrl_, "");
  // A token without the optional name or symbol reverts or answers nothing.
  const auto read = [&](const char* selector) -> std::string {
    try {
      return node.call("eth_call", {{{"to", contract}, {"data", selector}}, "latest"})
          .get<std::string>();
    } catch (const std::exception&) {
      return "0x";
    }
  };
  // A read that failed comes back as "0x", which gives an empty name or symbol and "0" decimals.
  nlohmann::json facts = {{"tokenName", abiString(read("0x06fdde03"))},
                          {"tokenSymbol", abiString(read("0x95d89b41"))},
                          {"tokenDecimal", decimal(read("0x313ce567"))}};
  tokens_[contract] = facts;
  return facts;
}

}  // namespace zw::testnet
