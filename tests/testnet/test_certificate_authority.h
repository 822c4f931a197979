#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "testnet/tls_identity.h"

namespace zw::testnet {

// What a server certificate is issued for.
struct CertificateRequest {
  std::vector<std::string> ipAddresses{"127.0.0.1"};
  std::vector<std::string> dnsNames{"localhost"};
  // Validity relative to now.
  std::chrono::seconds notBefore{-3600};
  std::chrono::seconds notAfter{24 * 3600};
};

// A certificate authority made at test time (EC P-256 keys), whose
// certificate is written to a PEM file for clients to trust explicitly.
// Nothing of it is ever installed in a system store.
class TestCertificateAuthority {
 public:
  TestCertificateAuthority();
  ~TestCertificateAuthority();
  TestCertificateAuthority(const TestCertificateAuthority&) = delete;
  TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;

  // A server certificate signed by this authority.
  TlsIdentity issue(const CertificateRequest& request = {}) const;
  // A certificate that signs itself (no authority vouches for it).
  static TlsIdentity selfSigned(const CertificateRequest& request = {});

  // The PEM file holding this authority's certificate.
  const std::string& caFile() const { return caFile_; }

 private:
  std::shared_ptr<X509> certificate_;
  std::shared_ptr<EVP_PKEY> key_;
  std::filesystem::path directory_;
  std::string caFile_;
};

}  // namespace zw::testnet
