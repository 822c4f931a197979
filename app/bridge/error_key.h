#pragma once

#include <QMap>
#include <QString>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

#include "keystore/keystore_error.h"
#include "wallet/keystore_io/flow_progress.h"
#include "wallet/keystore_io/keystore_file_result.h"
#include "wallet/keystore_io/keystore_import_result.h"
#include "wallet/partner/partner_error.h"
#include "wallet/wallet_error.h"

namespace zw::bridge {

// A failure the application words itself (a deep link that names no coin, a
// page asking for a wallet that does not exist): it carries the translation
// key of what the person reads, a literal (the key outlives every copy of the
// error). what() is the key, for the log.
class KeyedError : public std::runtime_error {
 public:
  explicit KeyedError(std::string_view key) : std::runtime_error(std::string(key)), key_(key) {}

  std::string_view key() const { return key_; }

 private:
  std::string_view key_;
};

// The translation key of the message a person sees when a core operation
// fails: the one place that turns core errors into user-facing text. It reads
// the error's type and kind, never its message, which stays for the log.
// Never throws; an unknown failure gives "unknown_error".
std::string_view errorKey(const std::exception_ptr& error) noexcept;

// The same, one kind at a time, for the kinds screens meet themselves (the
// network's kinds are read only through the exception form above, so that
// screens need not see HTTP or updater headers).
std::string_view errorKey(keystore::KeystoreError::Kind kind) noexcept;
std::string_view errorKey(wallet::WalletError::Kind kind) noexcept;
std::string_view errorKey(wallet::PartnerError::Kind kind) noexcept;

// How a keystore file's import that threw reads: only a file that cannot be
// read or is no keystore file is the file's fault ("can_not_use", to be
// followed by the file's name). A database that cannot read or store the
// wallets says so and that the file is fine: a person told their file
// cannot be used may throw a good backup away.
std::string_view importFailureKey(const std::exception_ptr& error) noexcept;
// Why a keystore file is of no use, for the line under "can_not_use": it
// cannot be read, is too large, is no keystore file, holds no wallet, or
// holds a damaged one. `error` is what the import threw; none when the
// import refused the file by its name. Empty for a failure that is not the
// file's.
std::string_view unusableFileReasonKey(const std::exception_ptr& error) noexcept;

// The file name of the library whose opening failed ("libcurl.so.4"), for
// the message of "error_library_missing"; empty for every other failure.
std::string missingLibrary(const std::exception_ptr& error) noexcept;

// What follows the translated message: the words of someone outside the
// wallet that a failure carries for the person (a partner's refusal),
// shortened and stripped of control characters; or, for partner
// transactions whose outcome is unknown, the wallet's own hash of each, one
// per line, each line begun with a line break. Empty for every other
// failure.
std::string errorDetail(const std::exception_ptr& error) noexcept;

// A message that names values: its translation key and what each of its
// placeholders ("{imported}") stands for.
struct KeyedText {
  std::string_view key;
  QMap<QString, QString> values;
};

// The translation keys of how the keystore file flows ended and of the step
// they are at.
std::string_view outcomeKey(wallet::KeystoreFileResult::Outcome outcome) noexcept;
std::string_view stepKey(wallet::FlowStep step) noexcept;
// How an import ended: an import that stored nothing does not read as one
// that did, and one that did says how many wallets it brought and how many
// were there already ({imported}, {present}, {total}).
KeyedText outcomeText(const wallet::KeystoreImportResult& result);

}  // namespace zw::bridge
