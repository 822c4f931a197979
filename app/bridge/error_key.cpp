#include "bridge/error_key.h"

#include <string>

#include "chain_client/core/request/rpc_status_error.h"
#include "chain_client/http/http_error.h"
#include "chain_client/protocol/web3_service_source.h"
#include "chain_client/utils/json_format_error.h"
#include "common/atomic_file_writer.h"
#include "common/json_reader.h"
#include "database/database_error.h"
#include "keystore/keystore_error.h"
#include "network/config/atomic_file.h"
#include "network/config/shared_preferences.h"
#include "network/explorer/not_support_exception.h"

namespace zw::bridge {
namespace {

std::string_view httpKey(chain::HttpError::Kind kind) {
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

}  // namespace

std::string_view errorKey(const std::exception_ptr& error) noexcept {
  if (!error) return "unknown_error";
  try {
    std::rethrow_exception(error);
  } catch (const chain::HttpError& e) {
    return httpKey(e.kind());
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
  } catch (const keystore::KeystoreError& e) {
    return e.kind() == keystore::KeystoreError::Kind::WrongPassword
               ? "wallet_send_input_password_check_error"
               : "error_keystore_file";
  } catch (const db::DatabaseError&) {
    return "error_database";
  } catch (const config::FileError&) {
    return "error_file";
  } catch (const config::PreferencesError&) {
    return "error_file";
  } catch (const FileWriteError&) {
    return "error_file";
  } catch (const net::NotSupportException&) {
    return "not_supported";
  } catch (...) {
  }
  return "unknown_error";
}

}  // namespace zw::bridge
