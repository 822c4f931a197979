// Unlocking a keystore at the program's scrypt cost, against scrypt alone:
// everything the unlock adds (worker threads, MAC, AES, key check) should be
// lost in the noise of the 256 MiB derivation.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "chain_client/crypto/ec_key_pair.h"
#include "keystore/keystore.h"
#include "keystore/native_scrypt.h"

namespace {

using zw::keystore::Bytes;
using zw::keystore::Keystore;
using zw::keystore::ScryptKdfParams;

const std::string kPassword = "bench password";

Keystore makeKeystore() {
  const zw::chain::ECKeyPair pair = zw::chain::ECKeyPair::generatePair();
  Keystore ks;
  ks.pubHash = zw::chain::hex::encode(pair.pubKeyHash());
  const Bytes key = ks.crypto.asyncDeriveKey(kPassword).get();
  ks.crypto.encryptPrivateKey(key, pair.privateKey32());
  return ks;
}

// One keystore at the standard cost, made once.
const Keystore& standardKeystore() {
  static const Keystore keystore = makeKeystore();
  return keystore;
}

// The same at the smallest scrypt cost: what the unlock costs besides scrypt.
const Keystore& cheapKeystore() {
  static const Keystore keystore = [] {
    ScryptKdfParams::setFreshCost({2, 1, 1});
    Keystore ks = makeKeystore();
    ScryptKdfParams::setFreshCost(ScryptKdfParams::kStandardCost);
    return ks;
  }();
  return keystore;
}

void unlock(benchmark::State& state, const Keystore& ks) {
  for (auto _ : state) {
    const Bytes key = ks.crypto.asyncDeriveKey(kPassword).get();
    if (!ks.crypto.verifyWithKdf(key)) state.SkipWithError("MAC mismatch");
    const Bytes privateKey = ks.crypto.asyncDecrypt(key).get();
    ks.checkPrivateKey(privateKey);
    benchmark::DoNotOptimize(privateKey.data());
  }
}

void BM_ScryptRaw(benchmark::State& state) {
  const ScryptKdfParams& kdf = standardKeystore().crypto.getKdfParams();
  const Bytes& salt = kdf.salt();
  Bytes out(32);
  for (auto _ : state) {
    const int8_t result =
        crypto_scrypt(reinterpret_cast<const uint8_t*>(kPassword.data()), kPassword.size(),
                      salt.data(), salt.size(), kdf.n(), static_cast<uint32_t>(kdf.r()),
                      static_cast<uint32_t>(kdf.p()), out.data(), out.size());
    if (result != 0) state.SkipWithError("scrypt refused the standard parameters");
    benchmark::DoNotOptimize(out.data());
  }
}

// Derive (worker thread), verify the MAC, decrypt (worker thread), check the
// key against pubHash: a whole unlock for a send.
void BM_KeystoreDecrypt(benchmark::State& state) { unlock(state, standardKeystore()); }

void BM_KeystoreDecryptScryptAtMinimumCost(benchmark::State& state) {
  unlock(state, cheapKeystore());
}

BENCHMARK(BM_ScryptRaw)->Unit(benchmark::kMillisecond)->Iterations(8)->Repetitions(3);
BENCHMARK(BM_KeystoreDecrypt)->Unit(benchmark::kMillisecond)->Iterations(8)->Repetitions(3);
BENCHMARK(BM_KeystoreDecryptScryptAtMinimumCost)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
