#pragma once

struct secp256k1_context_struct;

namespace zw::chain {

// The process-wide libsecp256k1 context, created once and randomized with
// bytes from the operating system (blinding against side channels). Safe to
// share between threads: it is only read after creation.
const secp256k1_context_struct* secpContext();

// Fills buf with bytes from the operating system's secure random source;
// throws when the source fails.
void secureRandomBytes(unsigned char* buf, unsigned long size);

}  // namespace zw::chain
