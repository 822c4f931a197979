/*
 * Turns failures and flow results into translation keys for the messages a person reads. A failure
 * arrives as a std::exception_ptr. It is rethrown inside the function that examines it, and the
 * first matching catch clause picks the key, handing the kind to a per-kind overload where the
 * type has one. The companion functions take the same pointer and read what goes with the message:
 * the reason a file is of no use, a library's name, a partner's words or transaction hashes.
 * Outcome and step enums are mapped directly. Nothing here keeps state between calls.
 */
#include "bridge/error_key.h"

#include <string>

#include "chain_client/core/request/rpc_status_error.h"
#include "chain_client/http/http_error.h"
#include "chain_client/protocol/web3_service_source.h"
#include "chain_client/utils/json_format_error.h"
#include "common/atomic_file_writer.h"
#include "common/json_reader.h"
#include "common/runtime_library.h"
#include "common/private_folder.h"
#include "database/database_error.h"
#include "network/config/atomic_file.h"
#include "network/config/origin.h"
#include "network/config/shared_preferences.h"
#include "network/explorer/not_support_exception.h"
#include "network/initialize/api_list_error.h"
#include "network/initialize/node_list.h"
#include "network/updater/coin_list_updater.h"

namespace zw::bridge {
namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators points at a kind
// added later. Kinds that break out, and values outside the enumeration, get the general network
// message.
std::string_view errorKey(chain::HttpError::Kind kind) noexcept {
  using Kind = chain::HttpError::Kind;
  switch (kind) {
    case Kind::BadCertificate:
    case Kind::Tls:
      return "error_server_certificate";
    case Kind::Timeout:
      return "error_network_timeout";
    case Kind::HostNotFound:
    case Kind::ConnectFailed:
    case Kind::ConnectionClosed:
      return "error_network_unreachable";
    case Kind::InvalidUrl:
    case Kind::ResponseTooLarge:
    case Kind::ClientClosed:
    case Kind::Other:
      break;
  }
  return "error_network";
}

// Every kind reads the same to the person. They are still listed one by one so that a new kind has
// to be placed here deliberately instead of slipping into the shared key.
std::string_view errorKey(net::ServiceReplyError::Kind kind) noexcept {
  using Kind = net::ServiceReplyError::Kind;
  switch (kind) {
    case Kind::CoinListStatus:
    case Kind::CoinListNotJson:
    case Kind::CoinListMalformed:
    case Kind::MarketDataNotJson:
    case Kind::MarketDataMalformed:
      break;
  }
  return "error_server_reply";
}

std::string_view errorKey(net::NodeListError::Kind kind) noexcept {
  using Kind = net::NodeListError::Kind;
  switch (kind) {
    case Kind::Status:
    case Kind::NotJson:
    case Kind::NotAList:
      break;
  }
  return "error_server_reply";
}

// What the screen shows of a partner's own words: shortened and on one
// line; nothing when they are none or only blanks.
std::string partnerWords(const wallet::PartnerError& error) {
  // Building the string can throw, and errorKey calls this from inside a catch handler of a
  // noexcept function, where an escaping exception would end the program.
  try {
    std::string said = wallet::partnerText(error.what());
    // An empty text and one of blanks alone both give npos: " \t " becomes "", while " no " is
    // kept with its blanks.
    if (said.find_first_not_of(" \t") == std::string::npos) said.clear();
    return said;
  } catch (...) {
    return {};  // without its detail the message still says what happened
  }
}
}  // namespace

// A wrong password is the one kind the person can cure by typing again, so it alone gets its own
// message. The rest share the keystore file message.
std::string_view errorKey(keystore::KeystoreError::Kind kind) noexcept {
  using Kind = keystore::KeystoreError::Kind;
  switch (kind) {
    case Kind::WrongPassword:
      return "wallet_send_input_password_check_error";
    case Kind::MissingCipher:
    case Kind::InvalidIv:
    case Kind::MissingKdf:
    case Kind::InvalidKdfParams:
    case Kind::InvalidSalt:
    case Kind::InvalidCiphertext:
    case Kind::InvalidMac:
    case Kind::KeyMismatch:
    case Kind::InvalidBitcoinAddress:
    case Kind::DerivationFailed:
    case Kind::UnsupportedOperation:
      break;
  }
  return "error_keystore_file";
}

