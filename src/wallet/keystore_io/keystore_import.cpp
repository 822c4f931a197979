#include "wallet/keystore_io/keystore_import.h"

#include <fstream>
#include <map>
#include <sstream>

#include "common/ascii_case.h"
#include "common/end_with_checker.h"
#include "common/hex_prefix.h"
#include "common/log.h"
#include "common/secure_memory.h"
#include "common/utf8_text.h"
#include "database/db_config.h"
#include "keystore/base58_error.h"
#include "keystore/keystore_error.h"
#include "wallet/keystore_io/keystore_renewal.h"
#include "wallet/keystore_io/progress_scope.h"

namespace zw::wallet {
namespace {

using Outcome = KeystoreImportResult::Outcome;
using ImportKind = WalletError::Kind;

KeystoreImportResult ended(Outcome outcome, std::string detail = {}) {
  KeystoreImportResult result;
  result.outcome = outcome;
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
// Whether the object has any of the members that name a keystore's key or
// addresses: one with none of them is some other JSON file, not a keystore
// with a part missing.
bool looksLikeAKeystore(const Json& object) {
  for (const char* member : {"crypto", "pubHash", "address", "zorId", "ethereum", "bitcoin"}) {
    if (object.contains(member)) return true;
  }
  return false;
}

void checkEveryKeystoreIsWhole(const Json& json, const keystore::Keystores& keystores,
                               const std::string& name) {
  for (size_t i = 0; i < keystores.length(); ++i) {
    const Json& object = json.is_array() ? json.at(i) : json;
    const keystore::Keystore& keystore = keystores[i];
    const bool whole = object.contains("crypto") && object["crypto"].is_object() &&
                       isHashText(keystore.pubHash) && keystore.crypto.ciphertext().size() >= 32 &&
                       keystore.crypto.mac().size() == 32;
    if (!whole) {
      throw KeystoreImportError(ImportKind::ImportIncomplete,
                                "keystore file holds an incomplete keystore (number " +
                                    std::to_string(i + 1) + "): " + name);
    }
  }
}

std::string readText(const std::filesystem::path& path) {
  const std::string name = path.string();
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) {
    throw KeystoreImportError(ImportKind::ImportUnreadable,
                              "cannot read keystore file " + name + ": " + error.message());
  }
  if (size > KeystoreImport::kMaxFileBytes) {
    throw KeystoreImportError(ImportKind::ImportTooLarge, "keystore file is too large: " + name);
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (!in && !in.eof()) {
    throw KeystoreImportError(ImportKind::ImportUnreadable, "cannot read keystore file " + name);
  }
  std::string text = buffer.str();
  if (!Utf8Text::isValid(text)) {
    throw KeystoreImportError(ImportKind::ImportNotText,
                              "keystore file is not UTF-8 text: " + name);
  }
  return text;
}

keystore::Keystores readKeystoreFile(const std::filesystem::path& path) {
  const std::string name = path.string();
  const std::string text = readText(path);
  try {
    const Json tree = json::parse<Json>(text);
    // Each object is looked at before any is read as a keystore: reading
    // gives every object a fresh crypto section, and a file of a million
    // empty objects cost seconds and most of a gigabyte before its first
    // was found to be none.
    const auto objects = tree.is_array() ? tree.size() : 1;
    for (size_t i = 0; i < objects; ++i) {
      const Json& object = tree.is_array() ? tree[i] : tree;
      if (!object.is_object() || !looksLikeAKeystore(object)) {
        throw KeystoreImportError(ImportKind::ImportNotKeystores,
                                  "keystore file holds something other than a keystore (number " +
                                      std::to_string(i + 1) + "): " + name);
      }
    }
    keystore::Keystores keystores = keystore::Keystores::fromJson(tree);
    if (keystores.isEmpty()) {
      throw KeystoreImportError(ImportKind::ImportEmpty,
                                "keystore file holds no keystore: " + name);
    }
    checkEveryKeystoreIsWhole(tree, keystores, name);
    return keystores;
  } catch (const KeystoreImportError&) {
    throw;
  } catch (const nlohmann::json::exception& e) {
    throw KeystoreImportError(ImportKind::ImportNotJson,
                              "keystore file is not valid JSON: " + name + ": " + e.what());
  } catch (const JsonTypeError& e) {
    throw KeystoreImportError(ImportKind::ImportNotKeystores,
                              "keystore file is not a keystore file: " + name + ": " + e.what());
  } catch (const keystore::KeystoreError& e) {
    throw KeystoreImportError(ImportKind::ImportDamaged,
                              "keystore file holds a damaged keystore: " + name + ": " + e.what());
  } catch (const chain::FormatError& e) {
    throw KeystoreImportError(ImportKind::ImportDamaged,
                              "keystore file holds a damaged keystore: " + name + ": " + e.what());
  } catch (const keystore::Base58Error& e) {
    // A Bitcoin address that does not read: no try of the same file opens it.
    throw KeystoreImportError(ImportKind::ImportDamaged,
                              "keystore file holds a damaged keystore: " + name + ": " + e.what());
  }
}

// A keystore of the file that reads but cannot be opened or renewed (its key
// is not the one its public data names, its ciphertext holds no key, its
// cost cannot be derived): the import's own failure, naming the file.
[[noreturn]] void throwDamaged(const std::string& name, const keystore::Keystore& keystore,
                               const keystore::KeystoreError& error) {
  throw KeystoreImportError(ImportKind::ImportDamaged,
                            "keystore file holds a damaged keystore: " + name + ": " +
                                keystore.pubHash + ": " + error.what());
}

// Counts and public-key hashes only: never a keystore's JSON.
void logParsed(const keystore::Keystores& keystores) {
  std::string hashes;
  for (const auto& keystore : keystores) hashes += " " + keystore.pubHash;
  logPrint(LogChannel::ZorKey,
           "parsedKeystores : " + std::to_string(keystores.length()) + " keystores" + hashes);
}

}  // namespace

KeystoreImport::KeystoreImport() : database_(db::serviceDb()) {}

KeystoreImport::KeystoreImport(std::shared_ptr<db::ServicesDb> database)
    : database_(std::move(database)) {}

KeystoreImportResult KeystoreImport::importKeystoreFromPlatformFile(
    const std::optional<std::filesystem::path>& chosen, PasswordPrompt& prompt,
    FlowProgress* progress) const {
  OpenedFile opened;
  if (auto ended = openFile(chosen, opened)) return *ended;
  SecretBuffer filePassword;
  // A mistyped file password is asked again: the person has the file in
  // hand and means to import it.
  for (bool again = false;; again = true) {
    filePassword = askSecret(prompt, fileQuestion(again));
    ProgressScope checking(progress, FlowStep::Importing);
    const auto refused = checkFilePassword(opened, filePassword);
    if (!refused) break;
    if (refused->outcome != Outcome::PasswordWrong) return *refused;
  }
  // So is the wallet's own: the file and its password are given already.
  for (bool again = false;; again = true) {
    const SecretBuffer walletPassword = askSecret(prompt, walletQuestion(opened, again));
    KeystoreImportResult result = importWith(opened, filePassword, walletPassword, progress);
    if (!wrongWalletPassword(result)) return result;
  }
}

std::optional<KeystoreImportResult> KeystoreImport::openFile(
    const std::optional<std::filesystem::path>& chosen, OpenedFile& opened) const {
  if (!chosen) return ended(Outcome::NoFile);
  if (!EndWithChecker::checkEndWith(chosen->string(), {".zorkey"})) {
    return ended(Outcome::Unusable, chosen->string());
  }
  opened.keystores = readKeystoreFile(*chosen);
  opened.name = chosen->string();
  logParsed(*opened.keystores);
  return std::nullopt;
}

std::optional<KeystoreImportResult> KeystoreImport::checkFilePassword(
    OpenedFile& opened, const SecretBuffer& filePassword) const {
  if (!opened.keystores) throw std::logic_error("no keystore file opened.");
  if (filePassword.empty()) return ended(Outcome::PasswordEmpty);
  bool opens = false;
  try {
    opens = filePassword.withString(
        [&](const std::string& password) { return (*opened.keystores)[0].crypto.verify(password); });
  } catch (const keystore::KeystoreError& error) {
    throwDamaged(opened.name, (*opened.keystores)[0], error);
  }
  if (!opens) return ended(Outcome::PasswordWrong);
  opened.stored = database_->allKeystoreList().get();
  return std::nullopt;
}

PasswordQuestion KeystoreImport::fileQuestion(bool askedAgain) {
  PasswordQuestion question{PasswordQuestion::Purpose::ImportFilePassword,
                            /*offerDeviceAuthentication=*/false, /*typedTwice=*/false};
  question.askedAgain = askedAgain;
  return question;
}

PasswordQuestion KeystoreImport::walletQuestion(const OpenedFile& opened, bool askedAgain) {
  // A new wallet takes the password given here; a wallet asks its own, which
  // device authentication may answer.
  PasswordQuestion question =
      opened.stored.empty()
          ? PasswordQuestion{PasswordQuestion::Purpose::ImportNewWalletPassword,
                             /*offerDeviceAuthentication=*/false, /*typedTwice=*/false}
          : PasswordQuestion{PasswordQuestion::Purpose::ImportWalletPassword,
                             /*offerDeviceAuthentication=*/true, /*typedTwice=*/false};
  question.askedAgain = askedAgain;
  return question;
}

bool KeystoreImport::wrongWalletPassword(const KeystoreImportResult& result) {
  // The file's password was checked before: importWith refuses only the
  // wallet's own as wrong.
  return result.outcome == Outcome::PasswordWrong;
}

KeystoreImportResult KeystoreImport::importWith(const OpenedFile& opened,
                                                const SecretBuffer& filePassword,
                                                const SecretBuffer& walletPassword,
                                                FlowProgress* progress) const {
  if (!opened.keystores) throw std::logic_error("no keystore file opened.");
  if (filePassword.empty() || walletPassword.empty()) return ended(Outcome::PasswordEmpty);
  std::string file(filePassword.view());
  WipeOnExit wipeFile(file);
  std::string wallet(walletPassword.view());
  WipeOnExit wipeWallet(wallet);

  ProgressScope importing(progress, FlowStep::Importing);
  const bool newWallet = opened.stored.empty();
  if (!newWallet) {
    // The password is held against the first stored keystore that reads: one
    // damaged from outside, which the other screens pass over, would
    // otherwise fail every import. When none reads, the first one's failure
    // is the import's.
    std::optional<keystore::Keystore> first;
    for (const db::KeystoreData& row : opened.stored) {
      try {
        first = keystore::Keystore::fromJson(json::parse<Json>(row.body));
        break;
      } catch (const std::exception&) {
        logCaughtFailure(LogChannel::ZorKey, "a stored keystore does not read: ");
      }
    }
    if (!first) first = keystore::Keystore::fromJson(json::parse<Json>(opened.stored.front().body));
    if (!first->crypto.verify(wallet)) return ended(Outcome::PasswordWrong);
  }

  const Plan plan = keystoresToStore(*opened.keystores, newWallet);
  // Every keystore is opened and re-encrypted before anything is written.
  std::vector<keystore::Keystore> renewed;
  for (const keystore::Keystore* keystore : plan.toStore) {
    try {
      renewed.push_back(KeystoreRenewal::renewed(*keystore, file, wallet));
    } catch (const KeystorePasswordMismatch& mismatch) {
      // Only the first keystore decides which file password is taken, so
      // no other answer could open this one and the first alike: asking
      // again cannot help, and both passwords given were right.
      logCaughtFailure(LogChannel::ZorKey, "");
      return ended(Outcome::PasswordsDiffer, mismatch.pubHash());
    } catch (const keystore::KeystoreError& error) {
      throwDamaged(opened.name, *keystore, error);
    }
  }
  storeAll(renewed);

  KeystoreImportResult result =
      ended(renewed.empty() ? Outcome::AlreadyPresent : Outcome::Imported);
  result.storedCount = renewed.size();
  result.presentCount = plan.present;
  return result;
}

KeystoreImport::Plan KeystoreImport::keystoresToStore(const keystore::Keystores& keystores,
                                                      bool newWallet) const {
  // One keystore per public-key hash, chosen before anything is derived: a
  // file may hold the same keystore thousands of times, and each copy would
  // cost two derivations only to be overwritten. A wallet keeps its own copy
  // of a keystore it holds already and takes the first of the file's; a new
  // wallet takes the file's last, as if each copy had overwritten the one
  // before. Either way in file order (of the copies taken).
  // The hash as the wallet stores it: a file may write "0x" and capitals.
  std::vector<std::string> hashes;
  hashes.reserve(keystores.length());
  for (size_t i = 0; i < keystores.length(); ++i) {
    hashes.push_back(asciiLowered(stripHexPrefix(keystores[i].pubHash)));
  }
  std::map<std::string_view, size_t> taken;
  for (size_t i = 0; i < keystores.length(); ++i) {
    if (newWallet) {
      taken[hashes[i]] = i;
    } else {
      taken.try_emplace(hashes[i], i);
    }
  }
  Plan plan;
  for (size_t i = 0; i < keystores.length(); ++i) {
    const keystore::Keystore& keystore = keystores[i];
    if (taken.at(hashes[i]) != i) continue;
    if (!newWallet && !database_->findKeystore(hashes[i]).get().empty()) {
      ++plan.present;
      continue;
    }
    plan.toStore.push_back(&keystore);
  }
  return plan;
}

void KeystoreImport::storeAll(const std::vector<keystore::Keystore>& renewed) const {
  int64_t priority = database_->latestKeystorePriority().getSingle().value_or(0);
  database_->batch([&](db::Batch& batch) {
    for (const auto& keystore : renewed) {
      batch.insertOrUpdate(database_->keystore(), db::KeystoreData(keystore.pubHash, priority++,
                                                                   keystore.toJson().dump()));
    }
  });
  logPrint(LogChannel::ZorKey, "imported " + std::to_string(renewed.size()) + " keystores");
}

}  // namespace zw::wallet
