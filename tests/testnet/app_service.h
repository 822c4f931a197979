#pragma once

#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "testnet/test_network.h"

namespace zw::testnet {

// The application service's start-up request, POST <base>/init, where <base>
// is the path of the service's address in the server list. A body that is
// not a JSON object of texts gets 400, as the service refuses it; otherwise
// the reply set last (by default one pop-up, the version, device and notice
// records). Failures on demand go through the network's
// injectFault(initPath()).
class AppService : public RouteModule {
 public:
  static constexpr const char* kInitPath = "/init";

  explicit AppService(TestNetwork& network, std::string base = "");

  const std::string& initPath() const { return initPath_; }

  static nlohmann::json defaultInitReply();
  void setInitReply(nlohmann::json reply);

 private:
  std::string initPath_;
  mutable std::mutex mutex_;
  nlohmann::json initReply_;
};

}  // namespace zw::testnet
