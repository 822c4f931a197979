/*
 * Sets up the services database with its three tables and defines the named reads over them. A
 * read pairs fixed SQL and bound values with the table whose row type it yields; the caller then
 * runs it once or watches it. The coin reads split the list by priority, and the lookups by key or
 * contract cap the result at one row.
 */
#include "database/services_db.h"

#include "common/app_config.h"
#include "database/app_support_dir.h"

namespace zw::db {

// The path is passed as a function, not a string, so the network is looked up when that function
// is called rather than here.
ServicesDb::ServicesDb()
    : Database(
          1,
          [] {
            return applicationSupportDirectory() / (zw::toString(config::network()) + "_sdb.db");
          },
          Journal::WriteAhead),
      keystore_(*this),
      coinInfo_(*this),
      exchangeRatio_(*this) {
  setTables({&keystore_, &coinInfo_, &exchangeRatio_});
}

// Shutdown has to happen in this destructor: by the time the base destructor runs, the table
// members are already destroyed.
ServicesDb::~ServicesDb() { shutdown(); }

Selectable<KeystoreData> ServicesDb::allKeystoreList() {
  return rows(keystore_, "SELECT * FROM keystore ORDER BY priority ASC");
}

Selectable<KeystoreData> ServicesDb::findKeystore(const std::string& pubHash) {
  return rows(keystore_, "SELECT * FROM keystore WHERE pub_hash = ? LIMIT 1", {pubHash});
}

Selectable<std::optional<int64_t>> ServicesDb::latestKeystorePriority() {
  // MAX without GROUP BY yields one row even for an empty table, holding NULL, so getSingle works
  // there and returns nullopt. NULL priorities are ignored: 3, NULL and 7 give 7.
  return Selectable<std::optional<int64_t>>(
      *this, Query{"SELECT MAX(priority) FROM keystore", {}, {"keystore"}},
      [](const ResultRow& row) -> std::optional<int64_t> {
        // The column is found by the expression's own text, so this name and the SQL must change
        // together.
        const SqlValue* v = row.find("MAX(priority)");
        if (!v) throw DatabaseError("the result has no column MAX(priority)");
        if (isNull(*v)) return std::nullopt;
        const auto* i = std::get_if<int64_t>(v);
        if (!i) throw DatabaseError("MAX(priority) is not an integer");
        return *i;
      });
}

Selectable<CoinInfoData> ServicesDb::allCoinInfoList() {
  return rows(coinInfo_, "SELECT * FROM coin_info ORDER BY priority ASC");
}

// Priority 999 falls here and 1000 in the unselected list; a negative or NULL priority is in
// neither, though allCoinInfoList still returns it.
Selectable<CoinInfoData> ServicesDb::selectedCoinInfoList() {
  return rows(coinInfo_,
              "SELECT * FROM coin_info WHERE priority >= 0 AND priority < 1000 ORDER BY priority "
              "ASC");
}

Selectable<CoinInfoData> ServicesDb::unselectedCoinInfoList() {
  return rows(coinInfo_, "SELECT * FROM coin_info WHERE priority >= 1000 ORDER BY priority ASC");
}

Selectable<CoinInfoData> ServicesDb::findCoinInfo(const std::string& currencyId) {
  return rows(coinInfo_, "SELECT * FROM coin_info WHERE currency_id = ? LIMIT 1", {currencyId});
}

Selectable<CoinInfoData> ServicesDb::findCoinInfoByContract(
    const std::optional<std::string>& contract) {
  // A null contract is bound as NULL, and "= NULL" is not true in SQL even for rows whose contract
  // is NULL.
  return rows(coinInfo_, "SELECT * FROM coin_info WHERE contract = ? LIMIT 1",
              {sqlValue(contract)});
}

Selectable<ExchangeRatioData> ServicesDb::allExchangeRatio() {
  return rows(exchangeRatio_, "SELECT * FROM exchange_ratio");
}

Selectable<ExchangeRatioData> ServicesDb::findExchangeRatio(const std::string& marketCapId) {
  // The primary key is the pair of currency symbols, so a market can have several rows; without
  // ORDER BY, which one comes back is up to SQLite.
  return rows(exchangeRatio_, "SELECT * FROM exchange_ratio WHERE market_cap_id = ? LIMIT 1",
              {marketCapId});
}

Selectable<ExchangeRatioData> ServicesDb::findExchangeRatioIn(const std::string& marketCapId,
                                                              const std::string& toCurrency) {
  return rows(exchangeRatio_,
              "SELECT * FROM exchange_ratio WHERE market_cap_id = ? AND to_currency_symbol = ? "
              "LIMIT 1",
              {marketCapId, toCurrency});
}

}  // namespace zw::db
