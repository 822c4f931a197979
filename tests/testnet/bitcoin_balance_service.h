#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "testnet/test_network.h"

namespace zw::testnet {

// The Bitcoin balance service: GET /balance?active=<address> answers
// {"<address>": {"final_balance", "n_tx", "total_received"}} in satoshi;
// an address without a balance set here holds nothing. An address given a
// reply of its own gets that reply instead.
class BitcoinBalanceService : public RouteModule {
 public:
  static constexpr const char* kBalancePath = "/balance";

  explicit BitcoinBalanceService(TestNetwork& network);

  std::string origin() const { return network_.origin(); }

  void setBalance(const std::string& address, int64_t satoshi, int64_t transactions = 1);
  void replyFor(const std::string& address, Reply reply);

 private:
  TestNetwork& network_;
  mutable std::mutex mutex_;
  std::map<std::string, std::pair<int64_t, int64_t>> balances_;
  std::map<std::string, Reply> replies_;
};

}  // namespace zw::testnet
