/*
 * Checks that the bridge turns failures and outcomes into the intended text keys. Sample
 * exceptions come from cases(), and the KindCase tables list typed errors kind by kind; both are
 * handed to the mapping functions as exception pointers, the way a caught failure would arrive,
 * and the returned key is compared with the row. expectEveryKind walks a table against its enum,
 * while forEveryKey joins the samples and the tables so that the last test can look their keys up
 * in both language files. The tables are constant and share one rule: rows stand in enum order,
 * starting at value 0.
 */
#include "bridge/error_key.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "chain_client/core/request/rpc_status_error.h"
#include "chain_client/http/http_error.h"
#include "chain_client/protocol/web3_service_source.h"
#include "chain_client/utils/json_format_error.h"
#include "common/atomic_file_writer.h"
#include "common/json_reader.h"
#include "common/runtime_library.h"
#include "database/database_error.h"
#include "keystore/keystore_error.h"
#include "network/config/atomic_file.h"
#include "network/config/not_initialized_error.h"
#include "network/config/origin.h"
#include "network/config/shared_preferences.h"
#include "network/explorer/not_support_exception.h"
#include "network/initialize/api_list_error.h"
#include "network/initialize/node_list.h"
#include "network/updater/coin_list_updater.h"
#include "support/app_test_support.h"
#include "wallet/cloud_drive/google_drive_client.h"
#include "wallet/keystore_io/keystore_import.h"
#include "wallet/transaction/raw_transaction_util.h"