// Maps each wallet failure to its message. The import kinds fold into one key here because
// unusableFileReasonKey tells them apart on a line of its own, so a new import kind needs a place
// in both functions.
std::string_view errorKey(wallet::WalletError::Kind kind) noexcept {
  using Kind = wallet::WalletError::Kind;
  switch (kind) {
    case Kind::UnsupportedOperation:
      return "not_supported";
    case Kind::NonceUnavailable:
      return "error_server_reply";
    case Kind::TransactionRejected:
      return "wallet_send_transaction_rejected";
    case Kind::OutcomeUnknown:
      return "wallet_send_outcome_unknown";
    case Kind::GasEstimateFailed:
      return "wallet_send_gas_estimate_error";
    case Kind::TokenDecimalsUnreadable:
      return "wallet_send_token_decimals_error";
    case Kind::InvalidAmount:
      return "wallet_send_amount_error";
    case Kind::WrongPassword:
      return "wallet_send_input_password_check_error";
    case Kind::ImportUnreadable:
    case Kind::ImportTooLarge:
    case Kind::ImportNotText:
    case Kind::ImportNotJson:
    case Kind::ImportNotKeystores:
    case Kind::ImportDamaged:
    case Kind::ImportIncomplete:
    case Kind::ImportEmpty:
      return "can_not_use";
    case Kind::DriveRequestFailed:
      return "error_network";
    case Kind::DriveFileNotFound:
      return "error_file";
    case Kind::HistoryUndecodable:
      return "history_detail_cannot_decode";
  }
  // Reached only by a value that matches no enumerator, since each case above returns.
  return "unknown_error";
}

// Sees the kind alone, so it cannot tell whether the partner's words are there to follow
// "external_interface_partner_says". The exception form makes that check before it calls this.
std::string_view errorKey(wallet::PartnerError::Kind kind) noexcept {
  using Kind = wallet::PartnerError::Kind;
  switch (kind) {
    case Kind::SessionNotFound:
    case Kind::SessionExpired:
    case Kind::SessionKeyUnusable:
      return "external_interface_session_restore_fail";
    case Kind::KeystoreNotFound:
      return "external_interface_session_keystore_not_found";
    case Kind::AddressRefused:
      return "external_interface_address_refused";
    case Kind::PullRefused:
    case Kind::AuthKeyMissing:
      // Followed by the partner's own words (errorDetail).
      return "external_interface_partner_says";
    case Kind::PulledDataEmpty:
    case Kind::NonceRequestRefused:
    case Kind::NonceUnavailable:
      return "external_interface_generic_service_error";
    case Kind::OperationDataMissing:
    case Kind::BillMissing:
    case Kind::OrderUnreadable:
      return "external_interface_invalid_delegate_data";
    case Kind::TokenNotFound:
      return "external_interface_ztk_not_found";
    case Kind::PasswordEmpty:
      return "wallet_send_input_password_is_empty";
    case Kind::PasswordWrong:
      return "wallet_send_input_password_check_error";
    case Kind::Declined:
      return "external_interface_sign_declined";
    case Kind::SessionDeclined:
      return "external_interface_session_declined";
    case Kind::ServiceCitizenNotFound:
      return "external_interface_service_citizen_info_not_found";
    case Kind::ServiceNotVerified:
      return "external_interface_service_citizen_info_not_verify";
    case Kind::SendSignRefused:
    case Kind::ReplyUnreadable:
      return "external_interface_service_verify_invalid_response";
    case Kind::SubmissionRefused:
    case Kind::NodeRefused:
      return "external_interface_send_transaction_fail";
    case Kind::OutcomeUnknown:
      // Followed by the wallet's own hashes (errorDetail), to look up
      // before anything is signed again.
      return "wallet_send_outcome_unknown";
  }
  return "external_interface_generic_service_error";
}

