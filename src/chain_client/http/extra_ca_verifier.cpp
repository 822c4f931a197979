/*
 * Checks a server's DER certificate chain against the certificates in one CA file, for one host
 * name or address. The first certificate is the leaf and the rest are only helpers for building a
 * path to the CA file. A failure at any step gives false, with no reason reported.
 */
#include "chain_client/http/extra_ca_verifier.h"

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>

namespace zw::chain {
namespace {

struct StoreFree {
  void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
struct ContextFree {
  void operator()(X509_STORE_CTX* context) const { X509_STORE_CTX_free(context); }
};
struct CertificateFree {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
// Frees the certificates along with the stack, so the stack must own each one it holds.
struct StackFree {
  void operator()(STACK_OF(X509) * stack) const { sk_X509_pop_free(stack, X509_free); }
};

// d2i_X509 moves the pointer past what it parsed, which is how leftover bytes are noticed. Null
// means the text is not exactly one certificate.
std::unique_ptr<X509, CertificateFree> readDer(const std::string& der) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
  X509* certificate = d2i_X509(nullptr, &bytes, static_cast<long>(der.size()));
  // Trailing bytes after the certificate are not a certificate.
  if (certificate && bytes != reinterpret_cast<const unsigned char*>(der.data()) + der.size()) {
    X509_free(certificate);
    return nullptr;
  }
  return std::unique_ptr<X509, CertificateFree>(certificate);
}

}  // namespace

bool verifyWithExtraCa(const std::vector<std::string>& derChain, std::string_view host,
                       const std::string& caFile) {
  // An empty host must stop here: OpenSSL takes an empty name as no name check at all.
  if (derChain.empty() || caFile.empty() || host.empty()) return false;
  // A new store starts empty, so only the certificates of caFile can anchor the chain.
  std::unique_ptr<X509_STORE, StoreFree> store(X509_STORE_new());
  if (!store || X509_STORE_load_file(store.get(), caFile.c_str()) != 1) return false;

  auto leaf = readDer(derChain.front());
  if (!leaf) return false;
  std::unique_ptr<STACK_OF(X509), StackFree> intermediates(sk_X509_new_null());
  if (!intermediates) return false;
  for (size_t i = 1; i < derChain.size(); ++i) {
    auto certificate = readDer(derChain[i]);
    if (!certificate || !sk_X509_push(intermediates.get(), certificate.get())) return false;
    // Ownership passes to the stack only after the push succeeded; on failure the unique_ptr still
    // frees the certificate.
    certificate.release();
  }

  // Declared last so that it is destroyed first, since it refers to the store, leaf and stack
  // without owning them.
  std::unique_ptr<X509_STORE_CTX, ContextFree> context(X509_STORE_CTX_new());
  if (!context ||
      X509_STORE_CTX_init(context.get(), store.get(), leaf.get(), intermediates.get()) != 1) {
    return false;
  }
  X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(context.get());
  X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
  const std::string name(host);
  // An address in brackets ("[::1]") is still an address.
  const std::string bare = name.size() > 2 && name.front() == '[' && name.back() == ']'
                               ? name.substr(1, name.size() - 2)
                               : name;
  // The address form is tried first and fails for a DNS name, which then goes to the host check.
  // "[::1]" arrives here as "::1" and is matched against the certificate's IP addresses.
  if (X509_VERIFY_PARAM_set1_ip_asc(param, bare.c_str()) != 1 &&
      X509_VERIFY_PARAM_set1_host(param, bare.c_str(), bare.size()) != 1) {
    return false;
  }
  // The result can be negative on an internal error, so only 1 counts as verified.
  return X509_verify_cert(context.get()) == 1;
}

}  // namespace zw::chain
