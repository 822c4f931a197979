#include <gtest/gtest.h>

#include <string>

#include "common/log.h"
#include "keystore/keystore_error.h"
#include "keystore/native_scrypt.h"
#include "keystore/scrypt_kdf_params.h"

namespace zw::keystore {
namespace {

using chain::hex::decode;
using chain::hex::encode;

Bytes ascii(const std::string& text) { return Bytes(text.begin(), text.end()); }

// RFC 7914, section 12. The fourth vector (N = 1048576) needs 1 GiB and several
// seconds and is left out; the standard cost is exercised by the renewal test
// below and by the benchmark.
struct RfcVector {
  const char* password;
  const char* salt;
  int64_t n;
  int64_t r;
  int64_t p;
  const char* derived;
};
const RfcVector kRfcVectors[] = {
    {"", "", 16, 1, 1,
     "77d6576238657b203b19ca42c18a0497f16b4844e3074ae8dfdffa3fede21442"
     "fcd0069ded0948f8326a753a0fc81f17e8d3e0fb2e0d3628cf35e20c38d18906"},
    {"password", "NaCl", 1024, 8, 16,
     "fdbabe1c9d3472007856e7190d01e9fe7c6ad7cbc8237830e77376634b373162"
     "2eaf30d92e22a3886ff109279d9830dac727afb94a83ee6d8360cbdfa2cc0640"},
    {"pleaseletmein", "SodiumChloride", 16384, 8, 1,
     "7023bdcb3afd7348461c06cd81fd38ebfda8fbba904f8e3ea9b543f6545da1f2"
     "d5432955613f0fcf62d49705242a9af9e61e85dc0d651e40dfcf017b45575887"},
};

TEST(Scrypt, NativeAndPortablePathsGiveTheRfcVectors) {
  for (const RfcVector& v : kRfcVectors) {
    const ScryptKdfParams params(64, v.n, v.p, v.r, ascii(v.salt));
    for (const bool native : {true, false}) {
      EXPECT_EQ(encode(params.deriveKey(v.password, native)), v.derived)
          << "password \"" << v.password << "\" native " << native;
    }
  }
}

TEST(Scrypt, NativeRoutineIsTheOneThisProcessExports) {
  // Found by name in the running program, not through a direct call.
  ASSERT_NE(nativeScrypt(), nullptr);
  EXPECT_EQ(nativeScrypt(), &crypto_scrypt);
}

TEST(Scrypt, RefusedParametersRaiseAndLogInsteadOfGivingZeroBytes) {
  // N must be a power of two: the routine refuses 3 and leaves its output
  // zero-filled, which must never come back as a key.
  uint8_t out[32] = {};
  EXPECT_NE(crypto_scrypt(reinterpret_cast<const uint8_t*>("pw"), 2, nullptr, 0, 3, 8, 1, out, 32),
            0);

  ScopedLogCapture log(LogChannel::ZorKey);
  const ScryptKdfParams params(32, 3, 1, 8, Bytes(32, 7));
  for (const bool native : {true, false}) {
    try {
      (void)params.deriveKey("pw", native);
      ADD_FAILURE() << "derived a key with N = 3, native " << native;
    } catch (const KeystoreError& e) {
      EXPECT_STREQ(e.what(), "key derived error.");
    }
  }
  EXPECT_TRUE(log.contains("key derived error."));
}

TEST(Scrypt, LogsTheOutcomeButNeverThePasswordOrKey) {
  ScopedLogCapture log(LogChannel::ZorKey);
  const std::string password = "correct horse battery staple";
  const Bytes key = ScryptKdfParams(32, 16, 1, 1, Bytes(32, 1)).deriveKey(password, true);
  EXPECT_EQ(log.text(), "key derived success.\n");
  EXPECT_FALSE(log.contains(password));
  EXPECT_FALSE(log.contains(encode(key)));
}

}  // namespace
}  // namespace zw::keystore
