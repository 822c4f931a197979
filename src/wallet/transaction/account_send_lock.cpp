#include "wallet/transaction/account_send_lock.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace zw::wallet {
namespace {

std::shared_ptr<std::mutex> slotFor(const std::string& key) {
  static std::mutex registryMutex;
  // One slot per account ever used: a wallet holds a handful of accounts.
  static std::map<std::string, std::shared_ptr<std::mutex>> slots;
  std::lock_guard lock(registryMutex);
  auto& slot = slots[key];
  if (!slot) slot = std::make_shared<std::mutex>();
  return slot;
}

}  // namespace

AccountSendLock::AccountSendLock(const std::string& chain, const std::string& account) {
  std::string key = chain + ":" + account;
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  slot_ = slotFor(key);
  lock_ = std::unique_lock<std::mutex>(*slot_);
}

}  // namespace zw::wallet
