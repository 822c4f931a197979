#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "database/services_db.h"
#include "wallet/keystore_io/flow_progress.h"
#include "wallet/keystore_io/keystore_import_result.h"
#include "wallet/keystore_io/password_prompt.h"

namespace zw::wallet {

// A keystore file that cannot be imported: unreadable, too large, not
// UTF-8, not keystore JSON, or holding no keystore. The message names the
// file and the fault.
class KeystoreImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Brings the keystores of a keystore file into the wallet, each
// re-encrypted under the wallet password.
//
// Nothing is stored unless everything succeeds: every keystore is decrypted
// with the file password (MAC and public-key hash checked) and re-encrypted
// first, and then all rows are written in one transaction. Synchronous;
// runs on a worker.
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
  std::shared_ptr<db::ServicesDb> database_;
};

}  // namespace zw::wallet
