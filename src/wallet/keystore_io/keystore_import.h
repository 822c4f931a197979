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
// password is a KeystoreImportError (ImportDamaged) naming the file; one
// that the file password does not open ends the import with
// PasswordsDiffer. Synchronous; runs on a worker.
class KeystoreImport {
 public:
  // Files larger than this are no keystore file.
  static constexpr std::uintmax_t kMaxFileBytes = 4 * 1024 * 1024;

  // Into the services database of the configuration.
  KeystoreImport();
  explicit KeystoreImport(std::shared_ptr<db::ServicesDb> database);

  // chosen: the path the user dropped or picked, none when dismissed.
  // Asks the file password (again, saying so, as long as the answer does not
  // open the file and the user gives one), then the new wallet password
  // (empty wallet) or the present one (device authentication offered; asked
  // again the same way while it is wrong).
  KeystoreImportResult importKeystoreFromPlatformFile(
      const std::optional<std::filesystem::path>& chosen, PasswordPrompt& prompt,
      FlowProgress* progress = nullptr) const;

  // The import's steps, for a caller that asks the passwords itself between
  // them (the application asks on its GUI thread, so that the worker that
  // opens keystores is never held while the person types). In order:
  // openFile, fileQuestion's password, checkFilePassword (a PasswordWrong
  // asks fileQuestion again with askedAgain set), walletQuestion's
  // password, importWith (a wrongWalletPassword outcome asks walletQuestion
  // again with askedAgain set).
  struct OpenedFile {
    std::string name;
    // Set by openFile.
    std::optional<keystore::Keystores> keystores;
    // The wallet's keystores, read once the file password opened the file.
    std::vector<db::KeystoreData> stored;
  };
  // The file's keystores, or the outcome that ends the import (NoFile,
  // Unusable); a KeystoreImportError for a file that is no keystore file.
  std::optional<KeystoreImportResult> openFile(const std::optional<std::filesystem::path>& chosen,
                                               OpenedFile& opened) const;
  // PasswordEmpty or PasswordWrong, or nothing when the password opens the
  // file's first keystore (and `opened.stored` is read).
  std::optional<KeystoreImportResult> checkFilePassword(OpenedFile& opened,
                                                        const SecretBuffer& filePassword) const;
  // The file password's question; `askedAgain` after a wrong answer.
  static PasswordQuestion fileQuestion(bool askedAgain = false);
  // The wallet password's question: a new one for an empty wallet, else its
  // own; `askedAgain` after a wrong answer.
  static PasswordQuestion walletQuestion(const OpenedFile& opened, bool askedAgain = false);
  // Everything after the questions. The wallet's password is checked
  // before anything is opened or written. Counts what it stored and what
  // the wallet held already.
  KeystoreImportResult importWith(const OpenedFile& opened, const SecretBuffer& filePassword,
                                  const SecretBuffer& walletPassword,
                                  FlowProgress* progress = nullptr) const;
  // Whether importWith ended on the wallet's own password, which may be
  // asked again.
  static bool wrongWalletPassword(const KeystoreImportResult& result);

 private:
  // The file's keystores the wallet lacks, one per public-key hash, and how
  // many it holds already.
  struct Plan {
    std::vector<const keystore::Keystore*> toStore;
    size_t present = 0;
  };
  Plan keystoresToStore(const keystore::Keystores& keystores, bool newWallet) const;
  void storeAll(const std::vector<keystore::Keystore>& renewed) const;

  std::shared_ptr<db::ServicesDb> database_;
};

}  // namespace zw::wallet
