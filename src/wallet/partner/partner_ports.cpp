#include "wallet/partner/partner_ports.h"

#include <thread>

namespace zw::wallet {

int64_t SystemPartnerClock::nowMillis() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void SystemPartnerClock::wait(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

}  // namespace zw::wallet
