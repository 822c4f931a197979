// The lock PIN checked on a worker.
#include "services/lock_pin_service.h"

#include <gtest/gtest.h>

#include "keystore/screen_lock_pin.h"
#include "support/app_test_support.h"

namespace zw::services {
namespace {

using apptest::await;
using keystore::ScreenLockPin;

// Each row gives a stored value and a typed PIN, then whether they match and whether a new hash
// comes back.
TEST(LockPinServiceTest, AMatchingClearPinIsGivenItsHashAndAHashedOneIsLeftAsItIs) {
  const std::string hashed = ScreenLockPin::hash("246801");
  struct Row {
    std::string stored, typed;
    bool matches, rehashed;
  };
  // A new hash is due in one case: the stored PIN is clear text and the typed one equals it. A
  // stored value that is neither a hash nor a PIN just fails to match.
  const std::vector<Row> table = {
      {hashed, "246801", true, false},
      {hashed, "246802", false, false},
      {"4321", "4321", true, true},
      {"4321", "1234", false, false},
      {"not a pin", "1234", false, false},
  };
  for (const Row& row : table) {
    const LockPinService::Check check = await(LockPinService::check(row.stored, SecretBuffer(row.typed)));
    EXPECT_EQ(check.matches, row.matches) << row.stored << " / " << row.typed;
    // Stops the test on a difference, because the lines below dereference the hash.
    ASSERT_EQ(check.rehashed.has_value(), row.rehashed) << row.stored << " / " << row.typed;
    if (!check.rehashed) continue;
    EXPECT_TRUE(ScreenLockPin::isHashed(*check.rehashed));
    EXPECT_TRUE(ScreenLockPin::verify(*check.rehashed, row.typed)) << "the hash of the same PIN";
  }
}

}  // namespace
}  // namespace zw::services
