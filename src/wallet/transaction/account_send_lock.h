#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace zw::wallet {

// Holds the send slot of one account on one chain while it lives: a second
// send from the same account waits until the first has its node's answer,
// so both never read the same pending nonce.
class AccountSendLock {
 public:
  // chain: "zor" or "eth"; account ids are compared without regard to case.
  AccountSendLock(const std::string& chain, const std::string& account);
  AccountSendLock(const AccountSendLock&) = delete;
  AccountSendLock& operator=(const AccountSendLock&) = delete;

 private:
  std::shared_ptr<std::mutex> slot_;
  std::unique_lock<std::mutex> lock_;
};

}  // namespace zw::wallet
