#include "bridge/error_key.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "chain_client/core/request/rpc_status_error.h"
#include "chain_client/http/http_error.h"
#include "chain_client/protocol/web3_service_source.h"
#include "chain_client/utils/json_format_error.h"
#include "common/atomic_file_writer.h"
#include "common/json_reader.h"
#include "database/database_error.h"
#include "keystore/keystore_error.h"
#include "network/config/atomic_file.h"
#include "network/config/not_initialized_error.h"
#include "network/explorer/not_support_exception.h"
#include "support/app_test_support.h"

namespace zw::bridge {
namespace {

template <class E, class... Args>
std::exception_ptr failure(Args&&... args) {
  return std::make_exception_ptr(E(std::forward<Args>(args)...));
}

struct Case {
  const char* what;
  std::function<std::exception_ptr()> error;
  std::string_view key;
};

std::vector<Case> cases() {
  using Kind = chain::HttpError::Kind;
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
      {"status", [] { return failure<chain::RpcStatusError>(502L); }, "error_server_reply"},
      {"bad reply", [] { return failure<chain::JsonFormatError>("not json"); },
       "error_server_reply"},
      {"reply of the wrong shape", [] { return failure<JsonTypeError>("result"); },
       "error_server_reply"},
      {"wrong password",
       [] {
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
      {"export file", [] { return failure<FileExistsError>("exists"); }, "error_file"},
      {"explorer", [] { return failure<net::NotSupportException>(); }, "not_supported"},
      {"not initialized", [] { return failure<config::NotInitializedError>(); }, "unknown_error"},
      {"anything else", [] { return failure<std::logic_error>("?"); }, "unknown_error"},
      {"not an exception", [] { return std::make_exception_ptr(42); }, "unknown_error"},
      {"none", [] { return std::exception_ptr(); }, "unknown_error"},
  };
}

TEST(ErrorKeyTest, EachCoreFailureGetsItsMessageKey) {
  for (const auto& c : cases()) {
    EXPECT_EQ(errorKey(c.error()), c.key) << c.what;
  }
}

TEST(ErrorKeyTest, EveryKeyItGivesIsTranslatedInBothLanguages) {
  for (const char* file : {"en.json", "ko-KR.json"}) {
    std::ifstream in(apptest::sourceDir() / "resources/languages" / file);
    const auto texts = nlohmann::json::parse(in);
    for (const auto& c : cases()) {
      EXPECT_TRUE(texts.contains(std::string(c.key))) << file << " lacks " << c.key;
    }
  }
}

}  // namespace
}  // namespace zw::bridge
