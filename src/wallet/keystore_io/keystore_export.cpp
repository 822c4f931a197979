#include "wallet/keystore_io/keystore_export.h"

#include "common/atomic_file_writer.h"
#include "common/log.h"
#include "common/secure_memory.h"
#include "wallet/keystore_io/documents_directory.h"
#include "wallet/keystore_io/keystore_renewal.h"
#include "wallet/keystore_io/progress_scope.h"

namespace zw::wallet {
namespace {

constexpr const char* kPasswordEmpty = "wallet_send_input_password_is_empty";
constexpr const char* kPasswordCheck = "wallet_send_input_password_check";
constexpr const char* kPasswordCheckError = "wallet_send_input_password_check_error";

KeystoreFileResult endedEarly(KeystoreFileResult::Outcome outcome, std::string messageKey,
                              std::string detail = {}) {
  KeystoreFileResult result;
  result.outcome = outcome;
  result.messageKey = std::move(messageKey);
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
  if (keystores.empty()) return endedEarly(Outcome::EmptyList, "exporting_keystores_empty_list");

  std::string walletPassword = prompt
                                   .askPassword({"exporting_keystores_input_verify_password",
                                                 /*offerDeviceAuthentication=*/true,
                                                 /*typedTwice=*/false})
                                   .value_or("");
  WipeOnExit wipeWallet(walletPassword);
  if (walletPassword.empty()) return endedEarly(Outcome::PasswordEmpty, kPasswordEmpty);
  {
    ProgressScope checking(progress, kPasswordCheck);
    if (!keystores.front().crypto.asyncVerify(walletPassword).get()) {
      return endedEarly(Outcome::PasswordWrong, kPasswordCheckError);
    }
  }

  std::string exportPassword = prompt
                                   .askPassword({"exporting_keystores_input_new_password",
                                                 /*offerDeviceAuthentication=*/false,
                                                 /*typedTwice=*/true})
                                   .value_or("");
  WipeOnExit wipeExport(exportPassword);
  if (exportPassword.empty()) return endedEarly(Outcome::PasswordEmpty, kPasswordEmpty);

  ProgressScope exporting(progress, "exporting_keystores");
  std::vector<keystore::Keystore> renewed;
  renewed.reserve(keystores.size());
  for (const auto& keystore : keystores) {
    try {
      renewed.push_back(KeystoreRenewal::renewed(keystore, walletPassword, exportPassword));
    } catch (const KeystorePasswordMismatch& mismatch) {
      logPrint(LogChannel::ZorKey, mismatch.what());
      return endedEarly(Outcome::PasswordWrong, kPasswordCheckError, mismatch.pubHash());
    }
  }
  exporting.dismiss();
  return writeFile(ExportFileWriter::kExportPrefix, renewed);
}

KeystoreFileResult KeystoreExport::backupKeystoreToPlatformFileSystem(
    const std::vector<keystore::Keystore>& keystores) const {
  if (keystores.empty()) {
    return endedEarly(KeystoreFileResult::Outcome::EmptyList, "exporting_keystores_empty_list");
  }
  return writeFile(ExportFileWriter::kBackupPrefix, keystores);
}

KeystoreFileResult KeystoreExport::writeFile(std::string_view prefix,
                                             const std::vector<keystore::Keystore>& keystores) const {
  Json array = Json::array();
  for (const auto& keystore : keystores) array.push_back(keystore.toJson());

  KeystoreFileResult result;
  result.contents = array.dump();
  try {
    const std::filesystem::path file = writer_.write(prefix, *result.contents);
    logPrint(LogChannel::ZorKey, "exportFile : " + file.string() + " (" + describe(keystores) + ")");
    result.outcome = KeystoreFileResult::Outcome::Written;
    result.path = file;
    result.messageKey = "exporting_keystores_completed";
    result.detail = file.filename().string();
  } catch (const FileWriteError& error) {
    logPrint(LogChannel::ZorKey, std::string("reason : ") + error.what());
    result.outcome = KeystoreFileResult::Outcome::WriteFailed;
    result.detail = error.what();
  }
  return result;
}

}  // namespace zw::wallet
