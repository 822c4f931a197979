/*
 * Builds X.509 certificates in memory with OpenSSL for HTTPS test servers, each with a new P-256
 * key. The constructor makes a key and a self-signed CA certificate, then writes that certificate
 * as PEM to a directory of its own, which the destructor removes. The CA key stays in memory.
 * issue() signs a server certificate with that key, while selfSigned() lets the new key sign its
 * own; both go through makeCertificate, where a null issuer selects self-signing.
 */
#include "testnet/test_certificate_authority.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <stdexcept>

namespace zw::testnet {
namespace {

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error("TestCertificateAuthority: " + what);
}

std::shared_ptr<EVP_PKEY> newKey() {
  EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
  if (key == nullptr) fail("key generation failed");
  // The deleter ties the key to its last holder, so a TlsIdentity keeps it alive by itself.
  return std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free);
}

void addExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The context is where OpenSSL looks up values such as "hash" (the subject's public key) and
  // "keyid" (the issuer's key identifier), so both must be set on the certificates first.
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  if (ext == nullptr || X509_add_ext(cert, ext, -1) != 1) fail("extension " + value);
  // X509_add_ext stores a copy, so this one is still ours to free.
  X509_EXTENSION_free(ext);
}

void setName(X509_NAME* name, const std::string& commonName) {
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("zw test network"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
}

// A certificate for `key`, signed by `issuerKey` (the issuer's certificate is
// null for a self-signed one).
std::shared_ptr<X509> makeCertificate(EVP_PKEY* key, const std::string& commonName, bool isCa,
                                      const CertificateRequest& request, X509* issuer,
                                      EVP_PKEY* issuerKey) {
  std::shared_ptr<X509> cert(X509_new(), X509_free);
  if (!cert) fail("X509_new");
  // The version field counts from zero: 2 means v3, the version that allows extensions.
  X509_set_version(cert.get(), 2);
  unsigned char serial[16];
  RAND_bytes(serial, sizeof serial);
  // Clearing the top bit keeps the DER form at 16 bytes or fewer; a first byte of 0xff would need
  // a zero byte in front, 0x7f does not.
  serial[0] &= 0x7f;
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
  BN_free(bn);
  // Offsets count from now, so -3600 is an hour ago, and a negative notAfter makes a certificate
  // that has already expired.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), static_cast<long>(request.notBefore.count()));
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), static_cast<long>(request.notAfter.count()));
  X509_set_pubkey(cert.get(), key);
  setName(X509_get_subject_name(cert.get()), commonName);
  X509_set_issuer_name(cert.get(),
                       issuer ? X509_get_subject_name(issuer) : X509_get_subject_name(cert.get()));
  X509* issuerCert = issuer ? issuer : cert.get();
  addExtension(cert.get(), issuerCert, NID_subject_key_identifier, "hash");
  if (isCa) {
    addExtension(cert.get(), issuerCert, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert.get(), issuerCert, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    addExtension(cert.get(), issuerCert, NID_basic_constraints, "critical,CA:FALSE");
    addExtension(cert.get(), issuerCert, NID_key_usage, "critical,digitalSignature");
    addExtension(cert.get(), issuerCert, NID_ext_key_usage, "serverAuth");
    std::string names;
    for (const auto& ip : request.ipAddresses) names += (names.empty() ? "" : ",") + ("IP:" + ip);
    for (const auto& dns : request.dnsNames) names += (names.empty() ? "" : ",") + ("DNS:" + dns);
    if (!names.empty()) addExtension(cert.get(), issuerCert, NID_subject_alt_name, names);
  }
  if (issuer != nullptr) {
    addExtension(cert.get(), issuerCert, NID_authority_key_identifier, "keyid:always");
  }
  // Signing comes last because the signature covers every field and extension set above.
  if (X509_sign(cert.get(), issuerKey, EVP_sha256()) == 0) fail("signing failed");
  return cert;
}

}  // namespace

TestCertificateAuthority::TestCertificateAuthority() : key_(newKey()) {
  certificate_ = makeCertificate(
      key_.get(), "zw test CA", true,
      CertificateRequest{{}, {}, std::chrono::seconds(-3600), std::chrono::seconds(7 * 24 * 3600)},
      nullptr, key_.get());
  // The process id separates concurrent test processes, the counter separates authorities within
  // one process.
  static std::atomic<int> counter{0};
  directory_ = std::filesystem::temp_directory_path() /
               ("zw-test-ca-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(directory_);
  caFile_ = (directory_ / "ca.pem").string();
  FILE* out = std::fopen(caFile_.c_str(), "w");
  if (out == nullptr) fail("cannot write " + caFile_);
  // The result is kept until the file is closed, so a failed write does not leak the handle.
  const bool written = PEM_write_X509(out, certificate_.get()) == 1;
  std::fclose(out);
  if (!written) fail("cannot write " + caFile_);
}

TestCertificateAuthority::~TestCertificateAuthority() {
  // With an error_code, file system errors do not throw; an exception leaving a destructor would
  // end the process.
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

TlsIdentity TestCertificateAuthority::issue(const CertificateRequest& request) const {
  auto key = newKey();
  auto cert =
      makeCertificate(key.get(), "zw test server", false, request, certificate_.get(), key_.get());
  return TlsIdentity{cert, key};
}

TlsIdentity TestCertificateAuthority::selfSigned(const CertificateRequest& request) {
  auto key = newKey();
  auto cert = makeCertificate(key.get(), "zw self-signed server", false, request, nullptr, key.get());
  return TlsIdentity{cert, key};
}

}  // namespace zw::testnet
