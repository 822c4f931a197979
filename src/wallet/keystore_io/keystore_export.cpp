/*
 * Writes a list of keystores as a JSON array, either re-encrypted under a new password or
 * unchanged as a backup. The prompting export checks the wallet password, asks for the new one and
 * hands both to exportUnder, which repeats the cheap checks because callers may enter there
 * directly. Both routes end in writeFile, the one place that touches the disk, so a flow that ends
 * early leaves no file.
 */
#include "wallet/keystore_io/keystore_export.h"

#include "common/atomic_file_writer.h"
#include "common/log.h"
#include "common/secure_memory.h"
#include "common/documents_directory.h"
#include "wallet/keystore_io/keystore_renewal.h"
#include "wallet/keystore_io/progress_scope.h"

namespace zw::wallet {
namespace {

// Path and contents stay unset, which is what makes toMap return an empty map for these outcomes.
KeystoreFileResult endedEarly(KeystoreFileResult::Outcome outcome, std::string detail = {}) {
  KeystoreFileResult result;
  result.outcome = outcome;
  result.detail = std::move(detail);
  return result;
}

// Counts and public-key hashes only: never a keystore's JSON.
std::string describe(const std::vector<keystore::Keystore>& keystores) {
  std::string text = std::to_string(keystores.size()) + " keystores";
  for (const auto& keystore : keystores) text += " " + keystore.pubHash;
  return text;
}

}  // namespace

KeystoreExport::KeystoreExport() : writer_(DocumentsDirectory::exportFolder()) {}

KeystoreExport::KeystoreExport(ExportFileWriter writer) : writer_(std::move(writer)) {}

KeystoreFileResult KeystoreExport::exportKeystoreToPlatformFileSystem(
    const std::vector<keystore::Keystore>& keystores, PasswordPrompt& prompt,
    FlowProgress* progress) const {
  using Outcome = KeystoreFileResult::Outcome;
  if (keystores.empty()) return endedEarly(Outcome::EmptyList);

  const SecretBuffer walletPassword = askSecret(
      prompt, {PasswordQuestion::Purpose::ExportWalletPassword,
               /*offerDeviceAuthentication=*/true, /*typedTwice=*/false});
  if (walletPassword.empty()) return endedEarly(Outcome::PasswordEmpty);
  {
    // The block ends this step's scope before the next question is asked, so the checking progress
    // does not outlast the check.
    ProgressScope checking(progress, FlowStep::CheckingPassword);
    // Tests the first keystore only, to catch a mistyped password before asking for a new one. A
    // later keystore under a different password is found in exportUnder.
    if (!checkWalletPassword(keystores, walletPassword)) return endedEarly(Outcome::PasswordWrong);
  }

  const SecretBuffer exportPassword =
      askSecret(prompt, {PasswordQuestion::Purpose::ExportNewPassword,
                         /*offerDeviceAuthentication=*/false, /*typedTwice=*/true});
  return exportUnder(keystores, walletPassword, exportPassword, progress);
}

bool KeystoreExport::checkWalletPassword(const std::vector<keystore::Keystore>& keystores,
                                         const SecretBuffer& walletPassword) {
  // Calling front() on an empty vector is undefined, so this guard has to stay ahead of it.
  if (keystores.empty()) return false;
  return walletPassword.withString(
      [&](const std::string& password) { return keystores.front().crypto.verify(password); });
}

KeystoreFileResult KeystoreExport::exportUnder(const std::vector<keystore::Keystore>& keystores,
                                               const SecretBuffer& walletPassword,
                                               const SecretBuffer& exportPassword,
                                               FlowProgress* progress) const {
  using Outcome = KeystoreFileResult::Outcome;
  if (keystores.empty()) return endedEarly(Outcome::EmptyList);
  if (walletPassword.empty() || exportPassword.empty()) {
    return endedEarly(Outcome::PasswordEmpty);
  }
  // The file carries every wallet's key: its password is held to at least
  // the rule a wallet's own password follows.
  if (!exportPassword.withString(
          [](const std::string& text) { return keystore::meetsPasswordRule(text); })) {
    return endedEarly(Outcome::PasswordShort);
  }
  // The renewal is called with std::string, so both secrets are copied out of their buffers. Each
  // wiper is declared right after its string and is therefore destroyed first, clearing the text
  // while it still exists, on early returns and exceptions too.
  std::string wallet(walletPassword.view());
  WipeOnExit wipeWallet(wallet);
  std::string exportText(exportPassword.view());
  WipeOnExit wipeExport(exportText);

  ProgressScope exporting(progress, FlowStep::Exporting);
  std::vector<keystore::Keystore> renewed;
  renewed.reserve(keystores.size());
  // All copies are collected before anything is written. If the third of five keystores does not
  // open, the two already renewed are dropped and the result carries the third one's public-key
  // hash.
  for (const auto& keystore : keystores) {
    try {
      renewed.push_back(KeystoreRenewal::renewed(keystore, wallet, exportText));
    } catch (const KeystorePasswordMismatch& mismatch) {
      logCaughtFailure(LogChannel::ZorKey, "");
      return endedEarly(Outcome::PasswordWrong, mismatch.pubHash());
    }
  }
  // Ends the progress before the file is written; leaving it to the scope would keep it up until
  // after writeFile returns.
  exporting.dismiss();
  return writeFile(ExportFileWriter::kExportPrefix, renewed);
}

KeystoreFileResult KeystoreExport::backupKeystoreToPlatformFileSystem(
    const std::vector<keystore::Keystore>& keystores) const {
  if (keystores.empty()) {
    return endedEarly(KeystoreFileResult::Outcome::EmptyList);
  }
  // The keystores keep their present encryption, so no password is needed or checked.
  return writeFile(ExportFileWriter::kBackupPrefix, keystores);
}

KeystoreFileResult KeystoreExport::writeFile(std::string_view prefix,
                                             const std::vector<keystore::Keystore>& keystores) const {
  Json array = Json::array();
  for (const auto& keystore : keystores) array.push_back(keystore.toJson());

  KeystoreFileResult result;
  // Set before the write is tried, so a failed write still returns the JSON to the caller along
  // with the error text.
  result.contents = array.dump();
  try {
    const std::filesystem::path file = writer_.write(prefix, *result.contents);
    logPrint(LogChannel::ZorKey, "exportFile : " + file.string() + " (" + describe(keystores) + ")");
    result.outcome = KeystoreFileResult::Outcome::Written;
    result.path = file;
    result.detail = file.filename().string();
  } catch (const FileWriteError& error) {
    // Only a FileWriteError becomes an outcome; other exceptions leave this method.
    logCaughtFailure(LogChannel::ZorKey, "reason : ");
    result.outcome = KeystoreFileResult::Outcome::WriteFailed;
    result.detail = error.what();
  }
  return result;
}

}  // namespace zw::wallet
