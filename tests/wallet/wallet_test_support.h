#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "chain_client/utils/hex.h"
#include "common/network_type.h"
#include "keystore/keystore.h"
#include "temp_dir.h"

namespace zw::wallet::testing {

// The password of the tests' keystores.
inline constexpr const char* kPassword = "wallet password";
// The node id the test network's registry gives its zorvane node.
inline constexpr const char* kRegistryNodeId = "0x00000000000000000e0d";

// Every wallet test runs with fresh databases in a folder of its own, the
// given network selected, no chain clients installed, and cheap scrypt
// parameters for new keystores (the program's own cost takes 256 MiB and
// about a second per derivation). All of it is undone afterwards.
class WalletTest : public ::testing::Test {
 protected:
  explicit WalletTest(Network network = Network::MAIN_NET) : network_(network) {}
  void SetUp() override;
  void TearDown() override;

  // Replaces the three databases with fresh ones.
  void resetDatabases();
  const std::filesystem::path& root() const { return dir_->path(); }

 private:
  Network network_;
  std::unique_ptr<TempDir> dir_;
};

// A keystore of the private key under the password, as key creation makes
// it: its public-key hash, Ethereum and Bitcoin addresses and, when given,
// its citizen identity.
keystore::Keystore makeKeystore(const chain::Bytes& privateKey, const std::string& password,
                                const std::optional<keystore::ZorId>& zorId = std::nullopt,
                                const std::string& name = "");

// The hex of the 32-byte private key k·1 (k = 1, 2, ...): distinct, valid keys.
chain::Bytes testPrivateKey(int k);

}  // namespace zw::wallet::testing
