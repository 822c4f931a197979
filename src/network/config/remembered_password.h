#pragma once

#include <memory>
#include <optional>
#include <string>

#include "keystore/keystore.h"
#include "network/config/shared_preferences.h"
#include "network/config/secret_store.h"

namespace zw::config {

// The one password the wallet remembers for device unlock. It is kept
// encrypted in the preferences ("crypto": a keystore crypto section whose
// 8-byte IV and ciphertext carry it) under a random 32-byte key that only the
// secure key store holds ("authentication", 64 lower-case hex digits), so
// neither store alone gives it away. AES-256-CBC with PKCS7 padding; the IV
// is the section's 8 IV bytes reversed, then the same 8 bytes.
//
// Synchronous (registration runs a key derivation): call it on a worker.
class RememberedPassword {
 public:
  static constexpr const char* kCryptoPreference = "crypto";
  static constexpr const char* kAuthenticationKey = "authentication";
  static constexpr const char* kProbeKey = "temp";

  // `store` may be null: this platform has no secure key store, so nothing
  // can be remembered and nothing is recalled.
  RememberedPassword(std::shared_ptr<SharedPreferences> preferences,
                     std::shared_ptr<SecretStore> store);

  // The device check's part: writes the empty probe entry and reads the
  // remembered key. Nothing without a store; what the store throws goes on.
  std::optional<std::string> probe();

  enum class Registration { Remembered, WrongPassword };
  // Checks `password` against `first` (the wallet's first keystore) and, when
  // it opens it, remembers it under a new key, replacing what was there. A
  // wrong password forgets what was remembered. Store failures throw.
  Registration remember(const std::string& password, const keystore::Keystore& first);

  // The password behind `storedKey`; nothing when it cannot be had (no
  // "crypto", a damaged section, a wrong key, text that is not UTF-8), in
  // which case both stored values are forgotten.
  std::optional<std::string> recall(const std::string& storedKey);

  // Removes both stored values.
  void forget();

 private:
  std::string decrypt(const std::string& storedKey) const;

  std::shared_ptr<SharedPreferences> preferences_;
  std::shared_ptr<SecretStore> store_;
};

}  // namespace zw::config
