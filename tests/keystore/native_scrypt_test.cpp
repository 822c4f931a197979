// This program brings its own "crypto_scrypt", which the keystore library
// then finds in the process instead of its built-in one: it watches how the
// library calls the routine and can make it fail.
#include "keystore/native_scrypt.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cheap_scrypt.h"
#include "common/log.h"
#include "keystore/crypto.h"
#include "keystore/keystore_error.h"

namespace {

// The arguments of one call, copied, because the pointers handed to the routine need not stay
// valid after it returns.
struct Call {
  std::string password;
  std::vector<uint8_t> salt;
  uint64_t n;
  uint32_t r;
  uint32_t p;
  uint64_t dklen;
};

// The number of calls inside the routine now, and the highest number seen at once. They are atomic
// because derivations can run on other threads.
std::atomic<int> g_inFlight{0};
std::atomic<int> g_mostInFlight{0};
// Calls from this index on (counting from 0) are refused.
std::atomic<size_t> g_refuseFrom{SIZE_MAX};
// How long each call is held, so that calls which may overlap really do.
std::atomic<int> g_holdMilliseconds{0};
std::mutex g_callsMutex;
// Read and written only under g_callsMutex.
std::vector<Call> g_calls;

}  // namespace

// Has C linkage so the library can find it by its plain name. It records the call, then either
// refuses with -1, leaving the output buffer untouched, or computes real scrypt through OpenSSL
// and returns 0.
extern "C" int8_t crypto_scrypt(const uint8_t* passwd, uint64_t passwdlen, const uint8_t* salt,
                                uint64_t saltlen, uint64_t N, uint32_t r, uint32_t p, uint8_t* buf,
                                uint64_t buflen) {
  const int now = ++g_inFlight;
  int most = g_mostInFlight.load();
  // Raises the maximum unless another thread has already stored a higher one. A failed exchange
  // loads the current value into `most`, so the loop compares again with fresh data.
  while (now > most && !g_mostInFlight.compare_exchange_weak(most, now)) {
  }
  size_t index = 0;
  {
    // The size before the push is this call's own index; both steps share one lock so that no two
    // calls get the same index. The lock ends before the wait below, otherwise it would itself
    // keep calls apart.
    std::lock_guard lock(g_callsMutex);
    index = g_calls.size();
    g_calls.push_back(Call{std::string(reinterpret_cast<const char*>(passwd), passwdlen),
                           std::vector<uint8_t>(salt, salt + saltlen), N, r, p, buflen});
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(g_holdMilliseconds.load()));
  int8_t result = index >= g_refuseFrom.load() ? -1 : 0;
  if (result == 0) {
    // OpenSSL reports success as 1, here turned into 0. It also refuses costs above a memory
    // limit, so the limit is computed from the same N, r and p.
    result = EVP_PBE_scrypt(reinterpret_cast<const char*>(passwd), passwdlen, salt, saltlen, N, r,
                            p, zw::keystore::scryptMemoryLimit(N, r, p), buf, buflen) == 1
                 ? 0
                 : -1;
  }
  --g_inFlight;
  return result;
}

