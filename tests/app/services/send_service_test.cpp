// The send service's handling of the password it is given.
#include "services/send_service.h"

#include <gtest/gtest.h>

#include "support/app_test_support.h"

namespace zw::services {
namespace {

// The password is wiped on the keystore lane however the send ends, not
// later on the GUI thread when the sheet lets go of its buffer: a keystore
// that does not open fails the send before anything is signed.
TEST(SendServiceTest, APasswordIsWipedOnTheLaneAlsoWhenTheSendFails) {
  apptest::AppEnvironment environment;
  const keystore::Keystore wallet = apptest::walletOf(1);
  wallet::SendRequest request;
  request.recipient = "0x10000000000000020001";
  request.destination = request.recipient;
  auto password = std::make_shared<SecretBuffer>();
  password->append("Demo-Wallet-1");
  EXPECT_ANY_THROW(apptest::await(SendService::send(request, wallet, password, {})));
  EXPECT_TRUE(password->empty());
}

}  // namespace
}  // namespace zw::services
