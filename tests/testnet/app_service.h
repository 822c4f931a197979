#pragma once

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "testnet/test_network.h"

namespace zw::testnet {

// The application service under <base>, the path of the service's address in
// the server list:
// - the start-up request, POST <base>/init. A body that is not a JSON object
//   of texts gets 400, as the service refuses it; otherwise the reply set
//   last for the request's country, or for every request (by default one
//   pop-up, the version, device and notice records).
// - the coin list, POST <base>/coinlist: {"service": [coin, ...]} with the
//   coins set last, in their order; a body that is not a JSON object gets 400.
// Failures on demand go through the network's injectFault on initPath() or
// coinListPath().
class AppService : public RouteModule {
 public:
  static constexpr const char* kInitPath = "/init";
  static constexpr const char* kCoinListPath = "/coinlist";

  explicit AppService(TestNetwork& network, std::string base = "");

  const std::string& initPath() const { return initPath_; }
  const std::string& coinListPath() const { return coinListPath_; }
  // The service's address as the server list names it.
  std::string baseUrl() const { return network_.url(base_); }

  static nlohmann::json defaultInitReply();
  // The one reply to every start-up request, replacing any set for a country.
  void setInitReply(nlohmann::json reply);
  // The reply to a start-up request whose "v_country_code" is countryCode,
  // as the service answers in the person's language; any other request
  // still gets the reply set by setInitReply.
  void setInitReplyFor(const std::string& countryCode, nlohmann::json reply);

  void setCoins(nlohmann::json coins);
  // A coin record as the service writes it; a token gives its contract
  // without "0x", a network coin the empty text.
  static nlohmann::json coin(const std::string& currencyId, const std::string& symbol,
                             const std::string& networkSymbol, const std::string& contract = "",
                             const std::string& marketCapId = "");

 private:
  TestNetwork& network_;
  std::string base_;
  std::string initPath_;
  std::string coinListPath_;
  mutable std::mutex mutex_;
  nlohmann::json initReply_;
  std::map<std::string, nlohmann::json> countryInitReplies_;
  nlohmann::json coins_ = nlohmann::json::array();
};

}  // namespace zw::testnet
