#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "data/coin_service_info.h"
#include "database/memory_db.h"
#include "database/personalize_db.h"
#include "database/services_db.h"
#include "keystore/keystore.h"

namespace zw::home::testing {

// Fresh databases of the configuration (empty tables) for one test.
struct HomeDatabases {
  HomeDatabases();
  std::shared_ptr<db::ServicesDb> services;
  std::shared_ptr<db::PersonalizeDb> personal;
  std::shared_ptr<db::MemoryDb> memory;
};

void useEnglish();
// A coin from its members ("currencyId", "dapp_symbol", "dapp_type", ...).
data::CoinServiceInfo coinOf(const nlohmann::ordered_json& members);
// A wallet with fixed addresses on the three chains and no usable key
// (number 1 or 2: two different wallets).
keystore::Keystore walletOf(int number);
db::KeystoreData keystoreRow(const keystore::Keystore& wallet, int64_t priority);
db::BalanceData balanceRow(const keystore::Keystore& wallet, const std::string& currencyId,
                           double balance);
// A market record priced at `price` under `marketCapId`.
db::ExchangeRatioData ratioRow(const std::string& marketCapId, double price);

}  // namespace zw::home::testing
