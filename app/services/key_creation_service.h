#pragma once

#include <qcoro/qcorotask.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "keystore/keystore.h"
#include "keystore/new_key.h"
#include "keystore/zor_id.h"
#include "network/join/key_creation.h"

namespace zw::services {

// The steps of making a new wallet that leave the GUI thread: the citizen
// registration and the wait for the chain (pool lane), the keystore sealed
// under the password (keystore lane: one scrypt at a time), and the backup
// file written and read back (pool lane).
class KeyCreationService {
 public:
  // The form's rules and the wait, as the core states them.
  using CitizenPoll = net::key_creation::CitizenPoll;
  static bool canCreate(std::u16string_view name, std::u16string_view password,
                        std::u16string_view confirmation) {
    return net::key_creation::canCreate(name, password, confirmation);
  }
  static constexpr const char* kNamePattern = net::key_creation::kNamePattern;

  // The registered identity and the chain's record of the citizen.
  struct Registration {
    Registration() = default;
    keystore::ZorId zorId;
    std::string role;
    std::string state;
  };

  // Registers `pubHash` under `name` (the device's formed locale) and waits
  // until the chain knows the citizen. Nothing when the service refuses or
  // names no usable identity; a bridge::KeyedError "join_create_unconfirmed"
  // when the chain does not learn of the citizen in time; a failed
  // transport is thrown.
  static QCoro::Task<std::optional<Registration>> registerCitizen(std::string name,
                                                                  std::string pubHash,
                                                                  CitizenPoll poll);
  // The keystore of `key` under `password`, which is wiped once used.
  static QCoro::Task<keystore::Keystore> seal(std::shared_ptr<const keystore::NewKey> key,
                                              std::shared_ptr<std::string> password,
                                              keystore::KeystoreProfile profile);
  // Writes a backup file of `keystore` alone and reads it back: the file
  // when it holds exactly the keystore, nothing otherwise (logged).
  static QCoro::Task<std::optional<std::filesystem::path>> backup(keystore::Keystore keystore);
};

// Reads the backup file back: true when it holds exactly `keystore`.
bool backupHolds(const std::filesystem::path& file, const keystore::Keystore& keystore);

}  // namespace zw::services
