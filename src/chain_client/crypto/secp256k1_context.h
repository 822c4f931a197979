#pragma once

#include <secp256k1.h>
#include <secp256k1_recovery.h>

namespace zw::chain {

// libsecp256k1's functions this program calls, each with the library's own
// signature, and the process-wide context they take. The library is opened
// with the first key, signature or recovery, not by the dynamic loader when
// the program starts: a start shows its first window long before either.
struct Secp256k1 {
  const secp256k1_context* context;
  decltype(&::secp256k1_ec_seckey_verify) ec_seckey_verify;
  decltype(&::secp256k1_ec_pubkey_create) ec_pubkey_create;
  decltype(&::secp256k1_ec_pubkey_serialize) ec_pubkey_serialize;
  decltype(&::secp256k1_ecdsa_sign_recoverable) ecdsa_sign_recoverable;
  decltype(&::secp256k1_ecdsa_recoverable_signature_serialize_compact)
      ecdsa_recoverable_signature_serialize_compact;
  decltype(&::secp256k1_ecdsa_recoverable_signature_parse_compact)
      ecdsa_recoverable_signature_parse_compact;
  decltype(&::secp256k1_ecdsa_recover) ecdsa_recover;
};

// The library, opened on the first call from any thread, with its context
// created and randomized with bytes from the operating system (blinding
// against side channels). Throws std::runtime_error (RuntimeLibraryError
// when the library cannot be opened or lacks one of the functions) on that
// call and every later one. Safe to share between threads: the context is
// only read after creation.
const Secp256k1& secp256k1();

// Fills buf with bytes from the operating system's secure random source;
// throws when the source fails.
void secureRandomBytes(unsigned char* buf, unsigned long size);

}  // namespace zw::chain
