#pragma once

#include <openssl/types.h>

#include <memory>

namespace zw::testnet {

// A server certificate and its private key, for an HTTPS TestNetwork.
struct TlsIdentity {
  std::shared_ptr<X509> certificate;
  std::shared_ptr<EVP_PKEY> key;
};

}  // namespace zw::testnet