namespace zw::keystore {
namespace {

class NativeScrypt : public CheapScrypt {
 protected:
  // The globals outlive each test, so they are reset here; left-over calls would shift the indexes
  // that refusals depend on.
  void SetUp() override {
    CheapScrypt::SetUp();
    g_refuseFrom = SIZE_MAX;
    g_holdMilliseconds = 0;
    g_mostInFlight = 0;
    std::lock_guard lock(g_callsMutex);
    g_calls.clear();
  }
  // Stops refusing and waiting before the base fixture cleans up.
  void TearDown() override {
    g_refuseFrom = SIZE_MAX;
    g_holdMilliseconds = 0;
    CheapScrypt::TearDown();
  }
  // Returns a copy made under the lock, so a test can inspect it while the routine may still be
  // called.
  static std::vector<Call> calls() {
    std::lock_guard lock(g_callsMutex);
    return g_calls;
  }
};

TEST_F(NativeScrypt, EveryDerivationGoesThroughTheRoutineFoundInTheProcess) {
  // Without this match the library would use another routine and the recorded calls below would be
  // missing.
  ASSERT_EQ(nativeScrypt(), &crypto_scrypt);
  const Crypto crypto = Crypto::newInstance();
  const Bytes key = crypto.asyncDeriveKey("pässword").get();

  const std::vector<Call> seen = calls();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].password, "pässword");  // UTF-8 bytes
  EXPECT_EQ(seen[0].salt, crypto.getKdfParams().salt());
  EXPECT_EQ(seen[0].n, static_cast<uint64_t>(kCheap.n));
  EXPECT_EQ(seen[0].r, static_cast<uint32_t>(kCheap.r));
  EXPECT_EQ(seen[0].p, static_cast<uint32_t>(kCheap.p));
  EXPECT_EQ(seen[0].dklen, 32u);
  // The same bytes as the library's portable scrypt.
  EXPECT_EQ(key, crypto.getKdfParams().deriveKey("pässword", false));
}

// Four derivations are started before any is waited for, and each stays 50 ms in the routine. If
// two ran together, the maximum would reach 2.
TEST_F(NativeScrypt, DerivationsRunOneAtATime) {
  g_holdMilliseconds = 50;
  const Crypto crypto = Crypto::newInstance();
  std::vector<std::future<Bytes>> running;
  for (int i = 0; i < 4; ++i) running.push_back(crypto.asyncDeriveKey("pw"));
  for (auto& f : running) EXPECT_EQ(f.get().size(), 32u);
  EXPECT_EQ(calls().size(), 4u);
  EXPECT_EQ(g_mostInFlight.load(), 1);
}

TEST_F(NativeScrypt, ARefusedDerivationFailsEveryOperationAndIsLogged) {
  Crypto crypto = Crypto::newInstance();
  // Stores a key while the routine still works, so verify, restore and renew have something to act
  // on and get as far as the derivation.
  crypto.encryptPrivateKey(crypto.asyncDeriveKey("pw").get(), Bytes(32, 0x11));
  const std::string before = crypto.toJson().dump();

  // Every index is at least 0, so all calls from here on are refused.
  g_refuseFrom = 0;
  ScopedLogCapture log(LogChannel::ZorKey);
  // Takes the future by value and is generic, because the four operations return futures of
  // different types.
  const auto failure = [](auto future) -> std::string {
    try {
      future.get();
    } catch (const KeystoreError& e) {
      return e.what();
    }
    return "no failure";
  };
  EXPECT_EQ(failure(crypto.asyncDeriveKey("pw")), "key derived error.");
  EXPECT_EQ(failure(crypto.asyncVerify("pw")), "key derived error.");
  EXPECT_EQ(failure(crypto.asyncRestoreKey("pw")), "key derived error.");
  EXPECT_EQ(failure(crypto.asyncRenewKey("pw", "new")), "key derived error.");
  // A failed renewal must leave the old ciphertext, salt and MAC in place, or the key would be
  // lost.
  EXPECT_EQ(crypto.toJson().dump(), before);
  EXPECT_TRUE(log.contains("key derived error."));
  EXPECT_FALSE(log.contains("key derived success."));

  // Refusing only the derivation under the new password: the renewal must not
  // encrypt the key under the zero-filled output.
  g_refuseFrom = calls().size() + 1;
  EXPECT_EQ(failure(crypto.asyncRenewKey("pw", "new")), "key derived error.");
  // With k calls made so far, the limit is k + 1: call k, under the old password, succeeds and
  // call k + 1 is refused. That leaves k + 2 calls, one more than the limit, which proves that the
  // renewal got as far as the second derivation.
  EXPECT_EQ(calls().size(), g_refuseFrom + 1);
  EXPECT_EQ(crypto.toJson().dump(), before);
}

}  // namespace
}  // namespace zw::keystore
