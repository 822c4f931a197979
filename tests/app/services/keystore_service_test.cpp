// The keystore service against a services database of its own.
#include "services/keystore_service.h"

#include <gtest/gtest.h>

#include "common/json_reader.h"
#include "common/log.h"
#include "database/db_config.h"
#include "support/app_test_support.h"

namespace zw::services {
namespace {

using apptest::await;

// Reduces a listing to its names, kept in the order given, so one comparison checks both which
// wallets are there and how they are sorted.
std::vector<std::string> namesOf(const std::vector<keystore::Keystore>& wallets) {
  std::vector<std::string> names;
  for (const auto& wallet : wallets) names.push_back(wallet.name);
  return names;
}

// Every test starts from an empty keystore table. The database is emptied before setServiceDb
// hands it to the service, so the counts below begin at zero. The fixture keeps its own pointer,
// through which tests write rows the service itself would not produce.
class KeystoreServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services_ = std::make_shared<db::ServicesDb>();
    services_->keystore().deleteAll();
    db::setServiceDb(services_);
  }

  // Declared before the database pointer, so it is built first and destroyed last.
  apptest::AppEnvironment environment_;
  std::shared_ptr<db::ServicesDb> services_;
};

TEST_F(KeystoreServiceTest, AStoredWalletGoesAfterEveryOtherAndReadsBack) {
  EXPECT_EQ(await(KeystoreService::count()), 0u);
  EXPECT_TRUE(await(KeystoreService::list()).empty());
  // A list whose priorities have gaps, put in out of order.
  services_->keystore().insertOrUpdate(
      db::KeystoreData(apptest::walletOf(2).pubHash, 7, apptest::walletOf(2).toJson().dump()));
  // Wallet 1 goes in second but with the lower priority, 3 against 7, so a listing in insertion
  // order would fail.
  services_->keystore().insertOrUpdate(
      db::KeystoreData(apptest::walletOf(1).pubHash, 3, apptest::walletOf(1).toJson().dump()));

  const keystore::Keystore third = apptest::walletOf(3);
  await(KeystoreService::storeLast(third));
  EXPECT_EQ(namesOf(await(KeystoreService::list())),
            (std::vector<std::string>{"Wallet 1", "Wallet 2", "Wallet 3"}));
  // One more than the highest priority in use, 7 + 1 = 8. A position taken from the number of rows
  // would give 2 or 3 and put the wallet before Wallet 2.
  EXPECT_EQ(services_->findKeystore(third.pubHash).getSingle().priority, 8);

  // The same key stored again is the same wallet, moved to the end.
  keystore::Keystore renamed = apptest::walletOf(1);
  // Only the name changes. The public key hash stays that of Wallet 1, so the row is replaced and
  // the count below stays at 3.
  renamed.name = "Renamed";
  await(KeystoreService::storeLast(renamed));
  EXPECT_EQ(namesOf(await(KeystoreService::list())),
            (std::vector<std::string>{"Wallet 2", "Wallet 3", "Renamed"}));
  EXPECT_EQ(await(KeystoreService::count()), 3u);

  const auto read = await(KeystoreService::read(third.pubHash));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->toJson(), third.toJson());
  // An unknown hash gives an empty result, not an exception.
  EXPECT_FALSE(await(KeystoreService::read("00")).has_value());
}

TEST_F(KeystoreServiceTest, RemovingDeletesOnlyThatWallet) {
  await(KeystoreService::storeLast(apptest::walletOf(1)));
  await(KeystoreService::storeLast(apptest::walletOf(2)));
  EXPECT_TRUE(await(KeystoreService::remove(apptest::walletOf(1).pubHash)));
  // The result tells whether a row was deleted, so removing the same hash twice gives true, then
  // false.
  EXPECT_FALSE(await(KeystoreService::remove(apptest::walletOf(1).pubHash))) << "already gone";
  EXPECT_EQ(namesOf(await(KeystoreService::list())), (std::vector<std::string>{"Wallet 2"}));
}

TEST_F(KeystoreServiceTest, ABodyThatIsNoKeystoreIsThrownAtTheAwait) {
  // Written straight to the table, since storeLast takes a Keystore and could not store such a
  // body.
  services_->keystore().insertOrUpdate(db::KeystoreData("ab", 0, "not json"));
  EXPECT_ANY_THROW(await(KeystoreService::list()));
  EXPECT_ANY_THROW(await(KeystoreService::read("ab")));
  EXPECT_EQ(await(KeystoreService::count()), 1u) << "counting reads no body";
}

// Read row by row, a damaged body costs only its own wallet, named by what
// of it still reads.
TEST_F(KeystoreServiceTest, ReadRowByRowADamagedBodyIsSetAsideAndTheRestRead) {
  const keystore::Keystore healthy = apptest::walletOf(1);
  Json named = apptest::walletOf(2).toJson();
  // The body is still valid JSON with its name, but its crypto entry is now a plain string, so the
  // wallet cannot be built while the name can be recovered.
  named["crypto"] = "replaced";
  // The text ends inside the name's string, so it does not parse at all and even the part "Cut" is
  // not reported.
  services_->keystore().insertOrUpdate(db::KeystoreData("ab", 0, R"({"name": "Cut)"));
  services_->keystore().insertOrUpdate(
      db::KeystoreData(healthy.pubHash, 1, healthy.toJson().dump()));
  services_->keystore().insertOrUpdate(db::KeystoreData("cd", 2, named.dump()));
  // The capture has to exist before listEach runs, as the two messages are written during that
  // call.
  ScopedLogCapture log(LogChannel::Main);
  const KeystoreService::Listing listing = await(KeystoreService::listEach());
  EXPECT_EQ(namesOf(listing.readable), (std::vector<std::string>{"Wallet 1"}));
  ASSERT_EQ(listing.unreadable.size(), 2u);
  EXPECT_EQ(listing.unreadable[0].pubHash, "ab");
  EXPECT_EQ(listing.unreadable[0].name, "") << "a body cut short gives no name";
  EXPECT_EQ(listing.unreadable[1].pubHash, "cd");
  EXPECT_EQ(listing.unreadable[1].name, "Wallet 2");
  EXPECT_TRUE(log.contains("[Keystore] the keystore of ab cannot be read: ")) << log.text();
  EXPECT_TRUE(log.contains("[Keystore] the keystore of cd cannot be read: ")) << log.text();
}

}  // namespace
}  // namespace zw::services
