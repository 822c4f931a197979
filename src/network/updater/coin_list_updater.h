#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/coin_service_info.h"
#include "network/updater/single_flight.h"
#include "network/updater/updater_context.h"

namespace zw::net {

// A reply of the application or market-data service that cannot be used.
// The message names the fault; the kind tells callers which without reading
// it (the application maps each kind to a message of its own).
class ServiceReplyError : public std::runtime_error {
 public:
  enum class Kind {
    CoinListStatus,       // "coin list response error : <status>"
    CoinListNotJson,      // a 200 coin-list reply that is not JSON, or nested too deep
    CoinListMalformed,    // a 200 coin-list reply without a "service" list
    MarketDataNotJson,    // a 200 market reply that is not JSON, or nested too deep
    MarketDataMalformed,  // a 200 market reply that is not a list of market items
  };

  ServiceReplyError(Kind kind, const std::string& message)
      : std::runtime_error(message), kind_(kind) {}

  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// Exchange-rate ids forced onto the coins the wallet itself knows; the two
// ZOR coins also keep a fixed place at the head of the list.
inline constexpr const char* kZorCurrencyId = "000000000001";
inline constexpr const char* kErcZorCurrencyId = "010000000003";
inline constexpr const char* kEtherCurrencyId = "010000000002";
inline constexpr const char* kBitcoinCurrencyId = "020000000003";

// Copies the application service's coin list into the coin table and then
// refreshes the exchange ratios of its coins. The user's selection and order
// carry over for coins the table already held; ZOR takes priority 0 and ZOR
// as an Ethereum token 1; every new coin is numbered on from 1000 (hidden).
// The table is rewritten in one transaction and only from a 200 reply whose
// "service" is a list: any other reply throws ServiceReplyError (a coin of
// the wrong shape, the JSON reader's JsonTypeError) and leaves the table as
// it was. Returns the coins of the reply in its order.
std::vector<data::CoinServiceInfo> runCoinListUpdate(const UpdaterContext& context);

// Asks the market-data service for the prices of these ids in the display
// currency and upserts one exchange-ratio row per market item, all in one
// transaction. An unreachable service or a status other than 200 writes
// nothing and is no failure; a 200 reply that is not a list of market items
// throws ServiceReplyError.
void runExchangeRatioUpdate(const UpdaterContext& context, const std::vector<std::string>& ids);

// The two updaters of the application, single-flight: a call made while
// another with the same arguments runs joins it and receives its result.
class CoinListUpdater {
 public:
  explicit CoinListUpdater(std::shared_ptr<const UpdaterContext> context);

  std::vector<data::CoinServiceInfo> updateCoinList();
  void updateExchangeRatio(const std::vector<std::string>& ids);
  // Whether a coin-list update runs now, one that a call would join.
  bool updatingCoinList() const { return coinListFlight_.isRunning(0); }

 private:
  std::shared_ptr<const UpdaterContext> context_;
  SingleFlight<int, std::vector<data::CoinServiceInfo>> coinListFlight_;
  SingleFlight<std::string, void> ratioFlight_;
};

}  // namespace zw::net
