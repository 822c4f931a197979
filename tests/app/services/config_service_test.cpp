// The local channel store as the configuration service keeps it.
#include "services/config_service.h"

#include <gtest/gtest.h>

#include "database/local_store_db.h"
#include "network/config/not_initialized_error.h"
#include "services/stored_tables_service.h"
#include "support/app_test_support.h"

namespace zw::services {
namespace {

using apptest::await;

// One test: the store is made once per process.
TEST(ConfigServiceTest, PendingLinksWaitInTheLocalStoreOnceItIsMade) {
  apptest::AppEnvironment environment;
  // An assertion, because the expectations up to the first initialization hold only while no store
  // exists.
  ASSERT_EQ(ConfigService::localStore(), nullptr) << "no other test of this program makes one";
  // Zero reports that nothing was stored; the calls made once the store exists return a positive
  // value instead.
  EXPECT_EQ(await(ConfigService::storePendingLink("zorvane://a")), 0) << "no store, no link";
  EXPECT_EQ(await(ConfigService::takePendingLink()), std::nullopt);
  EXPECT_FALSE(StoredTablesService::isOpen(StoredDatabase::LocalStore));
  // Reading a store that was never made throws, whereas isOpen answers false, so a caller can ask
  // first.
  EXPECT_THROW(await(StoredTablesService::read(StoredDatabase::LocalStore)),
               config::NotInitializedError);

  ConfigService::initializeLocalStore();
  const auto store = ConfigService::localStore();
  ASSERT_NE(store, nullptr);
  // A second call must keep the existing store: a replacement would leave the pointer taken above
  // referring to a different one.
  ConfigService::initializeLocalStore();
  EXPECT_EQ(ConfigService::localStore(), store) << "made once";

  EXPECT_GT(await(ConfigService::storePendingLink("zorvane://first")), 0);
  EXPECT_GT(await(ConfigService::storePendingLink("zorvane://second")), 0);
  // A single link is kept, so two writes followed by one take give the second, and the next take
  // finds nothing.
  EXPECT_EQ(await(ConfigService::takePendingLink()), "zorvane://second") << "a later link replaces";
  EXPECT_EQ(await(ConfigService::takePendingLink()), std::nullopt) << "taking removes it";

  // Put back while the store is empty; a newer link is not overwritten.
  EXPECT_TRUE(await(ConfigService::restorePendingLink("zorvane://back")));
  EXPECT_GT(await(ConfigService::storePendingLink("zorvane://newer")), 0);
  // False tells the caller that its link was not put back because one was already waiting; the
  // take that follows shows "newer" untouched.
  EXPECT_FALSE(await(ConfigService::restorePendingLink("zorvane://back")));
  EXPECT_EQ(await(ConfigService::takePendingLink()), "zorvane://newer");

  await(ConfigService::storePushToken("token-7"));
  // Read from the store itself, not through the service, to show that the token landed in this
  // very store.
  EXPECT_EQ(store->getPushToken().getSingleOrNull(), std::optional<std::string>("token-7"));

  ASSERT_TRUE(StoredTablesService::isOpen(StoredDatabase::LocalStore));
  EXPECT_FALSE(await(StoredTablesService::read(StoredDatabase::LocalStore)).empty());
}

TEST(ConfigServiceTest, APageValueStaysOneSegment) {
  apptest::AppEnvironment environment;
  const std::string page = ConfigService::originPage(config::OriginKey::ZorExplorerWeb,
                                                     Network::TEST_NET, "/tx/", "a/b?c#d e");
  // Just the tail is compared, so the test does not depend on the configured origin. In "a/b?c#d
  // e" the slash, question mark, hash and space become %2F, %3F, %23 and %20, so the value cannot
  // open a new path segment, query or fragment, while the slashes of "/tx/" stay as they are.
  EXPECT_EQ(page.substr(page.size() - std::string("/tx/a%2Fb%3Fc%23d%20e").size()),
            "/tx/a%2Fb%3Fc%23d%20e");
}

}  // namespace
}  // namespace zw::services
