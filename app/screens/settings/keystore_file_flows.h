#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>

#include "common/secure_memory.h"
#include "wallet/keystore_io/keystore_file_result.h"
#include "wallet/keystore_io/keystore_import_result.h"
#include "wallet/keystore_io/password_prompt.h"

namespace zw::settings {

// The keystore file flows (export under a new password, import of a file)
// with their questions asked on the GUI thread between the steps: the
// worker lane that opens keystores is taken only for each step's work,
// never while a password sheet waits for the person. Start on the GUI
// thread. A file that is no keystore file, or a database that fails,
// throws what the core threw.
class KeystoreFileFlows {
 public:
  // One password; nothing (or empty) when the person gave none.
  using Ask = std::function<QCoro::Task<std::optional<SecretBuffer>>(wallet::PasswordQuestion)>;
  // The translation key of the step at work, the empty text when none is.
  using Progress = std::function<void(const QString& key)>;

  // Asks the wallet password and checks it (asking again, with
  // PasswordQuestion::askedAgain, while the answer is wrong), then the new
  // export password (typed twice), and writes the wallet's keystores under
  // it.
  static QCoro::Task<wallet::KeystoreFileResult> exportAll(Ask ask, Progress progress);
  // Reads `chosen`, asks its password and checks it (asking again, with
  // PasswordQuestion::askedAgain, while the answer is wrong), then the
  // wallet's password (a new one for an empty wallet; its own asked again
  // the same way), and stores its keystores.
  static QCoro::Task<wallet::KeystoreImportResult> importFile(
      std::optional<std::filesystem::path> chosen, Ask ask, Progress progress);

  // What follows "can_not_use" for a file the import could not use: the
  // file's path, so the person knows which one, and why it is of no use.
  // `failure` as for bridge::unusableFileReasonKey.
  static QString unusableFileDetail(const QString& path, const std::exception_ptr& failure);
};

}  // namespace zw::settings
