#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>

#include "common/secure_memory.h"
#include "wallet/keystore_io/password_prompt.h"

namespace zw::screens {

// The person-facing side of a keystore import: choosing the file and
// answering its password questions. The real one uses the system's file
// dialog and a password sheet; tests put a scripted one in its place.
// GUI thread.
class ImportPrompts {
 public:
  virtual ~ImportPrompts() = default;
  // The chosen file; nothing when the person cancels.
  virtual QCoro::Task<std::optional<std::filesystem::path>> pickFile() = 0;
  // One password; nothing (or empty) when the person gives none.
  virtual QCoro::Task<std::optional<SecretBuffer>> askPassword(
      wallet::PasswordQuestion question) = 0;
};

// The system's file dialog and the password sheet, both opened on `window`;
// the program provides them on its window (frame::provide<ImportPrompts>).
std::shared_ptr<ImportPrompts> desktopImportPrompts(QWidget* window);

// How an import from the introduction ended.
enum class ImportEnd {
  Stored,     // the keystores are in the wallet
  Cancelled,  // the person closed the file dialog or gave no password
  Refused,    // the file is no keystore file of ours, or cannot be read
};
struct ImportOutcome {
  ImportEnd end = ImportEnd::Refused;
  // What the person reads, translated: how many wallets came in, or why
  // the file was refused (the file named back to them, or that its
  // wallets do not all open with the password given). Empty when cancelled.
  QString message;
};

// Lets the person pick a keystore file and imports it into the wallet
// (asks the file's password, then the wallet's, each before the keystore
// work it unlocks), with progress on screen, through the prompts provided
// on the window of `from`.
QCoro::Task<ImportOutcome> importKeystoreFromPlatformFile(const QWidget* from);

}  // namespace zw::screens
