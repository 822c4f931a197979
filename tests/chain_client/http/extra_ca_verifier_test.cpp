// The check behind the embedded web view's certificate questions: only a
// chain that the configured extra CA vouches for, for the host asked about.
#include "chain_client/http/extra_ca_verifier.h"

#include <gtest/gtest.h>
#include <openssl/x509.h>

#include <filesystem>
#include <fstream>

#include "testnet/test_certificate_authority.h"

namespace zw::chain {
namespace {

using testnet::CertificateRequest;
using testnet::TestCertificateAuthority;
using testnet::TlsIdentity;
using namespace std::chrono_literals;

// Two test authorities issue certificates, der() turns them into the byte strings that
// verifyWithExtraCa() takes, and a table pairs each chain with a host and a CA file. The rows that
// pass share one good certificate. The others mostly change a single input, so a wrong result
// points at the check concerned. Unusable input must give false, not an exception.
std::string der(const TlsIdentity& identity) {
  unsigned char* out = nullptr;
  // Given a null pointer, i2d_X509 allocates the buffer itself, points out at it and returns its
  // length.
  const int size = i2d_X509(identity.certificate.get(), &out);
  std::string bytes(reinterpret_cast<const char*>(out), static_cast<size_t>(size));
  // The buffer belongs to the caller and can go now, since the string holds its own copy.
  OPENSSL_free(out);
  return bytes;
}

TEST(ExtraCaVerifierTest, OnlyAChainOfTheExtraCaForTheHostAskedAboutPasses) {
  const TestCertificateAuthority ca;
  const TestCertificateAuthority otherCa;
  CertificateRequest expired;
  // The validity ended a whole day ago, so small clock differences cannot make the certificate
  // valid.
  expired.notBefore = -48h;
  expired.notAfter = -24h;
  CertificateRequest namedElsewhere;
  // Both the addresses and the names are replaced, so the right authority signs a certificate that
  // does not cover 127.0.0.1.
  namedElsewhere.ipAddresses = {"127.0.0.2"};
  namedElsewhere.dnsNames = {"wallet-host.example"};

  struct Case {
    const char* what;
    std::vector<std::string> chain;
    std::string host;
    std::string caFile;
    bool expected;
  };
  const std::string good = der(ca.issue());
  const Case cases[] = {
      {"issued for the address", {good}, "127.0.0.1", ca.caFile(), true},
      {"issued for the name", {good}, "localhost", ca.caFile(), true},
      {"the name in other letter case", {good}, "LOCALHOST", ca.caFile(), true},
      {"another host", {good}, "wallet-host.evil.example", ca.caFile(), false},
      {"another address", {good}, "127.0.0.2", ca.caFile(), false},
      {"a longer name around the host", {good}, "localhost.evil.example", ca.caFile(), false},
      {"a certificate for other names",
       {der(ca.issue(namedElsewhere))},
       "127.0.0.1",
       ca.caFile(),
       false},
      {"another authority", {der(otherCa.issue())}, "127.0.0.1", ca.caFile(), false},
      {"self-signed",
       {der(TestCertificateAuthority::selfSigned())},
       "127.0.0.1",
       ca.caFile(),
       false},
      {"expired", {der(ca.issue(expired))}, "127.0.0.1", ca.caFile(), false},
      {"no chain", {}, "127.0.0.1", ca.caFile(), false},
      {"not DER", {"not a certificate"}, "127.0.0.1", ca.caFile(), false},
      {"trailing bytes", {good + "x"}, "127.0.0.1", ca.caFile(), false},
      {"no CA file configured", {good}, "127.0.0.1", "", false},
      {"a CA file that is missing", {good}, "127.0.0.1", ca.caFile() + ".missing", false},
      {"no host", {good}, "", ca.caFile(), false},
  };
  for (const auto& c : cases) {
    // EXPECT rather than ASSERT, so one failing row does not hide the rest.
    EXPECT_EQ(verifyWithExtraCa(c.chain, c.host, c.caFile), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace zw::chain
