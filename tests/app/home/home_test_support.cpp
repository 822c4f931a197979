/*
 * Builds the fixtures of the home tests: emptied databases installed for the whole program, and
 * wallets, coins and table rows made from a few values. The row makers only return records; a test
 * stores them or hands them to a widget itself.
 */
#include "home_test_support.h"

#include "database/db_config.h"
#include "frame/defines/display_currency.h"
#include "frame/defines/translations.h"
#include "home/coin_text.h"
#include "support/app_test_support.h"

namespace zw::home::testing {

HomeDatabases::HomeDatabases()
    : services(std::make_shared<db::ServicesDb>()),
      personal(std::make_shared<db::PersonalizeDb>()),
      memory(std::make_shared<db::MemoryDb>()) {
  // Only these six tables are emptied, before the databases are installed below; a test that fills
  // another table must clear it too.
  services->coinInfo().deleteAll();
  services->keystore().deleteAll();
  services->exchangeRatio().deleteAll();
  personal->balance().deleteAll();
  personal->history().deleteAll();
  memory->instantValue().deleteAll();
  db::setServiceDb(services);
  db::setPersonalizeDb(personal);
  db::setMemoryDb(memory);
}

void useEnglish() {
  frame::Translations::initialize(apptest::sourceDir() / "resources/languages", "en_US");
}

data::CoinServiceInfo coinOf(const nlohmann::ordered_json& members) {
  return data::CoinServiceInfo::fromJson(members);
}

keystore::Keystore walletOf(int number) { return apptest::walletOf(number); }

db::KeystoreData keystoreRow(const keystore::Keystore& wallet, int64_t priority) {
  // The wallet is serialized here, so a later change, such as a new name, needs a new row.
  return db::KeystoreData(wallet.pubHash, priority, wallet.toJson().dump());
}

db::BalanceData balanceRow(const keystore::Keystore& wallet, const std::string& currencyId,
                           double balance) {
  return db::BalanceData(wallet.pubHash, currencyId, balance, 0.0, 0.0, 0.0, "{}");
}

db::ExchangeRatioData ratioRow(const std::string& marketCapId, double price) {
  // The price is held only in this JSON body, not in a column of its own.
  const nlohmann::ordered_json body = {
      {"id", marketCapId}, {"current_price", price}, {"last_updated", "2026-12-13T10:00:00.000Z"}};
  // Priced in the display currency, as the updater writes it today.
  const std::string currency = frame::DisplayCurrency::code();
  return db::ExchangeRatioData(marketCapId, "USD", marketCapId, currency, body.dump());
}

}  // namespace zw::home::testing
