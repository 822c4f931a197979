#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/services_db.h"
#include "keystore/keystores.h"
#include "wallet/keystore_io/flow_progress.h"
#include "wallet/keystore_io/keystore_import_result.h"
#include "wallet/keystore_io/password_prompt.h"
#include "wallet/wallet_error.h"

namespace zw::wallet {

// A keystore file that cannot be imported; the kind says why (ImportUnreadable,
// ImportTooLarge, ImportNotText, ImportNotJson, ImportNotKeystores,
// ImportDamaged, ImportIncomplete, ImportEmpty) and the message names the
// file and the fault.
class KeystoreImportError : public WalletError {
 public:
  using WalletError::WalletError;
};

// Brings the keystores of a keystore file into the wallet, each
// re-encrypted under the wallet password.
//
// Nothing is stored unless everything succeeds: every keystore is decrypted
// with the file password (MAC and public-key hash checked) and re-encrypted
// first, and then all rows are written in one transaction. Copies of one
// keystore (same public-key hash) are collapsed before anything is derived.
// A keystore of the file that does not open or renew for any reason but the
// password is a KeystoreImportError (ImportDamaged) naming the file.
// Synchronous; runs on a worker.
class KeystoreImport {
 public:
  // Files larger than this are no keystore file.
  static constexpr std::uintmax_t kMaxFileBytes = 4 * 1024 * 1024;

  // Into the services database of the configuration.
  KeystoreImport();
  explicit KeystoreImport(std::shared_ptr<db::ServicesDb> database);

  // chosen: the path the user dropped or picked, none when dismissed.
  // Asks the file password, then the new wallet password (empty wallet) or
  // the present one (device authentication offered).
  KeystoreImportResult importKeystoreFromPlatformFile(
      const std::optional<std::filesystem::path>& chosen, PasswordPrompt& prompt,
      FlowProgress* progress = nullptr) const;

 private:
  // The two passwords of an import, wiped when the import ends.
  struct Passwords {
    std::string file;
    std::string wallet;
    ~Passwords();
  };

  // The steps of an import, in order. Each either gives what the next needs
  // or ends the import with an outcome.
  std::optional<KeystoreImportResult> askFilePassword(const keystore::Keystores& keystores,
                                                      PasswordPrompt& prompt,
                                                      FlowProgress* progress, Passwords& passwords,
                                                      std::vector<db::KeystoreData>& stored) const;
  std::optional<KeystoreImportResult> askWalletPassword(const std::vector<db::KeystoreData>& stored,
                                                        PasswordPrompt& prompt,
                                                        Passwords& passwords) const;
  std::vector<const keystore::Keystore*> keystoresToStore(const keystore::Keystores& keystores,
                                                          bool newWallet) const;
  void storeAll(const std::vector<keystore::Keystore>& renewed) const;

  std::shared_ptr<db::ServicesDb> database_;
};

}  // namespace zw::wallet
