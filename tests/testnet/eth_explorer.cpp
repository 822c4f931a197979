#include "testnet/eth_explorer.h"

#include <cctype>

namespace zw::testnet {
namespace {

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string queryValue(const RecordedRequest& request, const std::string& key) {
  const auto it = request.query.find(key);
  return it == request.query.end() ? std::string() : it->second;
}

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
    if (queryValue(request, "module") != "account") return errorReply("Error! Missing Or invalid Module name");
    const std::string action = queryValue(request, "action");
    const std::string address = lowerCase(queryValue(request, "address"));
    std::size_t limit = 10000;
    if (const std::string offset = queryValue(request, "offset"); !offset.empty()) {
      limit = std::stoul(offset);
    }
    std::lock_guard lock(mutex_);
    if (action == "txlist") {
      const auto it = transactions_.find(address);
      return listReply(it == transactions_.end() ? std::vector<nlohmann::json>{} : it->second,
                       limit);
    }
    if (action == "tokentx") {
      const auto it = transfers_.find({address, lowerCase(queryValue(request, "contractaddress"))});
      return listReply(it == transfers_.end() ? std::vector<nlohmann::json>{} : it->second, limit);
    }
    return errorReply("Error! Missing Or invalid Action name");
  });
}

void EthExplorer::addTransaction(const std::string& address, nlohmann::json record) {
  std::lock_guard lock(mutex_);
  transactions_[lowerCase(address)].push_back(std::move(record));
}

void EthExplorer::addTokenTransfer(const std::string& address, const std::string& contract,
                                   nlohmann::json record) {
  std::lock_guard lock(mutex_);
  transfers_[{lowerCase(address), lowerCase(contract)}].push_back(std::move(record));
}

}  // namespace zw::testnet
