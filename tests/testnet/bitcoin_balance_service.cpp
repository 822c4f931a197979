/*
 * Serves balance lookups by address from two maps that a test fills, one of balances and one of
 * complete replies. A mutex guards both, as requests may arrive while a test changes them.
 */
#include "testnet/bitcoin_balance_service.h"

#include <nlohmann/json.hpp>

namespace zw::testnet {

BitcoinBalanceService::BitcoinBalanceService(TestNetwork& network) : network_(network) {
  network_.route("GET", kBalancePath, [this](const RecordedRequest& request) {
    const auto it = request.query.find("active");
    if (it == request.query.end() || it->second.empty()) {
      return Reply::text(400, "text/plain", "Invalid Bitcoin Address");
    }
    const std::string& address = it->second;
    std::lock_guard lock(mutex_);
    // A reply set with replyFor wins over any balance and stays in force for that address, even if
    // setBalance is called later.
    if (const auto own = replies_.find(address); own != replies_.end()) return own->second;
    // An address nobody has set is answered with zeros, not with an error.
    int64_t satoshi = 0;
    int64_t transactions = 0;
    if (const auto balance = balances_.find(address); balance != balances_.end()) {
      satoshi = balance->second.first;
      transactions = balance->second.second;
    }
    return Reply::json({{address,
                         {{"final_balance", satoshi},
                          {"n_tx", transactions},
                          {"total_received", satoshi}}}});
  });
}

void BitcoinBalanceService::setBalance(const std::string& address, int64_t satoshi,
                                       int64_t transactions) {
  std::lock_guard lock(mutex_);
  balances_[address] = {satoshi, transactions};
}

void BitcoinBalanceService::replyFor(const std::string& address, Reply reply) {
  std::lock_guard lock(mutex_);
  replies_[address] = std::move(reply);
}

}  // namespace zw::testnet
