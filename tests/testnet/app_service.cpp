#include "testnet/app_service.h"

namespace zw::testnet {

AppService::AppService(TestNetwork& network) : network_(network) {
  network_.route("POST", kCoinListPath, [this](const RecordedRequest& request) {
    // The service refuses a body that is not a JSON object.
    nlohmann::json body;
    try {
      body = request.json();
    } catch (const nlohmann::json::exception&) {
      return Reply::json({{"error", "bad request"}}, 400);
    }
    if (!body.is_object()) return Reply::json({{"error", "bad request"}}, 400);
    std::lock_guard lock(mutex_);
    return Reply::json({{"service", coins_}});
  });
}

void AppService::setCoins(nlohmann::json coins) {
  std::lock_guard lock(mutex_);
  coins_ = std::move(coins);
}

nlohmann::json AppService::coin(const std::string& currencyId, const std::string& symbol,
                                const std::string& networkSymbol, const std::string& contract,
                                const std::string& marketCapId) {
  return {{"currencyId", currencyId},  {"contract", contract},       {"dapp_symbol", symbol},
          {"dapp_type", networkSymbol}, {"name", symbol + " coin"},   {"marketcap", marketCapId},
          {"symbolImg", "https://img.invalid/" + symbol + ".png"}};
}

}  // namespace zw::testnet
