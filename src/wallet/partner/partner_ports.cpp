#include "wallet/partner/partner_ports.h"

#include <thread>

#include "wallet/transaction/gateway_client.h"

namespace zw::wallet {

int64_t SystemPartnerClock::nowMillis() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void SystemPartnerClock::wait(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

std::shared_ptr<chain::Web3Service> RegistryPartnerChain::anyNodeClient() {
  if (!registry_) throw chain::NoClientError();
  return registry_->anyZorWeb3Service();
}

std::shared_ptr<chain::Web3Service> RegistryPartnerChain::clientAt(const std::string& url) {
  // A gateway or partner address: no node of the registry stands behind it.
  return gatewayClient(url, "");
}

}  // namespace zw::wallet
