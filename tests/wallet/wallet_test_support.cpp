/*
 * Sets up and clears the process-wide state around each wallet test, and builds keystores and keys
 * for the tests. What SetUp sets stays in force for the whole process until TearDown, which
 * returns to fixed defaults and not to the values found before.
 */
#include "wallet_test_support.h"

#include "chain_client/crypto/ec_key_pair.h"
#include "chain_client/protocol/web3_provider.h"
#include "common/app_config.h"
#include "common/secure_memory.h"
#include "database/app_support_dir.h"
#include "database/db_config.h"
#include "keystore/scrypt_kdf_params.h"

namespace zw::wallet::testing {

void WalletTest::SetUp() {
  dir_ = std::make_unique<TempDir>();
  // Scrypt needs about 128 * n * r bytes, so n = 1024 and r = 1 take about 128 KiB.
  keystore::ScryptKdfParams::setFreshCost({1024, 1, 1});
  config::setNetwork(network_);
  db::setApplicationSupportDirectory(dir_->path() / "app");
  resetDatabases();
  chain::Web3Provider::install(nullptr);
}

void WalletTest::TearDown() {
  chain::Web3Provider::install(nullptr);
  db::setMemoryDb(nullptr);
  db::setServiceDb(nullptr);
  db::setPersonalizeDb(nullptr);
  db::setApplicationSupportDirectory(std::nullopt);
  config::setNetwork(Network::MAIN_NET);
  keystore::ScryptKdfParams::setFreshCost(keystore::ScryptKdfParams::kStandardCost);
  // Last, so the databases are let go of and the directory setting is cleared while the folder's
  // owner still exists.
  dir_.reset();
}

void WalletTest::resetDatabases() {
  db::setMemoryDb(std::make_shared<db::MemoryDb>());
  db::setServiceDb(std::make_shared<db::ServicesDb>());
  db::setPersonalizeDb(std::make_shared<db::PersonalizeDb>());
}

keystore::Keystore makeKeystore(const chain::Bytes& privateKey, const std::string& password,
                                const std::optional<keystore::ZorId>& zorId,
                                const std::string& name) {
  const chain::ECKeyPair keyPair(privateKey);
  keystore::Keystore keystore;
  keystore.crypto = keystore::Crypto::newInstance();
  chain::Bytes derived = keystore.crypto.asyncDeriveKey(password).get();
  keystore.crypto.encryptPrivateKey(derived, privateKey);
  secureWipe(derived);
  keystore.pubHash = chain::hex::encode(keyPair.pubKeyHash());
  keystore.ethereum = keystore::Ethereum::fromPrivateKey(privateKey);
  keystore.address = keystore.ethereum->address;
  keystore.bitcoin = keystore::Bitcoin::fromPrivateKey(privateKey);
  keystore.zorId = zorId;
  keystore.id = keystore.pubHash.substr(0, 8);
  keystore.name = name;
  keystore.role = "user";
  keystore.state = "active";
  keystore.createdAt = 1706745599000;
  keystore.version = 1;
  return keystore;
}

chain::Bytes testPrivateKey(int k) {
  chain::Bytes key(32, 0);
  // Keeps the key nonzero and below the secp256k1 order whatever k is.
  key[0] = 0x11;
  key[31] = static_cast<uint8_t>(k);
  // Only the low 16 bits of k count: 258 gives key[30] = 1 and key[31] = 2, while 65537 repeats
  // the key of 1.
  key[30] = static_cast<uint8_t>(k >> 8);
  return key;
}

}  // namespace zw::wallet::testing
