/*
 * Turns a caught exception into a translation key by rethrowing it, so that its type picks the
 * branch: wallet failures go by kind, all others through the bridge.
 */
#include "sheets/send_error_key.h"

#include "bridge/error_key.h"
#include "wallet/wallet_error.h"

namespace zw::sheets {

std::string_view sendErrorKey(const std::exception_ptr& error) noexcept {
  try {
    // Rethrowing a null pointer is undefined, so a null one skips the rethrow and goes on to the
    // bridge below.
    if (error) std::rethrow_exception(error);
  } catch (const wallet::WalletError& failure) {
    using Kind = wallet::WalletError::Kind;
    switch (failure.kind()) {
      case Kind::GasEstimateFailed:
        return "wallet_send_gas_estimate_error";
      case Kind::TransactionRejected:
        return "wallet_send_transaction_rejected";
      case Kind::TokenDecimalsUnreadable:
        return "wallet_send_token_decimals_error";
      case Kind::InvalidAmount:
        return "wallet_send_amount_error";
      case Kind::UnsupportedOperation:
        return "not_supported";
      case Kind::NonceUnavailable:
        return "error_server_reply";
      case Kind::WrongPassword:
        return "wallet_send_input_password_check_error";
      default:
        return "unknown_error";
    }
  } catch (...) {
  }
  return bridge::errorKey(error);
}

}  // namespace zw::sheets
