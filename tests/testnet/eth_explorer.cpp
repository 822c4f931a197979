#include "testnet/eth_explorer.h"

#include <cctype>

namespace zw::testnet {
namespace {

Reply listReply(const std::vector<nlohmann::json>& entries, std::size_t limit) {
  nlohmann::json result = nlohmann::json::array();
  for (std::size_t i = 0; i < entries.size() && i < limit; ++i) result.push_back(entries[i]);
  if (result.empty()) {
    return Reply::json({{"status", "0"}, {"message", "No transactions found"}, {"result", result}});
  }
  return Reply::json({{"status", "1"}, {"message", "OK"}, {"result", result}});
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
    std::size_t limit = 10000;
    if (const std::string offset = request.queryValue("offset"); !offset.empty()) {
      limit = std::stoul(offset);
    }
    std::lock_guard lock(mutex_);
    if (action == "txlist") {
      const auto it = transactions_.find(address);
      return listReply(it == transactions_.end() ? std::vector<nlohmann::json>{} : it->second,
                       limit);
    }
    if (action == "tokentx") {
      const auto it = transfers_.find({address, asciiLower(request.queryValue("contractaddress"))});
      return listReply(it == transfers_.end() ? std::vector<nlohmann::json>{} : it->second, limit);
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

}  // namespace zw::testnet
