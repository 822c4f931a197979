/*
 * Tests the shared slots through which the rest of the code reaches its database objects: reading
 * an unset slot throws, and an object that has been replaced lives on for whoever still holds it.
 * The fixture empties the slots after each test, so none of them carries an object over into the
 * next one.
 */
#include "common/app_config.h"
#include "database/db_config.h"
#include "db_test_support.h"

namespace zw::db {
namespace {

using testing::DbTest;

class DbConfigTest : public DbTest {
 protected:
  void TearDown() override {
    // The slots are emptied before the base class removes the folder that holds the files of these
    // objects.
    setMemoryDb(nullptr);
    setServiceDb(nullptr);
    setPersonalizeDb(nullptr);
    DbTest::TearDown();
  }
};

void expectNotInitialized(const std::function<void()>& read) {
  try {
    read();
    ADD_FAILURE() << "read an unset slot";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "not initialized.");
  }
}

TEST_F(DbConfigTest, SlotsFailUntilSet) {
  setMemoryDb(nullptr);
  setServiceDb(nullptr);
  setPersonalizeDb(nullptr);
  expectNotInitialized([] { memoryDb(); });
  expectNotInitialized([] { serviceDb(); });
  expectNotInitialized([] { personalizeDb(); });

  auto memory = std::make_shared<MemoryDb>();
  setMemoryDb(memory);
  setServiceDb(std::make_shared<ServicesDb>());
  setPersonalizeDb(std::make_shared<PersonalizeDb>());
  EXPECT_EQ(memoryDb(), memory);
  EXPECT_NO_THROW(serviceDb()->allKeystoreList().get());
  EXPECT_NO_THROW(personalizeDb()->allBalance().get());
}

TEST_F(DbConfigTest, AReplacedObjectLivesUntilItsLastUserLetsGo) {
  setServiceDb(std::make_shared<ServicesDb>());
  std::shared_ptr<ServicesDb> inUse = serviceDb();
  inUse->keystore().insertOrUpdate(KeystoreData("main", 0, "{}"));
  // A weak pointer does not count as an owner, so expired() turns true at the moment the last
  // shared pointer is gone.
  std::weak_ptr<ServicesDb> watch = inUse;

  // The new object runs its first statement under the test network and so opens another file,
  // which is why its list is empty below.
  config::setNetwork(Network::TEST_NET);
  setServiceDb(std::make_shared<ServicesDb>());
  EXPECT_FALSE(watch.expired());
  // The holder finishes its work on the object it started with.
  EXPECT_EQ(inUse->allKeystoreList().get().size(), 1u);
  EXPECT_TRUE(serviceDb()->allKeystoreList().get().empty());
  inUse.reset();
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace zw::db
