// The recipient picker's rows: the wallet's own addresses and the address
// book followed as it changes.
#include "services/address_book_service.h"

#include <gtest/gtest.h>

#include <QObject>

#include "database/db_config.h"
#include "support/app_test_support.h"

namespace zw::services {
namespace {

using apptest::await;
using apptest::waitUntil;

// Runs AddressBookService against two databases that SetUp creates and installs through the db
// setters: wallets are seeded in the services database's keystore, and recipients are stored in
// the personalize database's address book. Both tables are emptied first, so each test starts with
// no wallets and no recipients. The service is given no database by the tests; they keep the
// shared pointers to seed wallets and to count rows behind its back. Watch callbacks may arrive
// after a write has been awaited, so the tests wait on a condition before reading what the
// callbacks left.
class AddressBookServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services_ = std::make_shared<db::ServicesDb>();
    services_->keystore().deleteAll();
    personal_ = std::make_shared<db::PersonalizeDb>();
    personal_->addressBook().deleteAll();
    db::setServiceDb(services_);
    db::setPersonalizeDb(personal_);
  }

  // The address is passed as both the second and the third argument, so a test varies just chain,
  // address and favourite mark.
  static db::AddressBookData recipient(const char* chain, const char* to, int64_t favorite) {
    return db::AddressBookData(chain, to, to, 1, std::chrono::system_clock::now(), favorite, "{}");
  }

  apptest::AppEnvironment environment_;
  std::shared_ptr<db::ServicesDb> services_;
  std::shared_ptr<db::PersonalizeDb> personal_;
};

TEST_F(AddressBookServiceTest, OwnAddressesComeOnePerWalletAndChainWithoutTheHexPrefix) {
  for (int number : {1, 2}) {
    const keystore::Keystore wallet = apptest::walletOf(number);
    services_->keystore().insertOrUpdate(
        db::KeystoreData(wallet.pubHash, number, wallet.toJson().dump()));
  }
  const auto all = await(AddressBookService::ownAddresses(AddressBookChain::All));
  // Two wallets times three chains, grouped by wallet: indexes 0 to 2 belong to wallet 1 and 3 to
  // 5 to wallet 2.
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(all[0].netCcyId, "000000000001");
  EXPECT_EQ(all[1].netCcyId, "010000000002");
  EXPECT_EQ(all[2].netCcyId, "020000000003");
  EXPECT_EQ(all[0].name, "Wallet 1");
  EXPECT_EQ(all[3].name, "Wallet 2");
  EXPECT_EQ(all[1].recipient, apptest::walletOf(1).ethereum->address) << "no 0x";
  EXPECT_EQ(all[2].recipient, apptest::walletOf(1).getBitcoin(true)) << "the main network's";

  const auto btc = await(AddressBookService::ownAddresses(AddressBookChain::Btc));
  ASSERT_EQ(btc.size(), 2u);
  EXPECT_EQ(btc[1].recipient, apptest::walletOf(2).getBitcoin(true));
}

TEST_F(AddressBookServiceTest, TheWatchesFollowWritesOfTheirChain) {
  QObject context;
  // An empty optional means the callback has not run yet, which a delivered empty list must not be
  // mistaken for. Both are captured by reference, so they are declared before the subscriptions
  // and outlive them.
  std::optional<std::vector<db::AddressBookData>> favorites, recentEth;
  Subscription favoriteWatch = AddressBookService::watchFavorites(
      &context, AddressBookChain::All, [&](const auto& rows) { favorites = rows; });
  Subscription recentWatch = AddressBookService::watchRecent(
      &context, AddressBookChain::Eth, [&](const auto& rows) { recentEth = rows; });
  ASSERT_TRUE(waitUntil([&] { return favorites && recentEth; }));
  EXPECT_TRUE(favorites->empty());

  await(AddressBookService::store(recipient("010000000002", "ab", 0)));
  await(AddressBookService::store(recipient("020000000003", "1xy", 1)));
  // The unmarked "ab" row reaches the recent watch and the marked "1xy" row the favourites watch,
  // so each list holds exactly one.
  ASSERT_TRUE(waitUntil([&] { return recentEth->size() == 1 && favorites->size() == 1; }));
  EXPECT_EQ((*favorites)[0].recipient, "1xy");
  EXPECT_EQ((*recentEth)[0].recipient, "ab");

  // Marked favourite: the same row, written over.
  db::AddressBookData marked = recipient("010000000002", "ab", 1);
  await(AddressBookService::replace(marked));
  ASSERT_TRUE(waitUntil([&] { return favorites->size() == 2; }));
  // Had the replacement added a row, this list would hold two and the table three.
  EXPECT_EQ(recentEth->size(), 1u);
  EXPECT_EQ(personal_->allAddresses().get().size(), 2u);
}

}  // namespace
}  // namespace zw::services
