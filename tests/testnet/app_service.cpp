/*
 * Answers the start-up and coin-list requests of the application service from replies held in
 * memory. The constructor registers one handler per path, and the setters change what those
 * handlers send from the next request on. One mutex guards the replies and coins, since a test may
 * replace them while requests are being served.
 */
#include "testnet/app_service.h"

namespace zw::testnet {

// The paths are built from base_, not from the moved-from parameter, which relies on base_ being
// declared before them. An empty base gives "/init" and "/coinlist". The handlers capture `this`,
// so the object must outlive their use.
AppService::AppService(TestNetwork& network, std::string base)
    : network_(network),
      base_(std::move(base)),
      initPath_(base_ + kInitPath),
      coinListPath_(base_ + kCoinListPath),
      initReply_(defaultInitReply()) {
  network.route("POST", coinListPath_, [this](const RecordedRequest& request) {
    // With exceptions turned off, a malformed body parses to a discarded value, which fails the
    // object check and gets 400 instead of throwing.
    const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_object()) return Reply::json({{"error", "bad request"}}, 400);
    std::lock_guard lock(mutex_);
    return Reply::json({{"service", coins_}});
  });
  network.route("POST", initPath_, [this](const RecordedRequest& request) {
    nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    bool valid = body.is_object();
    // An empty object passes, while one number among the values, as in {"seq": 7}, refuses the
    // whole body. The check also keeps the value() call below from throwing on a country code that
    // is not text.
    if (valid)
      for (const auto& [key, value] : body.items()) valid = valid && value.is_string();
    if (!valid) return Reply::json({{"error", "body must be an object of texts"}}, 400);
    std::lock_guard lock(mutex_);
    const auto country = countryInitReplies_.find(body.value("v_country_code", std::string()));
    return Reply::json(country != countryInitReplies_.end() ? country->second : initReply_);
  });
}

nlohmann::json AppService::defaultInitReply() {
  // The extra pair of braces makes "pupup" an array holding one record; the other entries are
  // plain objects.
  return {
      {"pupup",
       {{{"link_Path", "https://wallet.example/notice/7"},
         {"contents", "<p>Maintenance on Sunday</p>"},
         {"image_url", "https://wallet.example/notice/7.png"},
         {"create_dt", "2021-05-03 10:00:00"},
         {"title", "Maintenance"},
         {"seq", "7"},
         {"link_Type", "WEB"}}}},
      {"version",
       {{"msg", ""}, {"date", "2021-05-01"}, {"country", "kr"}, {"ver", "1.2.0"}, {"code", "120"},
        {"update", "N"}, {"check_token", "4820"}, {"user_zorid", ""}}},
      {"APIDevice", {{"date", "2021-05-03"}, {"type", "Linux"}}},
      {"notice",
       {{"contents", "c"}, {"linkpath", "https://wallet.example/notice"}, {"linktype", "WEB"},
        {"title", "Notices"}, {"seq", "1"}}},
  };
}

void AppService::setInitReply(nlohmann::json reply) {
  std::lock_guard lock(mutex_);
  initReply_ = std::move(reply);
  // Drops the replies set per country, so call this before setInitReplyFor, not after it.
  countryInitReplies_.clear();
}

void AppService::setInitReplyFor(const std::string& countryCode, nlohmann::json reply) {
  std::lock_guard lock(mutex_);
  countryInitReplies_[countryCode] = std::move(reply);
}

void AppService::setCoins(nlohmann::json coins) {
  std::lock_guard lock(mutex_);
  coins_ = std::move(coins);
}

nlohmann::json AppService::coin(const std::string& currencyId, const std::string& symbol,
                                const std::string& networkSymbol, const std::string& contract,
                                const std::string& marketCapId) {
  return {{"currencyId", currencyId},   {"contract", contract},     {"dapp_symbol", symbol},
          {"dapp_type", networkSymbol}, {"name", symbol + " coin"}, {"marketcap", marketCapId},
          {"symbolImg", "https://img.invalid/" + symbol + ".png"}};
}

}  // namespace zw::testnet