// Rethrows the failure to learn its type. Clauses are tried from top to bottom, so a type derived
// from another one caught here must stand above its base or it would never be reached. The
// handlers run inside a noexcept function, so nothing they call may let an exception out.
std::string_view errorKey(const std::exception_ptr& error) noexcept {
  // Rethrowing a null pointer is undefined behaviour, so this check has to come before the try.
  if (!error) return "unknown_error";
  try {
    std::rethrow_exception(error);
  } catch (const KeyedError& e) {
    return e.key();
  } catch (const chain::HttpError& e) {
    return errorKey(e.kind());
  } catch (const RuntimeLibraryError&) {
    // Trying again cannot help: the machine lacks a library.
    return "error_library_missing";
  } catch (const chain::NoClientError&) {
    // No node to ask yet (the node list never arrived): to the person this
    // is the network failing, and trying again is the cure.
    return "error_network_unreachable";
  } catch (const chain::RpcStatusError&) {
    return "error_server_reply";
  } catch (const chain::FormatError&) {
    return "error_server_reply";
  } catch (const JsonTypeError&) {
    return "error_server_reply";
  } catch (const net::ServiceReplyError& e) {
    return errorKey(e.kind());
  } catch (const net::NodeListError& e) {
    return errorKey(e.kind());
  } catch (const keystore::KeystoreError& e) {
    return errorKey(e.kind());
  } catch (const wallet::WalletError& e) {
    return errorKey(e.kind());
  } catch (const wallet::PartnerError& e) {
    // Words of the partner's that come to nothing on the screen (none, or
    // only blanks) are told in the wallet's own, not as "The service says:"
    // and a blank.
    if (e.carriesPartnerText() && partnerWords(e).empty()) {
      return "external_interface_generic_service_error";
    }
    return errorKey(e.kind());
  } catch (const PrivateFolderError& e) {
    switch (e.kind()) {
      case PrivateFolderError::Kind::SymbolicLink:
        return "error_folder_symbolic_link";
      case PrivateFolderError::Kind::NotOwned:
        return "error_folder_not_owned";
      case PrivateFolderError::Kind::NotAFolder:
      case PrivateFolderError::Kind::Unusable:
        return "error_folder_unusable";
    }
    // Needed for a value outside the enumeration, because each case in the switch returns.
    return "error_folder_unusable";
  } catch (const db::DatabaseError&) {
    return "error_database";
  } catch (const config::OriginError&) {
    // A service address or server list that cannot be used: trying again
    // reads the same file.
    return "error_server_settings";
  } catch (const net::ApiListError&) {
    return "error_server_settings";
  } catch (const config::FileError&) {
    return "error_file";
  } catch (const config::PreferencesError& e) {
    // A settings file the wallet does not understand is left as it is; the
    // person reads that it is damaged, and how to start without it.
    if (!e.file().empty()) return "error_preferences_damaged";
    // With no file named there is nothing to call damaged, so this reads as an ordinary file
    // error.
    return "error_file";
  } catch (const FileWriteError&) {
    return "error_file";
  } catch (const net::NotSupportException&) {
    return "not_supported";
  } catch (...) {
  }
  return "unknown_error";
}

// Overrides a single answer of errorKey: a DatabaseError gives "importing_keystores_store_fail"
// here and "error_database" there. Any other failure is swallowed by the second clause and the
// same pointer goes on to errorKey, which rethrows it again. A null pointer throws nothing and
// ends as "unknown_error".
std::string_view importFailureKey(const std::exception_ptr& error) noexcept {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const db::DatabaseError&) {
    return "importing_keystores_store_fail";
  } catch (...) {
  }
  return errorKey(error);
}

// Splits what errorKey folds into "can_not_use". ImportIncomplete gives the damaged reason, for
// instance, while NonceUnavailable or an exception of another type gives an empty view, which the
// caller must take as no reason to show.
std::string_view unusableFileReasonKey(const std::exception_ptr& error) noexcept {
  if (!error) return "importing_keystores_file_name";
  using Kind = wallet::WalletError::Kind;
  try {
    std::rethrow_exception(error);
  } catch (const wallet::WalletError& e) {
    switch (e.kind()) {
      case Kind::ImportUnreadable:
        return "importing_keystores_file_unreadable";
      case Kind::ImportTooLarge:
        return "importing_keystores_file_too_large";
      case Kind::ImportNotText:
      case Kind::ImportNotJson:
      case Kind::ImportNotKeystores:
        return "importing_keystores_file_not_keystores";
      case Kind::ImportEmpty:
        return "importing_keystores_file_empty";
      case Kind::ImportDamaged:
      case Kind::ImportIncomplete:
        return "importing_keystores_file_damaged";
      // Unlike the switches above, this one has a default, as many wallet kinds have nothing to do
      // with a file. An import kind added later would therefore yield no reason, without a
      // compiler warning.
      default:
        break;
    }
  } catch (...) {
  }
  return {};
}

