// What the developer section's database viewer reads.
#include "services/stored_tables_service.h"

#include <gtest/gtest.h>

#include "database/db_config.h"
#include "support/app_test_support.h"

namespace zw::services {
namespace {

using apptest::await;

TEST(StoredTablesServiceTest, AKeystoreBodyIsShownWithoutItsCryptoSection) {
  // The crypto entry is dropped and the other entries stay. A body without one comes back
  // unchanged, while an array is refused although it is valid JSON and even contains the word
  // "crypto".
  const std::vector<std::pair<std::string, QString>> table = {
      {R"({"address":"0xab","crypto":{"ciphertext":"ff"},"version":3})",
       R"({"address":"0xab","version":3})"},
      {R"({"address":"0xab"})", R"({"address":"0xab"})"},
      {R"(["crypto"])", "(not a keystore)"},
      {"not json", "(not a keystore)"},
  };
  for (const auto& [body, shown] : table) {
    EXPECT_EQ(StoredTablesService::withoutCrypto(body), shown) << body;
  }
}

TEST(StoredTablesServiceTest, TheKeystoreTableIsReadWithoutSecretsAndItsOtherCellsAsText) {
  apptest::AppEnvironment environment;
  auto services = std::make_shared<db::ServicesDb>();
  // Leaves the row inserted next as the table's single one, which the row count below relies on.
  services->keystore().deleteAll();
  services->keystore().insertOrUpdate(
      db::KeystoreData("ab", 4, R"({"name":"main","crypto":{"ciphertext":"ff"}})"));
  db::setServiceDb(services);

  ASSERT_TRUE(StoredTablesService::isOpen(StoredDatabase::Services));
  const std::vector<ShownTable> tables = await(StoredTablesService::read(StoredDatabase::Services));
  // Looked up by name, so the order in which the tables are delivered does not matter.
  const auto keystore = std::find_if(tables.begin(), tables.end(),
                                     [](const ShownTable& t) { return t.name == "keystore"; });
  // Must stop the test here, as the end iterator may not be dereferenced below.
  ASSERT_NE(keystore, tables.end());
  EXPECT_EQ(keystore->columns, (QStringList{"pub_hash", "priority", "body"}));
  ASSERT_EQ(keystore->rows.size(), 1u);
  // The number 4 arrives as text, and the body has lost its crypto entry on the way.
  EXPECT_EQ(keystore->rows[0], (QStringList{"ab", "4", R"({"name":"main"})"}));
}

}  // namespace
}  // namespace zw::services
