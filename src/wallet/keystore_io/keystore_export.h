#pragma once

#include <vector>

#include "common/secure_memory.h"
#include "keystore/keystore.h"
#include "keystore/password_rule.h"
#include "wallet/keystore_io/export_file_writer.h"
#include "wallet/keystore_io/flow_progress.h"
#include "wallet/keystore_io/keystore_file_result.h"
#include "wallet/keystore_io/password_prompt.h"

namespace zw::wallet {

// Writes the wallet's keystores to a file of the export folder: an export
// under a new password ("export_<time>.zorkey"), or a backup as they are
// ("backup_<time>.zorkey"). The file is a JSON array of the keystores in
// list order, written atomically with mode 0600.
//
// Synchronous; runs on a worker (key derivation takes about a second per
// keystore with the program's scrypt cost).
class KeystoreExport {
 public:
  // Into the documents directory's "Kesto Exports" folder.
  KeystoreExport();
  explicit KeystoreExport(ExportFileWriter writer);

  // Asks the wallet password (device authentication offered) and checks it,
  // then the new export password (typed twice); re-encrypts copies of every
  // keystore, each decrypted and checked against its public-key hash first,
  // and writes them. The keystores given, and the stored ones, are not
  // changed. A keystore that the wallet password does not open ends the
  // export with PasswordWrong and no file.
  KeystoreFileResult exportKeystoreToPlatformFileSystem(
      const std::vector<keystore::Keystore>& keystores, PasswordPrompt& prompt,
      FlowProgress* progress = nullptr) const;

  // The export's two steps, for a caller that asks the passwords itself
  // between them (the application asks on its GUI thread, so that the
  // worker that opens keystores is never held while the person types).
  // Whether `walletPassword` opens the first keystore (one derivation).
  static bool checkWalletPassword(const std::vector<keystore::Keystore>& keystores,
                                  const SecretBuffer& walletPassword);

  // Everything after the questions: EmptyList and PasswordEmpty as above,
  // PasswordShort for an export password that does not meet a wallet
  // password's rule (keystore/password_rule.h), then re-encryption and the
  // file.
  KeystoreFileResult exportUnder(const std::vector<keystore::Keystore>& keystores,
                                 const SecretBuffer& walletPassword,
                                 const SecretBuffer& exportPassword,
                                 FlowProgress* progress = nullptr) const;

  // Writes the keystores unchanged; no prompt.
  KeystoreFileResult backupKeystoreToPlatformFileSystem(
      const std::vector<keystore::Keystore>& keystores) const;

  const ExportFileWriter& writer() const { return writer_; }

 private:
  KeystoreFileResult writeFile(std::string_view prefix,
                               const std::vector<keystore::Keystore>& keystores) const;

  ExportFileWriter writer_;
};

}  // namespace zw::wallet
