#include "wallet/keystore_io/keystore_import.h"

#include <fstream>
#include <set>
#include <sstream>

#include "common/json_reader.h"
#include "common/log.h"
#include "common/secure_memory.h"
#include "database/db_config.h"
#include "keystore/keystore_error.h"
#include "keystore/keystores.h"
#include "wallet/keystore_io/end_with_checker.h"
#include "wallet/keystore_io/keystore_renewal.h"
#include "wallet/keystore_io/progress_scope.h"
#include "wallet/keystore_io/utf8_text.h"

namespace zw::wallet {
namespace {

using Outcome = KeystoreImportResult::Outcome;

constexpr const char* kPasswordEmpty = "wallet_send_input_password_is_empty";
constexpr const char* kPasswordCheckError = "wallet_send_input_password_check_error";
constexpr const char* kImporting = "importing_keystores";

KeystoreImportResult ended(Outcome outcome, std::string messageKey = {}, std::string detail = {}) {
  KeystoreImportResult result;
  result.outcome = outcome;
  result.messageKey = std::move(messageKey);
  result.detail = std::move(detail);
  return result;
}

bool isHashText(std::string_view text) {
  text = stripHexPrefix(text);
  return text.size() == 40 &&
         text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

// The keystore reader fills what an object lacks with defaults (even a
// fresh crypto section), so any JSON object would read as a keystore. A
// file from outside must carry every keystore whole.
void checkEveryKeystoreIsWhole(const Json& json, const keystore::Keystores& keystores,
                               const std::string& name) {
  const Json objects = json.is_array() ? json : Json::array({json});
  for (size_t i = 0; i < keystores.length(); ++i) {
    const auto& object = objects.at(i);
    const keystore::Keystore& keystore = keystores[i];
    const bool whole = object.contains("crypto") && object["crypto"].is_object() &&
                       isHashText(keystore.pubHash) &&
                       keystore.crypto.ciphertext().size() >= 32 &&
                       keystore.crypto.mac().size() == 32;
    if (!whole) {
      throw KeystoreImportError("keystore file holds an incomplete keystore (number " +
                                std::to_string(i + 1) + "): " + name);
    }
  }
}

keystore::Keystores readKeystoreFile(const std::filesystem::path& path) {
  const std::string name = path.string();
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) throw KeystoreImportError("cannot read keystore file " + name + ": " + error.message());
  if (size > KeystoreImport::kMaxFileBytes) {
    throw KeystoreImportError("keystore file is too large: " + name);
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (!in && !in.eof()) throw KeystoreImportError("cannot read keystore file " + name);
  const std::string text = buffer.str();
  if (!Utf8Text::isValid(text)) throw KeystoreImportError("keystore file is not UTF-8 text: " + name);
  try {
    keystore::Keystores keystores = keystore::Keystores::fromJsonString(text);
    if (keystores.isEmpty()) throw KeystoreImportError("keystore file holds no keystore: " + name);
    checkEveryKeystoreIsWhole(json::parse<Json>(text), keystores, name);
    return keystores;
  } catch (const KeystoreImportError&) {
    throw;
  } catch (const nlohmann::json::exception& e) {
    throw KeystoreImportError("keystore file is not valid JSON: " + name + ": " + e.what());
  } catch (const JsonTypeError& e) {
    throw KeystoreImportError("keystore file is not a keystore file: " + name + ": " + e.what());
  } catch (const keystore::KeystoreError& e) {
    throw KeystoreImportError("keystore file holds a damaged keystore: " + name + ": " + e.what());
  } catch (const chain::FormatError& e) {
    throw KeystoreImportError("keystore file holds a damaged keystore: " + name + ": " + e.what());
  }
}

}  // namespace

KeystoreImport::KeystoreImport() : database_(db::serviceDb()) {}

KeystoreImport::KeystoreImport(std::shared_ptr<db::ServicesDb> database)
    : database_(std::move(database)) {}

KeystoreImportResult KeystoreImport::importKeystoreFromPlatformFile(
    const std::optional<std::filesystem::path>& chosen, PasswordPrompt& prompt,
    FlowProgress* progress) const {
  if (!chosen) return ended(Outcome::NoFile);
  const std::filesystem::path& path = *chosen;
  if (!EndWithChecker::checkEndWith(path.string(), {".zorkey"})) {
    return ended(Outcome::Unusable, "can_not_use", path.string());
  }

  const keystore::Keystores keystores = readKeystoreFile(path);
  {
    std::string hashes;
    for (const auto& keystore : keystores) hashes += " " + keystore.pubHash;
    logPrint(LogChannel::ZorKey,
             "parsedKeystores : " + std::to_string(keystores.length()) + " keystores" + hashes);
  }

  std::string filePassword = prompt
                                 .askPassword({"importing_keystores_input_password",
                                               /*offerDeviceAuthentication=*/false,
                                               /*typedTwice=*/false})
                                 .value_or("");
  WipeOnExit wipeFile(filePassword);
  if (filePassword.empty()) return ended(Outcome::PasswordEmpty, kPasswordEmpty);

  std::vector<db::KeystoreData> storedRows;
  {
    ProgressScope checking(progress, kImporting);
    if (!keystores[0].crypto.asyncVerify(filePassword).get()) {
      return ended(Outcome::PasswordWrong, kPasswordCheckError);
    }
    storedRows = database_->allKeystoreList().get();
  }

  const bool newWallet = storedRows.empty();
  std::string walletPassword =
      prompt
          .askPassword(newWallet ? PasswordQuestion{"importing_keystores_input_new_password",
                                                    /*offerDeviceAuthentication=*/false,
                                                    /*typedTwice=*/false}
                                 : PasswordQuestion{"importing_keystores_input_verify_password",
                                                    /*offerDeviceAuthentication=*/true,
                                                    /*typedTwice=*/false})
          .value_or("");
  WipeOnExit wipeWallet(walletPassword);
  if (walletPassword.empty()) return ended(Outcome::PasswordEmpty, kPasswordEmpty);

  ProgressScope importing(progress, kImporting);
  if (!newWallet) {
    const auto first = keystore::Keystore::fromJson(json::parse<Json>(storedRows.front().body));
    if (!first.crypto.asyncVerify(walletPassword).get()) {
      return ended(Outcome::PasswordWrong, kPasswordCheckError);
    }
  }

  // Which keystores become rows, in file order. A wallet keeps its own copy
  // of a keystore it holds already; in a new wallet a keystore that occurs
  // twice in the file ends as one row holding the later one.
  std::vector<const keystore::Keystore*> toStore;
  std::set<std::string> queued;
  for (const auto& keystore : keystores) {
    if (!newWallet) {
      if (queued.count(keystore.pubHash) != 0) continue;
      if (!database_->findKeystore(keystore.pubHash).get().empty()) continue;
    }
    queued.insert(keystore.pubHash);
    toStore.push_back(&keystore);
  }

  // Every keystore is opened and re-encrypted before anything is written.
  std::vector<keystore::Keystore> renewed;
  renewed.reserve(toStore.size());
  for (const keystore::Keystore* keystore : toStore) {
    try {
      renewed.push_back(KeystoreRenewal::renewed(*keystore, filePassword, walletPassword));
    } catch (const KeystorePasswordMismatch& mismatch) {
      logPrint(LogChannel::ZorKey, mismatch.what());
      return ended(Outcome::PasswordWrong, kPasswordCheckError, mismatch.pubHash());
    }
  }

  int64_t priority = database_->latestKeystorePriority().getSingle().value_or(0);
  database_->batch([&](db::Batch& batch) {
    for (const auto& keystore : renewed) {
      batch.insertOrUpdate(database_->keystore(),
                           db::KeystoreData(keystore.pubHash, priority++, keystore.toJson().dump()));
    }
  });
  logPrint(LogChannel::ZorKey, "imported " + std::to_string(renewed.size()) + " keystores");

  KeystoreImportResult result = ended(Outcome::Imported);
  result.storedCount = renewed.size();
  return result;
}

}  // namespace zw::wallet
