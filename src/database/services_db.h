#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "database/database.h"
#include "database/services_records.h"

namespace zw::db {

using Keystore = Table<KeystoreData>;
using CoinInfo = Table<CoinInfoData>;
using ExchangeRatio = Table<ExchangeRatioData>;

// The per-network database of what the wallet serves: keystores, the coin
// list and the exchange ratios, in "<network>_sdb.db". The network is the
// one selected when the connection opens (its first statement).
class ServicesDb final : public Database {
 public:
  ServicesDb();
  ~ServicesDb() override;

  const Keystore& keystore() const { return keystore_; }
  const CoinInfo& coinInfo() const { return coinInfo_; }
  const ExchangeRatio& exchangeRatio() const { return exchangeRatio_; }

  Selectable<KeystoreData> allKeystoreList();
  Selectable<KeystoreData> findKeystore(const std::string& pubHash);
  // One result row whose value is null when the table is empty.
  Selectable<std::optional<int64_t>> latestKeystorePriority();
  Selectable<CoinInfoData> allCoinInfoList();
  Selectable<CoinInfoData> selectedCoinInfoList();
  Selectable<CoinInfoData> unselectedCoinInfoList();
  Selectable<CoinInfoData> findCoinInfo(const std::string& currencyId);
  // A null contract finds nothing.
  Selectable<CoinInfoData> findCoinInfoByContract(const std::optional<std::string>& contract);
  Selectable<ExchangeRatioData> allExchangeRatio();
  // Any one row of the market, whatever currency it is priced in.
  Selectable<ExchangeRatioData> findExchangeRatio(const std::string& marketCapId);
  // The row of the market priced in `toCurrency`. A table that has known
  // more than one display currency holds a row for each.
  Selectable<ExchangeRatioData> findExchangeRatioIn(const std::string& marketCapId,
                                                    const std::string& toCurrency);

 private:
  Keystore keystore_;
  CoinInfo coinInfo_;
  ExchangeRatio exchangeRatio_;
};

}  // namespace zw::db
