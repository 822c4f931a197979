#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "database/personalize_records.h"
#include "database/services_records.h"
#include "services/subscription.h"

namespace zw::services {

// The wallet's data as screens show it: keystores, the coin list, balances,
// exchange ratios and histories as watched queries, and the few reads and
// writes the home makes of them. Every watch delivers its first result soon
// and then each committed change, on `context`'s thread (the GUI thread for
// a screen); it follows the database objects of the configuration loaded
// when it was made, so a screen subscribes again on `bridge::Session`'s
// reset. Reads and writes run on the pool lane. Everything throws
// "not initialized." while no configuration is loaded.
class WalletDataService {
 public:
  template <class T>
  using OnRows = std::function<void(const std::vector<T>&)>;
  template <class T>
  using OnRow = std::function<void(const std::optional<T>&)>;

  // Every keystore, in priority order.
  static Subscription watchKeystores(QObject* context, OnRows<db::KeystoreData> onRows);
  // The shown coins, in the coin list's order.
  static Subscription watchShownCoins(QObject* context, OnRows<db::CoinInfoData> onRows);
  static Subscription watchBalances(QObject* context, OnRows<db::BalanceData> onRows);
  static Subscription watchExchangeRatios(QObject* context,
                                          OnRows<db::ExchangeRatioData> onRows);
  // One wallet's balance in one coin.
  static Subscription watchBalance(QObject* context, const std::string& pubHash,
                                   const std::string& currencyId, OnRow<db::BalanceData> onRow);
  // One market's row priced in `toCurrency`.
  static Subscription watchExchangeRatio(QObject* context, const std::string& marketCapId,
                                         const std::string& toCurrency,
                                         OnRow<db::ExchangeRatioData> onRow);
  // One wallet's newest `limit` history rows in one coin, newest first.
  static Subscription watchHistories(QObject* context, const std::string& pubHash,
                                     const std::string& currencyId, int64_t limit,
                                     OnRows<db::HistoryData> onRows);
  // A value of the run's memory (gone at the next configuration reset).
  static Subscription watchInstantValue(QObject* context, const std::string& key,
                                        OnRow<std::string> onValue);
  // Stores the value under `key`; a null value removes the key.
  static QCoro::Task<void> setInstantValue(std::string key, std::optional<std::string> value);

  // The coin list as the coin order editor shows it: the shown coins and
  // the others, each in priority order.
  struct CoinLists {
    std::vector<db::CoinInfoData> shown;
    std::vector<db::CoinInfoData> others;
  };
  static QCoro::Task<CoinLists> coinLists();
  // Writes the rows (with their priorities) in one transaction.
  static QCoro::Task<void> storeCoins(std::vector<db::CoinInfoData> rows);
  static QCoro::Task<std::optional<db::CoinInfoData>> findCoin(std::string currencyId);
  // The rows watchHistories delivers, read once now.
  static QCoro::Task<std::vector<db::HistoryData>> histories(std::string pubHash,
                                                             std::string currencyId, int64_t limit);

  // Whether the zorvane account `zorId` created or owns the token contract
  // `contract` (hex without "0x"), as a zorvane node says; false when the
  // node knows no such contract.
  static QCoro::Task<bool> ownsTokenContract(std::string contract, std::string zorId);
};

}  // namespace zw::services
