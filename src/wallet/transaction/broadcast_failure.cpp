/*
 * Sorts a caught failure by rethrowing it and matching its type, so that only failures from before
 * a usable connection answer true.
 */
#include "wallet/transaction/broadcast_failure.h"

#include "chain_client/http/http_error.h"
#include "chain_client/http/uri.h"

namespace zw::wallet {

bool broadcastNeverLeft(const std::exception_ptr& failure) {
  using Kind = chain::HttpError::Kind;
  try {
    std::rethrow_exception(failure);
  } catch (const chain::UriFormatError&) {
    return true;
  } catch (const chain::HttpError& error) {
    switch (error.kind()) {
      case Kind::InvalidUrl:
      case Kind::HostNotFound:
      case Kind::ConnectFailed:
      case Kind::BadCertificate:
      case Kind::Tls:
        return true;
      // A kind not listed counts as possibly delivered, including one added later.
      default:
        return false;
    }
  } catch (...) {
    return false;
  }
}

}  // namespace zw::wallet