std::string missingLibrary(const std::exception_ptr& error) noexcept {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const RuntimeLibraryError& e) {
    // A sibling catch clause does not cover what a handler throws, so making the string needs its
    // own try. Otherwise a failed allocation would leave a noexcept function and end the program.
    try {
      return e.library();
    } catch (...) {
      // Without the name the message still says a library is missing.
    }
  } catch (...) {
  }
  return {};
}

std::string errorDetail(const std::exception_ptr& error) noexcept {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const wallet::PartnerError& e) {
    try {
      // The same partnerWords call decides the key in errorKey, so key and detail agree: blank
      // words give the generic key there and an empty detail here. When the partner's text is
      // carried, the hashes are not added.
      if (e.carriesPartnerText()) return partnerWords(e);
      std::string hashes;
      // Hashes "a" and "b" give "\na\nb", ready to append to the message, and no hashes give an
      // empty string.
      for (const std::string& hash : e.hashes()) hashes += '\n' + hash;
      return hashes;
    } catch (...) {
      // Without its detail the message still says what happened.
    }
  } catch (...) {
  }
  return {};
}

// The fallback after the switch says nothing was exported, so an unexpected value never reads as
// success.
std::string_view outcomeKey(wallet::KeystoreFileResult::Outcome outcome) noexcept {
  using Outcome = wallet::KeystoreFileResult::Outcome;
  switch (outcome) {
    case Outcome::Written:
      return "exporting_keystores_completed";
    case Outcome::WriteFailed:
      return "exporting_keystores_not_exported";
    case Outcome::EmptyList:
      return "exporting_keystores_empty_list";
    case Outcome::PasswordEmpty:
      return "wallet_send_input_password_is_empty";
    case Outcome::PasswordWrong:
      return "wallet_send_input_password_check_error";
    case Outcome::PasswordShort:
      return "wallet_send_input_password_error";
    case Outcome::Unreadable:
      return "exporting_keystores_unreadable";
  }
  return "exporting_keystores_not_exported";
}

namespace {

// Chooses among three wordings for a successful import. Two stored and one present gives the
// some-present key, one stored and none present the plain key, three stored and none present the
// count key. The present count is tested first, so it wins even when a single wallet was stored.
std::string_view importKey(const wallet::KeystoreImportResult& result) noexcept {
  using Outcome = wallet::KeystoreImportResult::Outcome;
  switch (result.outcome) {
    case Outcome::Imported:
      if (result.presentCount > 0) return "importing_keystores_completed_some_present";
      return result.storedCount == 1 ? "importing_keystores_completed"
                                     : "importing_keystores_completed_count";
    case Outcome::AlreadyPresent:
      return "importing_keystores_already_present";
    case Outcome::NoFile:
    case Outcome::Unusable:
      return "can_not_use";
    case Outcome::PasswordEmpty:
      return "wallet_send_input_password_is_empty";
    case Outcome::PasswordWrong:
      return "wallet_send_input_password_check_error";
    case Outcome::PasswordsDiffer:
      return "importing_keystores_passwords_differ";
  }
  return "can_not_use";
}

}  // namespace

// Fills the values for every outcome, including those whose message may use none. With two stored
// and one present they are "2", "1" and a total of "3". The names must match the placeholders in
// the translations.
KeyedText outcomeText(const wallet::KeystoreImportResult& result) {
  return {importKey(result),
          {{QStringLiteral("imported"), QString::number(result.storedCount)},
           {QStringLiteral("present"), QString::number(result.presentCount)},
           {QStringLiteral("total"), QString::number(result.storedCount + result.presentCount)}}};
}

std::string_view stepKey(wallet::FlowStep step) noexcept {
  switch (step) {
    case wallet::FlowStep::CheckingPassword:
      return "wallet_send_input_password_check";
    case wallet::FlowStep::Exporting:
      return "exporting_keystores";
    case wallet::FlowStep::Importing:
      return "importing_keystores";
  }
  // An unnamed step gives an empty key, where the outcome functions fall back to a message.
  return {};
}

}  // namespace zw::bridge