namespace zw::bridge {
namespace {

// Builds an exception pointer without a throw. E has to be named by the caller and the arguments
// go straight to its constructor, so the pointer holds exactly that type, not a base class. That
// matters because the mapping under test is expected to tell the types apart.
template <class E, class... Args>
std::exception_ptr failure(Args&&... args) {
  return std::make_exception_ptr(E(std::forward<Args>(args)...));
}

// One sample failure. The label is there for the failure output; the other two members are the
// input and the key expected for it.
struct Case {
  const char* what;
  // A factory rather than a stored pointer: each call builds a new exception, so tests that go
  // through the same rows don't share an exception object.
  std::function<std::exception_ptr()> error;
  // A view into a string literal, which lives as long as the program, so a copied row stays valid
  // after the vector is gone.
  std::string_view key;
};

// A broad sample over the exception types, not a full list of their kinds. Several tests reuse it,
// so a new row must also satisfy them: its detail is expected to be empty, it names no library
// unless its key is error_library_missing, and its key must exist in both language files. A
// partner error carrying the partner's own words therefore doesn't belong here.
std::vector<Case> cases() {
  using Kind = chain::HttpError::Kind;
  // The last rows cover input that is no known failure: a plain int, which has no std::exception
  // base, and a null pointer. Both are expected to give unknown_error rather than to throw or
  // crash.
  return {
      {"certificate", [] { return failure<chain::HttpError>(Kind::BadCertificate, "x"); },
       "error_server_certificate"},
      {"tls", [] { return failure<chain::HttpError>(Kind::Tls, "x"); }, "error_server_certificate"},
      {"timeout", [] { return failure<chain::HttpError>(Kind::Timeout, "x"); },
       "error_network_timeout"},
      {"no host", [] { return failure<chain::HttpError>(Kind::HostNotFound, "x"); },
       "error_network_unreachable"},
      {"refused", [] { return failure<chain::HttpError>(Kind::ConnectFailed, "x"); },
       "error_network_unreachable"},
      {"closed", [] { return failure<chain::HttpError>(Kind::ConnectionClosed, "x"); },
       "error_network_unreachable"},
      {"too large", [] { return failure<chain::HttpError>(Kind::ResponseTooLarge, "x"); },
       "error_network"},
      {"no node yet", [] { return failure<chain::NoClientError>(); }, "error_network_unreachable"},
      {"library missing",
       [] { return failure<RuntimeLibraryError>("libcurl.so.4", "no such file"); },
       "error_library_missing"},
      {"status", [] { return failure<chain::RpcStatusError>(502L); }, "error_server_reply"},
      {"bad reply", [] { return failure<chain::JsonFormatError>("not json"); },
       "error_server_reply"},
      {"reply of the wrong shape", [] { return failure<JsonTypeError>("result"); },
       "error_server_reply"},
      {"wrong password",
       [] {
         // Same exception type as the next row but a different key: a wrong password is something
         // the person can correct, whereas a bad iv is a fault of the keystore file.
         return failure<keystore::KeystoreError>(keystore::KeystoreError::Kind::WrongPassword,
                                                 "invalid mac.");
       },
       "wallet_send_input_password_check_error"},
      {"broken keystore",
       [] {
         return failure<keystore::KeystoreError>(keystore::KeystoreError::Kind::InvalidIv,
                                                 "invalid iv.");
       },
       "error_keystore_file"},
      {"database", [] { return failure<db::DatabaseError>("disk I/O error"); }, "error_database"},
      {"schema", [] { return failure<db::SchemaVersionError>("newer"); }, "error_database"},
      {"file", [] { return failure<config::FileError>("cannot write"); }, "error_file"},
      {"settings file damaged",
       [] { return failure<config::PreferencesError>("not JSON", "/c/preferences.json"); },
       "error_preferences_damaged"},
      {"settings value unwritable", [] { return failure<config::PreferencesError>("not UTF-8"); },
       "error_file"},
      {"export file", [] { return failure<FileExistsError>("exists"); }, "error_file"},
      {"service address", [] { return failure<config::OriginError>("origins: plain http"); },
       "error_server_settings"},
      {"server list", [] { return failure<net::ApiListError>("server list: plain http"); },
       "error_server_settings"},
      {"explorer", [] { return failure<net::NotSupportException>(); }, "not_supported"},
      {"worded by the application", [] { return failure<KeyedError>("deep_link_invalid"); },
       "deep_link_invalid"},
      {"gas estimate", [] { return failure<wallet::GasEstimateError>("no gas"); },
       "wallet_send_gas_estimate_error"},
      {"import",
       [] {
         // The import error is built with a WalletError kind and gets the same key as that kind's
         // row in kWalletCases. AnUnusableFileSaysWhy uses this key to leave the row out of its
         // check for an empty reason.
         return failure<wallet::KeystoreImportError>(wallet::WalletError::Kind::ImportNotJson,
                                                     "not json");
       },
       "can_not_use"},
      {"drive", [] { return failure<wallet::DriveFileNotFound>(); }, "error_file"},
      {"not initialized", [] { return failure<config::NotInitializedError>(); }, "unknown_error"},
      {"anything else", [] { return failure<std::logic_error>("?"); }, "unknown_error"},
      {"not an exception", [] { return std::make_exception_ptr(42); }, "unknown_error"},
      {"none", [] { return std::exception_ptr(); }, "unknown_error"},
  };
}

// Every kind of each typed core error, and the key of its message. Each
// runs through the exception path too: the kind decides, never the message.
template <class Error>
struct KindCase {
  // Every error type brings its own Kind enum, so one row template serves all the tables. The
  // typename is required because Kind depends on the template parameter.
  typename Error::Kind kind;
  std::string_view key;
};

// Nineteen rows, so HistoryUndecodable must have the value 18. The eight Import kinds share
// can_not_use here; what sets them apart is unusableFileReasonKey, tested further down.
const KindCase<wallet::WalletError> kWalletCases[] = {
    {wallet::WalletError::Kind::UnsupportedOperation, "not_supported"},
    {wallet::WalletError::Kind::NonceUnavailable, "error_server_reply"},
    {wallet::WalletError::Kind::TransactionRejected, "wallet_send_transaction_rejected"},
    {wallet::WalletError::Kind::OutcomeUnknown, "wallet_send_outcome_unknown"},
    {wallet::WalletError::Kind::GasEstimateFailed, "wallet_send_gas_estimate_error"},
    {wallet::WalletError::Kind::TokenDecimalsUnreadable, "wallet_send_token_decimals_error"},
    {wallet::WalletError::Kind::InvalidAmount, "wallet_send_amount_error"},
    {wallet::WalletError::Kind::WrongPassword, "wallet_send_input_password_check_error"},
    {wallet::WalletError::Kind::ImportUnreadable, "can_not_use"},
    {wallet::WalletError::Kind::ImportTooLarge, "can_not_use"},
    {wallet::WalletError::Kind::ImportNotText, "can_not_use"},
    {wallet::WalletError::Kind::ImportNotJson, "can_not_use"},
    {wallet::WalletError::Kind::ImportNotKeystores, "can_not_use"},
    {wallet::WalletError::Kind::ImportDamaged, "can_not_use"},
    {wallet::WalletError::Kind::ImportIncomplete, "can_not_use"},
    {wallet::WalletError::Kind::ImportEmpty, "can_not_use"},
    {wallet::WalletError::Kind::DriveRequestFailed, "error_network"},
    {wallet::WalletError::Kind::DriveFileNotFound, "error_file"},
    {wallet::WalletError::Kind::HistoryUndecodable, "history_detail_cannot_decode"},
};

// A kind's name doesn't settle its key across types: NonceUnavailable reads as a generic service
// error here but as error_server_reply in the wallet table. The rows for PullRefused and
// AuthKeyMissing hold while the message has visible text, as the one passed by expectEveryKind
// does; with a blank message both kinds fall back to the generic service error.
const KindCase<wallet::PartnerError> kPartnerCases[] = {
    {wallet::PartnerError::Kind::SessionNotFound, "external_interface_session_restore_fail"},
    {wallet::PartnerError::Kind::SessionExpired, "external_interface_session_restore_fail"},
    {wallet::PartnerError::Kind::KeystoreNotFound, "external_interface_session_keystore_not_found"},
    {wallet::PartnerError::Kind::AddressRefused, "external_interface_address_refused"},
    {wallet::PartnerError::Kind::PullRefused, "external_interface_partner_says"},
    {wallet::PartnerError::Kind::PulledDataEmpty, "external_interface_generic_service_error"},
    {wallet::PartnerError::Kind::OperationDataMissing, "external_interface_invalid_delegate_data"},
    {wallet::PartnerError::Kind::SessionKeyUnusable, "external_interface_session_restore_fail"},
    {wallet::PartnerError::Kind::TokenNotFound, "external_interface_ztk_not_found"},
    {wallet::PartnerError::Kind::NonceUnavailable, "external_interface_generic_service_error"},
    {wallet::PartnerError::Kind::PasswordEmpty, "wallet_send_input_password_is_empty"},
    {wallet::PartnerError::Kind::PasswordWrong, "wallet_send_input_password_check_error"},
    {wallet::PartnerError::Kind::Declined, "external_interface_sign_declined"},
    {wallet::PartnerError::Kind::SessionDeclined, "external_interface_session_declined"},
    {wallet::PartnerError::Kind::NonceRequestRefused, "external_interface_generic_service_error"},
    {wallet::PartnerError::Kind::ServiceCitizenNotFound,
     "external_interface_service_citizen_info_not_found"},
    {wallet::PartnerError::Kind::ServiceNotVerified,
     "external_interface_service_citizen_info_not_verify"},
    {wallet::PartnerError::Kind::SendSignRefused,
     "external_interface_service_verify_invalid_response"},
    {wallet::PartnerError::Kind::AuthKeyMissing, "external_interface_partner_says"},
    {wallet::PartnerError::Kind::SubmissionRefused, "external_interface_send_transaction_fail"},
    {wallet::PartnerError::Kind::NodeRefused, "external_interface_send_transaction_fail"},
    {wallet::PartnerError::Kind::OutcomeUnknown, "wallet_send_outcome_unknown"},
    {wallet::PartnerError::Kind::BillMissing, "external_interface_invalid_delegate_data"},
    {wallet::PartnerError::Kind::OrderUnreadable, "external_interface_invalid_delegate_data"},
    {wallet::PartnerError::Kind::ReplyUnreadable,
     "external_interface_service_verify_invalid_response"},
};

// WrongPassword is the one kind that doesn't blame the file. UnsupportedOperation does blame it,
// unlike the wallet kind of the same name, which gives not_supported.
const KindCase<keystore::KeystoreError> kKeystoreCases[] = {
    {keystore::KeystoreError::Kind::MissingCipher, "error_keystore_file"},
    {keystore::KeystoreError::Kind::InvalidIv, "error_keystore_file"},
    {keystore::KeystoreError::Kind::MissingKdf, "error_keystore_file"},
    {keystore::KeystoreError::Kind::InvalidKdfParams, "error_keystore_file"},
    {keystore::KeystoreError::Kind::InvalidSalt, "error_keystore_file"},
    {keystore::KeystoreError::Kind::InvalidCiphertext, "error_keystore_file"},
    {keystore::KeystoreError::Kind::InvalidMac, "error_keystore_file"},
    {keystore::KeystoreError::Kind::WrongPassword, "wallet_send_input_password_check_error"},
    {keystore::KeystoreError::Kind::KeyMismatch, "error_keystore_file"},
    {keystore::KeystoreError::Kind::InvalidBitcoinAddress, "error_keystore_file"},
    {keystore::KeystoreError::Kind::DerivationFailed, "error_keystore_file"},
    {keystore::KeystoreError::Kind::UnsupportedOperation, "error_keystore_file"},
};

// The five kinds share one key, yet each keeps its row, because expectEveryKind compares the
// number of rows with the enum's last value.
const KindCase<net::ServiceReplyError> kServiceReplyCases[] = {
    {net::ServiceReplyError::Kind::CoinListStatus, "error_server_reply"},
    {net::ServiceReplyError::Kind::CoinListNotJson, "error_server_reply"},
    {net::ServiceReplyError::Kind::CoinListMalformed, "error_server_reply"},
    {net::ServiceReplyError::Kind::MarketDataNotJson, "error_server_reply"},
    {net::ServiceReplyError::Kind::MarketDataMalformed, "error_server_reply"},
};

const KindCase<net::NodeListError> kNodeListCases[] = {
    {net::NodeListError::Kind::Status, "error_server_reply"},
    {net::NodeListError::Kind::NotJson, "error_server_reply"},
    {net::NodeListError::Kind::NotAList, "error_server_reply"},
};

// Four kinds, InvalidUrl, ResponseTooLarge, ClientClosed and Other, share the plain error_network;
// the rest get a more precise key. Other has to stay last, since the test passes it as the end of
// the enum.
const KindCase<chain::HttpError> kHttpCases[] = {
    {chain::HttpError::Kind::InvalidUrl, "error_network"},
    {chain::HttpError::Kind::HostNotFound, "error_network_unreachable"},
    {chain::HttpError::Kind::ConnectFailed, "error_network_unreachable"},
    {chain::HttpError::Kind::Timeout, "error_network_timeout"},
    {chain::HttpError::Kind::BadCertificate, "error_server_certificate"},
    {chain::HttpError::Kind::Tls, "error_server_certificate"},
    {chain::HttpError::Kind::ConnectionClosed, "error_network_unreachable"},
    {chain::HttpError::Kind::ResponseTooLarge, "error_network"},
    {chain::HttpError::Kind::ClientClosed, "error_network"},
    {chain::HttpError::Kind::Other, "error_network"},
};

// Calls `check(key)` with the key of every kind case above and every
// exception case.
void forEveryKey(const std::function<void(std::string_view, const std::string&)>& check) {
  // The label is converted to a temporary string for the call, so a check must use it at once and
  // not keep the reference.
  for (const auto& c : cases()) check(c.key, c.what);
  // A generic lambda, because the tables are arrays of different types and lengths. The label
  // joins the table's name and the kind's number: the Timeout row of kHttpCases is reported as
  // "http 3".
  auto each = [&](const auto& table, const char* name) {
    for (const auto& c : table) check(c.key, std::string(name) + " " + std::to_string(int(c.kind)));
  };
  // A new kind table has to be added here as well as to
  // EveryKindOfEachTypedErrorGetsItsMessageKey; otherwise its keys are not looked up in the
  // language files.
  each(kWalletCases, "wallet");
  each(kPartnerCases, "partner");
  each(kKeystoreCases, "keystore");
  each(kServiceReplyCases, "service reply");
  each(kNodeListCases, "node list");
  each(kHttpCases, "http");
  // A failed import that could not store its wallets has a key of its own which none of the rows
  // above hold, so it is asked for directly and the answer is passed on.
  check(importFailureKey(std::make_exception_ptr(db::DatabaseError("full"))), "import, database");
}

// Taking the table by reference to an array lets N be deduced, so the row count can't drift from
// the table. With the count equal to lastKind + 1 and row i holding value i, no kind can be
// skipped or listed twice. When a kind is added at the end of an enum, its row and the last kind
// named by the caller must change together.
template <class Error, std::size_t N>
void expectEveryKind(const KindCase<Error> (&table)[N], int lastKind) {
  // The table names every kind once, in order, up to the last one.
  ASSERT_EQ(static_cast<int>(N), lastKind + 1)
      << "a kind of " << typeid(Error).name() << " has no row";
  // Position and value are compared row by row: in the wallet table, index 7 has to be
  // WrongPassword. Two swapped rows fail here even if they share a key.
  for (std::size_t i = 0; i < N; ++i) {
    const auto& c = table[i];
    SCOPED_TRACE(c.key);
    EXPECT_EQ(static_cast<int>(c.kind), static_cast<int>(i));
    // Some error types may have no errorKey overload for the bare kind. The requires test drops
    // the check for those at compile time; where the overload exists, it must agree with the path
    // through the exception.
    if constexpr (requires { errorKey(c.kind); }) {
      EXPECT_EQ(errorKey(c.kind), c.key);
    }
    // A message that reads like another failure changes nothing.
    EXPECT_EQ(errorKey(failure<Error>(c.kind, "invalid mac. not support operation.")), c.key);
  }
}

TEST(ErrorKeyTest, EachCoreFailureGetsItsMessageKey) {
  for (const auto& c : cases()) {
    EXPECT_EQ(errorKey(c.error()), c.key) << c.what;
  }
}

// The second argument is the last enumerator of each enum, from which the expected row count
// follows: NotAList has the value 2, so the node list table needs three rows.
TEST(ErrorKeyTest, EveryKindOfEachTypedErrorGetsItsMessageKey) {
  expectEveryKind(kWalletCases, static_cast<int>(wallet::WalletError::Kind::HistoryUndecodable));
  expectEveryKind(kPartnerCases, static_cast<int>(wallet::PartnerError::Kind::ReplyUnreadable));
  expectEveryKind(kKeystoreCases,
                  static_cast<int>(keystore::KeystoreError::Kind::UnsupportedOperation));
  expectEveryKind(kServiceReplyCases,
                  static_cast<int>(net::ServiceReplyError::Kind::MarketDataMalformed));
  expectEveryKind(kNodeListCases, static_cast<int>(net::NodeListError::Kind::NotAList));
  expectEveryKind(kHttpCases, static_cast<int>(chain::HttpError::Kind::Other));
}

TEST(ErrorKeyTest, OnlyAPartnersOwnWordsComeAsDetail) {
  using Kind = wallet::PartnerError::Kind;
  // Markup, a line break and length in a single input: 28 characters followed by 300 exclamation
  // marks, 328 in all.
  const std::string said = "<b>wallet</b>\nsays: send all" + std::string(300, '!');
  for (Kind kind : {Kind::PullRefused, Kind::AuthKeyMissing}) {
    const std::string detail = errorDetail(failure<wallet::PartnerError>(kind, said));
    EXPECT_EQ(detail, wallet::partnerText(said)) << "shortened, one line";
    // Checked apart from the comparison above, which would still hold if partnerText itself let
    // the line break through.
    EXPECT_EQ(detail.find('\n'), std::string::npos);
    EXPECT_EQ(errorKey(failure<wallet::PartnerError>(kind, said)),
              "external_interface_partner_says");
    // A refusal with an empty body, or only blanks and line breaks: no
    // "The service says:" followed by nothing.
    for (const char* nothing : {"", " \r\n\t "}) {
      SCOPED_TRACE(nothing);
      // Detail and key have to change together: once the detail is empty, the key must no longer
      // be the one whose text introduces the partner's words.
      EXPECT_EQ(errorDetail(failure<wallet::PartnerError>(kind, nothing)), "");
      EXPECT_EQ(errorKey(failure<wallet::PartnerError>(kind, nothing)),
                "external_interface_generic_service_error");
    }
  }
  // Our own English lines, and every other failure, stay in the log.
  EXPECT_EQ(errorDetail(failure<wallet::PartnerError>(Kind::SessionNotFound, "has no session.")),
            "");
  // Transactions that went out without an answer: the wallet's own hashes,
  // each on a line, never the English line.
  const std::vector<std::string> hashes{"0x" + std::string(64, 'a'), "0x" + std::string(64, 'b')};
  // The hashes come from the third constructor argument. Every one is preceded by a line break,
  // the first included, so the detail can be appended directly to a translated sentence.
  EXPECT_EQ(errorDetail(failure<wallet::PartnerError>(Kind::OutcomeUnknown, "no answer.", hashes)),
            "\n" + hashes[0] + "\n" + hashes[1]);
  for (const auto& c : cases()) EXPECT_EQ(errorDetail(c.error()), "") << c.what;
}

// The person reads which library the machine lacks; every other failure
// names none.
TEST(ErrorKeyTest, OnlyALibraryThatCannotBeOpenedIsNamed) {
  // The name is the first constructor argument; the reason given as the second must not show up in
  // the result.
  EXPECT_EQ(missingLibrary(failure<RuntimeLibraryError>("libssl.so.3", "it has no SSL_new")),
            "libssl.so.3");
  for (const auto& c : cases()) {
    if (c.key != "error_library_missing") {
      EXPECT_EQ(missingLibrary(c.error()), "") << c.what;
    }
  }
  EXPECT_EQ(missingLibrary(nullptr), "");
}

// An import that threw blames the file only for the file's own faults: a
// database that cannot store the wallets says so instead, and every other
// failure reads as it reads anywhere.
TEST(ErrorKeyTest, AFailedImportBlamesOnlyAFileAtFault) {
  for (const auto& c : cases()) {
    // The expected key is derived from the row: the database and schema samples both turn into the
    // store failure, while the wrong password sample, for instance, keeps its usual key.
    const std::string_view expected =
        c.key == "error_database" ? "importing_keystores_store_fail" : c.key;
    EXPECT_EQ(importFailureKey(c.error()), expected) << c.what;
  }
  // The two-argument form of the database error has to be recognised just like the one built from
  // a message alone.
  EXPECT_EQ(importFailureKey(failure<db::DatabaseError>("database or disk is full", 13)),
            "importing_keystores_store_fail");
}

// A file the import cannot use says why under its name; a failure that is
// not the file's adds nothing there.
TEST(ErrorKeyTest, AnUnusableFileSaysWhy) {
  using Kind = wallet::WalletError::Kind;
  // Eight kinds lead to five reasons: not text, not JSON and not keystores read alike, and so do
  // damaged and incomplete.
  const std::pair<Kind, std::string_view> reasons[] = {
      {Kind::ImportUnreadable, "importing_keystores_file_unreadable"},
      {Kind::ImportTooLarge, "importing_keystores_file_too_large"},
      {Kind::ImportNotText, "importing_keystores_file_not_keystores"},
      {Kind::ImportNotJson, "importing_keystores_file_not_keystores"},
      {Kind::ImportNotKeystores, "importing_keystores_file_not_keystores"},
      {Kind::ImportDamaged, "importing_keystores_file_damaged"},
      {Kind::ImportIncomplete, "importing_keystores_file_damaged"},
      {Kind::ImportEmpty, "importing_keystores_file_empty"},
  };
  for (const auto& [kind, reason] : reasons) {
    EXPECT_EQ(unusableFileReasonKey(failure<wallet::KeystoreImportError>(kind, "the file")),
              reason);
  }
  // A null pointer has a meaning of its own here, unlike in errorKey, where it gives
  // unknown_error.
  EXPECT_EQ(unusableFileReasonKey(nullptr), "importing_keystores_file_name");
  for (const auto& c : cases()) {
    // No failure at all is the refusal by name, above.
    if (c.key != "can_not_use" && c.error()) {
      EXPECT_EQ(unusableFileReasonKey(c.error()), "") << c.what;
    }
  }
}

// These functions take enum values, not exceptions. The three password outcomes, empty, wrong and
// too short, must stay distinct, because each asks the person for something different.
TEST(ErrorKeyTest, KeystoreFileFlowsReadAsTheirOutcomeAndStep) {
  using Export = wallet::KeystoreFileResult::Outcome;
  const std::pair<Export, std::string_view> exports[] = {
      {Export::Written, "exporting_keystores_completed"},
      {Export::WriteFailed, "exporting_keystores_not_exported"},
      {Export::EmptyList, "exporting_keystores_empty_list"},
      {Export::PasswordEmpty, "wallet_send_input_password_is_empty"},
      {Export::PasswordWrong, "wallet_send_input_password_check_error"},
      {Export::PasswordShort, "wallet_send_input_password_error"},
      {Export::Unreadable, "exporting_keystores_unreadable"},
  };
  for (const auto& [outcome, key] : exports) EXPECT_EQ(outcomeKey(outcome), key);
  EXPECT_EQ(stepKey(wallet::FlowStep::CheckingPassword), "wallet_send_input_password_check");
  EXPECT_EQ(stepKey(wallet::FlowStep::Exporting), "exporting_keystores");
  EXPECT_EQ(stepKey(wallet::FlowStep::Importing), "importing_keystores");
}

// An import that stored nothing never reads as one that did, and one that
// did says how many wallets it brought and how many were there already; in
// both languages every placeholder of the text it picks gets its value.
TEST(ErrorKeyTest, AnImportReadsAsWhatItStored) {
  using Import = wallet::KeystoreImportResult::Outcome;
  // Within this test the array hides the function cases(). The Imported rows pin down the choice
  // of text: one wallet stored, several stored, or some already present, where the last wins
  // whatever the stored count. For AlreadyPresent the count makes no difference to the key.
  const struct {
    Import outcome;
    size_t stored;
    size_t present;
    std::string_view key;
  } cases[] = {
      {Import::Imported, 1, 0, "importing_keystores_completed"},
      {Import::Imported, 2, 0, "importing_keystores_completed_count"},
      {Import::Imported, 1, 1, "importing_keystores_completed_some_present"},
      {Import::Imported, 3, 2, "importing_keystores_completed_some_present"},
      {Import::AlreadyPresent, 0, 1, "importing_keystores_already_present"},
      {Import::AlreadyPresent, 0, 2, "importing_keystores_already_present"},
      {Import::NoFile, 0, 0, "can_not_use"},
      {Import::Unusable, 0, 0, "can_not_use"},
      {Import::PasswordEmpty, 0, 0, "wallet_send_input_password_is_empty"},
      {Import::PasswordWrong, 0, 0, "wallet_send_input_password_check_error"},
      {Import::PasswordsDiffer, 0, 0, "importing_keystores_passwords_differ"},
  };
  std::vector<nlohmann::json> languages;
  for (const char* file : {"en.json", "ko-KR.json"}) {
    // If the file can't be opened, the parser meets empty input and throws, which fails the test
    // instead of leaving an empty set of texts.
    std::ifstream in(apptest::sourceDir() / "resources/languages" / file);
    languages.push_back(nlohmann::json::parse(in));
  }
  for (const auto& c : cases) {
    wallet::KeystoreImportResult result;
    result.outcome = c.outcome;
    result.storedCount = c.stored;
    result.presentCount = c.present;
    const KeyedText text = outcomeText(result);
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored) + "/" +
                 std::to_string(c.present));
    EXPECT_EQ(text.key, c.key);
    EXPECT_EQ(text.values.value("imported"), QString::number(c.stored));
    EXPECT_EQ(text.values.value("present"), QString::number(c.present));
    // All three values are expected for every outcome, even those whose counts are zero. With 3
    // stored and 2 present, the total is "5".
    EXPECT_EQ(text.values.value("total"), QString::number(c.stored + c.present));
    for (const auto& texts : languages) {
      // This has to stop the test: texts is const, and reading a key that is absent from a const
      // JSON object is undefined.
      ASSERT_TRUE(texts.contains(std::string(c.key)));
      const std::string said = texts[std::string(c.key)].get<std::string>();
      // Collects the names between braces. In "{imported} of {total}" the first brace is at 0 and
      // its partner at 9, so 8 characters are taken, "imported"; the next search starts at 1 and
      // finds the brace at 14. A brace left open takes the rest of the text as its name, which
      // matches no value and so fails.
      for (size_t open = said.find('{'); open != std::string::npos;
           open = said.find('{', open + 1)) {
        const std::string name = said.substr(open + 1, said.find('}', open) - open - 1);
        EXPECT_TRUE(text.values.contains(QString::fromStdString(name))) << said;
      }
    }
  }
}

TEST(ErrorKeyTest, EveryKeyItGivesIsTranslatedInBothLanguages) {
  for (const char* file : {"en.json", "ko-KR.json"}) {
    std::ifstream in(apptest::sourceDir() / "resources/languages" / file);
    const auto texts = nlohmann::json::parse(in);
    // The callback expects rather than asserts, so a single run reports all missing keys in both
    // files instead of ending at the first.
    forEveryKey([&](std::string_view key, const std::string& what) {
      EXPECT_TRUE(texts.contains(std::string(key)))
          << file << " lacks " << key << " (" << what << ")";
    });
  }
}

}  // namespace
}  // namespace zw::bridge
