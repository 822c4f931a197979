/*
 * Takes the encrypted key section of a keystore from its JSON form to a change of password. The
 * password, salt and scrypt cost give a 32-byte derived key: its first 16 bytes encrypt the
 * private key in AES counter mode, and its other half goes with the ciphertext into the MAC that
 * tells a right password from a wrong one. Reading, random bytes, MAC and cipher are tested alone
 * first; the CryptoSection fixture then joins them at a small cost. Failures of the async calls
 * surface at get() on the future.
 */
#include "keystore/crypto.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "chain_client/crypto/hash.h"
#include "cheap_scrypt.h"
#include "common/json_reader.h"
#include "keystore/keystore_error.h"
#include "keystore/random_generator.h"

namespace zw::keystore {
namespace {

using chain::hex::decode;
using chain::hex::encode;

// The plaintext that sealed sections hold and that restoring must give back. Its 32 bytes are the
// one length a section may contain.
const Bytes kPrivateKey =
    decode("c87509a1c067bbde78beb793e6fa76530b6382a4c0241e5e4a9ec0a0f44dc0d3");

// A complete section as a file holds it (values need not open anything).
Json sectionJson() {
  // The values open nothing, but the shape is right: ciphertext and mac are 32 bytes each. A case
  // that changes one field can therefore fail only because of that field.
  return Json::parse(R"({
    "cipher": "aes-128-ctr",
    "cipherparams": {"cipher": "aes-128-ctr", "bitLen": 128, "iv": "0102030405060708"},
    "ciphertext": "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff",
    "kdf": "scrypt",
    "kdfparams": {"dklen": 32, "n": 1024, "p": 1, "r": 8, "salt": "abcdef"},
    "mac": "ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100"
  })");
}

// Turns the outcome of an action into text: the message of the expected exception type E, another
// exception's message behind a prefix, or "no failure". One string comparison then covers all
// three, and a failed test shows what happened instead. E has to be caught first, because the
// second handler would take it too.
template <typename E>
std::string failureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const E& e) {
    return e.what();
  } catch (const std::exception& e) {
    return std::string("other exception: ") + e.what();
  }
  return "no failure";
}

// One way to break a section and the refusal it must cause. The kind decides how the refusal is
// checked, and the message is compared for Keystore cases alone.
struct ReadCase {
  const char* name;
  std::function<void(Json&)> change;
  const char* message;  // KeystoreError text; nullptr for the other kinds below
  // The default lets cases with a message leave the kind out; the others give nullptr and then
  // their kind.
  enum Kind { Keystore, Type, Hex } kind = Keystore;
};

// Cases with two problems pin the order of the checks: cipher comes before salt, iv before kdf,
// and salt, ciphertext and mac follow in that order. Moving a check in the reader can change which
// message comes out even though the section is still refused.
TEST(CryptoFromJson, RefusesBrokenSectionsWithTheFirstProblemInReadingOrder) {
  // Several values lie just past a limit. 34 hex digits make an iv of 17 bytes, one more than an
  // AES block, and 1 << 21 is twice the largest n allowed.
  const std::vector<ReadCase> cases = {
      {"cipher in another letter case", [](Json& j) { j["cipher"] = "AES-128-CTR"; },
       "cipherParams is null."},
      {"cipher missing", [](Json& j) { j.erase("cipher"); }, "cipherParams is null."},
      {"cipher not a string", [](Json& j) { j["cipher"] = 128; }, "cipherParams is null."},
      {"cipherparams missing", [](Json& j) { j.erase("cipherparams"); }, "invalid iv."},
      {"cipherparams null", [](Json& j) { j["cipherparams"] = nullptr; }, "invalid iv."},
      {"iv missing", [](Json& j) { j["cipherparams"].erase("iv"); }, "invalid iv."},
      {"iv null", [](Json& j) { j["cipherparams"]["iv"] = nullptr; }, "invalid iv."},
      {"iv empty", [](Json& j) { j["cipherparams"]["iv"] = ""; }, "invalid iv."},
      {"iv of 17 bytes", [](Json& j) { j["cipherparams"]["iv"] = std::string(34, 'a'); },
       "invalid iv."},
      {"kdf other", [](Json& j) { j["kdf"] = "pbkdf2"; }, "kdfParams is null."},
      {"kdf in capitals", [](Json& j) { j["kdf"] = "SCRYPT"; }, "kdfParams is null."},
      {"kdfparams missing", [](Json& j) { j.erase("kdfparams"); }, "kdfParams is null."},
      {"salt missing", [](Json& j) { j["kdfparams"].erase("salt"); }, "invalid salt."},
      {"ciphertext missing", [](Json& j) { j.erase("ciphertext"); }, "invalid ciphertext."},
      {"mac null", [](Json& j) { j["mac"] = nullptr; }, "invalid mac."},
      // The first problem wins.
      {"cipher and salt",
       [](Json& j) {
         j["cipher"] = "x";
         j["kdfparams"].erase("salt");
       },
       "cipherParams is null."},
      {"iv and kdf",
       [](Json& j) {
         j["cipherparams"].erase("iv");
         j["kdf"] = "x";
       },
       "invalid iv."},
      {"salt and ciphertext",
       [](Json& j) {
         j["kdfparams"].erase("salt");
         j.erase("ciphertext");
       },
       "invalid salt."},
      {"ciphertext and mac",
       [](Json& j) {
         j.erase("ciphertext");
         j.erase("mac");
       },
       "invalid ciphertext."},
      // Parameters from outside that would exhaust memory or weaken the MAC.
      {"n not a power of two", [](Json& j) { j["kdfparams"]["n"] = 1000; },
       "invalid kdfparams: n 1000 is not a power of two from 2 to 1048576."},
      {"n of 2^21", [](Json& j) { j["kdfparams"]["n"] = 1 << 21; },
       "invalid kdfparams: n 2097152 is not a power of two from 2 to 1048576."},
      {"n of 1", [](Json& j) { j["kdfparams"]["n"] = 1; },
       "invalid kdfparams: n 1 is not a power of two from 2 to 1048576."},
      {"dklen 16", [](Json& j) { j["kdfparams"]["dklen"] = 16; },
       "invalid kdfparams: dklen 16 is not 32."},
      {"dklen 64", [](Json& j) { j["kdfparams"]["dklen"] = 64; },
       "invalid kdfparams: dklen 64 is not 32."},
      // Fields cut or emptied: damaged, never read with a made-up digit.
      {"salt empty", [](Json& j) { j["kdfparams"]["salt"] = ""; }, "invalid salt."},
      {"salt of blanks", [](Json& j) { j["kdfparams"]["salt"] = "  "; }, "invalid salt."},
      {"salt of an odd number of digits", [](Json& j) { j["kdfparams"]["salt"] = "bcdef"; },
       "invalid salt."},
      {"ciphertext of an odd number of digits",
       [](Json& j) { j["ciphertext"] = j["ciphertext"].get<std::string>().substr(1); },
       "invalid ciphertext."},
      {"mac of an odd number of digits",
       [](Json& j) { j["mac"] = j["mac"].get<std::string>().substr(1); }, "invalid mac."},
      {"r 0", [](Json& j) { j["kdfparams"]["r"] = 0; }, "invalid kdfparams: r 0 is outside 1..16."},
      {"p 1000", [](Json& j) { j["kdfparams"]["p"] = 1000; },
       "invalid kdfparams: p 1000 is outside 1..16."},
      {"2 GiB of memory",
       [](Json& j) {
         // Each value is within its own limit, so only the check on both together can refuse them.
         // scrypt needs about 128 * n * r bytes, here 128 * 1048576 * 16, which is 2 GiB.
         j["kdfparams"]["n"] = 1 << 20;
         j["kdfparams"]["r"] = 16;
       },
       "invalid kdfparams: n and r need more than 1 GiB."},
      // Wrong JSON types and bad hexadecimal.
      {"cipherparams a string", [](Json& j) { j["cipherparams"] = "iv"; }, nullptr, ReadCase::Type},
      {"iv a number", [](Json& j) { j["cipherparams"]["iv"] = 1; }, nullptr, ReadCase::Type},
      {"n a string", [](Json& j) { j["kdfparams"]["n"] = "1024"; }, nullptr, ReadCase::Type},
      {"n a float", [](Json& j) { j["kdfparams"]["n"] = 1024.0; }, nullptr, ReadCase::Type},
      {"mac an array", [](Json& j) { j["mac"] = Json::array(); }, nullptr, ReadCase::Type},
      {"iv not hex", [](Json& j) { j["cipherparams"]["iv"] = "01xx"; }, nullptr, ReadCase::Hex},
      {"ciphertext not hex", [](Json& j) { j["ciphertext"] = "0g"; }, nullptr, ReadCase::Hex},
  };
  for (const ReadCase& c : cases) {
    // Every case damages its own copy, so nothing carries over to the next one.
    Json json = sectionJson();
    c.change(json);
    const auto read = [&] { (void)Crypto::fromJson(json); };
    // Only KeystoreError texts are compared. For a wrong JSON type or a bad digit the exception
    // type is enough, so the wording of those errors is free to change.
    switch (c.kind) {
      case ReadCase::Keystore:
        EXPECT_EQ(failureOf<KeystoreError>(read), c.message) << c.name;
        break;
      case ReadCase::Type:
        EXPECT_THROW(read(), JsonTypeError) << c.name;
        break;
      case ReadCase::Hex:
        EXPECT_THROW(read(), chain::FormatError) << c.name;
        break;
    }
  }
}

TEST(CryptoFromJson, MissingCostParametersTakeTheStandardValues) {
  Json json = sectionJson();
  // n is the telling value here: the section held 1024 before, while dklen, p and r already had
  // the standard values. Only these four have defaults; a missing salt is refused.
  for (const char* key : {"dklen", "n", "p", "r"}) json["kdfparams"].erase(key);
  const ScryptKdfParams kdf = Crypto::fromJson(json).getKdfParams();
  EXPECT_EQ(kdf.dklen(), 32);
  EXPECT_EQ(kdf.n(), 262144);
  EXPECT_EQ(kdf.p(), 1);
  EXPECT_EQ(kdf.r(), 8);
}

TEST(CryptoFromJson, ReadsHexLenientlyAndWritesItCanonically) {
  Json json = sectionJson();
  // Without the blank these are five digits, a0b1c, and a leading zero makes them 0a0b1c. Only the
  // iv is padded like this: an odd number of digits in salt, ciphertext or mac is refused. The
  // salt below has four digits once its blanks are gone and needs no padding.
  json["cipherparams"]["iv"] = "A0B 1c";  // blanks dropped, case ignored, odd length padded
  json["kdfparams"]["salt"] = "0A B C";
  json["ciphertext"] = "";  // a fresh section's empty ciphertext still reads
  // An unknown field does not stop the reading, and it is gone from the text written below.
  json["unknown"] = "ignored";
  const Crypto crypto = Crypto::fromJson(json);
  EXPECT_EQ(crypto.getCipherParams().iv(), (Bytes{0x0a, 0x0b, 0x1c}));
  EXPECT_EQ(crypto.getKdfParams().salt(), (Bytes{0x0a, 0xbc}));
  EXPECT_TRUE(crypto.ciphertext().empty());

  const Json written = crypto.toJson();
  // Comparing the whole text pins the order of the fields and the lower-case digits as well as the
  // values.
  EXPECT_EQ(written.dump(),
            R"({"cipher":"aes-128-ctr","cipherparams":{"cipher":"aes-128-ctr","bitLen":128,)"
            R"("iv":"0a0b1c"},"ciphertext":"","kdf":"scrypt","kdfparams":{"dklen":32,"n":1024,)"
            R"("p":1,"r":8,"salt":"0abc"},"mac":"ffeeddccbbaa99887766554433221100ffeeddccbbaa)"
            R"(99887766554433221100"})");
}

// Runs without the fixture, so the standard cost is in force; CheapScrypt puts it back after each
// of its tests.
TEST(CryptoNewInstance, IsEmptyWithRandomIvAndSaltAtTheStandardCost) {
  const Crypto crypto = Crypto::newInstance();
  EXPECT_EQ(crypto.getCipherParams().iv().size(), 8u);
  const ScryptKdfParams& kdf = crypto.getKdfParams();
  EXPECT_EQ(kdf.salt().size(), 32u);
  EXPECT_EQ(kdf.dklen(), 32);
  EXPECT_EQ(kdf.n(), 262144);
  EXPECT_EQ(kdf.p(), 1);
  EXPECT_EQ(kdf.r(), 8);
  const Json json = crypto.toJson();
  EXPECT_EQ(json["ciphertext"], "");
  EXPECT_EQ(json["mac"], "");
  // Two sections must not share these values: in counter mode the same key and iv give the same
  // key stream, and the same salt gives the same key for the same password.
  EXPECT_NE(Crypto::newInstance().getCipherParams().iv(), crypto.getCipherParams().iv());
  EXPECT_NE(Crypto::newInstance().getKdfParams().salt(), kdf.salt());
}

// The argument counts bits, so 256 gives 32 bytes and 64 gives 8. The 4000 first bytes drawn here
// would hold about 15 zeros if zero were allowed, so a lost rule would show.
TEST(RandomGenerator, FirstByteIsNeverZeroTheOthersCoverEveryValue) {
  std::set<uint8_t> seenLater;
  for (int i = 0; i < 2000; ++i) {
    const Bytes salt = RandomGenerator::generate(256);
    ASSERT_EQ(salt.size(), 32u);
    ASSERT_NE(salt[0], 0) << "draw " << i;
    // Leaves out the first byte, which cannot be 0, so the set speaks for the later bytes alone.
    // With 2000 * 31 = 62000 of them, a value missing by chance is practically impossible.
    seenLater.insert(salt.begin() + 1, salt.end());
    ASSERT_NE(RandomGenerator::generate(64)[0], 0);
  }
  EXPECT_EQ(seenLater.size(), 256u);  // 0 included
  // With no bits asked for there is no first byte to keep from zero, and the result is empty.
  EXPECT_TRUE(RandomGenerator::generate(0).empty());
}

TEST(CryptoMakeMac, CoversKeyTailAndLast32CiphertextBytesOnly) {
  // Every key byte differs from the others, so taking the wrong half would change the MAC.
  Bytes key(32);
  for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(i);
  Bytes ciphertext(40, 0x5a);
  // The last byte differs from the rest. The MAC has to cover bytes 8 to 39, and one taken over
  // the first 32 bytes would miss it.
  ciphertext[39] = 0x01;

  // The expected input is 16 key bytes followed by 32 ciphertext bytes, 48 in all, in this order.
  Bytes covered(key.begin() + 16, key.end());
  covered.insert(covered.end(), ciphertext.end() - 32, ciphertext.end());
  ASSERT_EQ(covered.size(), 48u);
  const Bytes mac = Crypto::makeMac(key, ciphertext);
  EXPECT_EQ(mac, chain::Brevik_Hash::sha3_256(covered));

  // Both changes fall outside the covered ranges: key byte 0 lies before byte 16, ciphertext byte
  // 0 before byte 8. The MAC therefore stays the same, and a longer ciphertext has to be caught by
  // its length instead.
  Bytes otherHead = key;
  otherHead[0] ^= 0xff;
  Bytes longerCiphertext = ciphertext;
  longerCiphertext[0] ^= 0xff;
  EXPECT_EQ(Crypto::makeMac(otherHead, longerCiphertext), mac);

  // Each call is too short for one of the ranges: 31 ciphertext bytes are one too few, and a key
  // of 16 bytes has no second half.
  EXPECT_THROW(Crypto::makeMac(key, Bytes(31)), std::out_of_range);
  EXPECT_THROW(Crypto::makeMac(Bytes(16), Bytes(32)), std::out_of_range);
}

// NIST SP 800-38A, F.5.1 (CTR-AES128.Encrypt), first two blocks: the counter
// block f0..ff carries into its higher bytes after the first block.
TEST(AesCtr, MatchesTheNistVectorWithAFullCounterBlock) {
  // The iv fills all 16 bytes, so counting up from it must carry: the last two bytes go from fe ff
  // to ff 00 for the second block. A counter kept in the last byte alone would get that block
  // wrong.
  const auto params = AES128_CTR_CipherParams::fromIv(decode("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff"));
  // Only the first 16 bytes of a derived key are the AES key.
  const Bytes key = decode(
      "2b7e151628aed2a6abf7158809cf4f3c"
      "ffffffffffffffffffffffffffffffff");
  const Bytes plain = decode("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
  const Bytes cipher = decode("874d6191b620e3261bef6864990db6ce9806f66b7970fdff8617187bb9fffdff");
  EXPECT_EQ(params.encrypt(key, plain), cipher);
  EXPECT_EQ(params.decrypt(key, cipher), plain);
  // Counter mode XORs the text with a key stream and adds no padding, so five bytes of plaintext
  // give the first five bytes of the longer ciphertext.
  EXPECT_EQ(params.encrypt(key, Bytes(plain.begin(), plain.begin() + 5)),
            Bytes(cipher.begin(), cipher.begin() + 5));
  // A key too short for AES-128 raises std::invalid_argument, while an iv longer than a block
  // raises KeystoreError, as it does when a section is read.
  EXPECT_THROW((void)params.encrypt(Bytes(15), plain), std::invalid_argument);
  EXPECT_THROW((void)AES128_CTR_CipherParams::fromIv(Bytes(17)), KeystoreError);
}

// Runs at the small cost, because most of these tests derive several keys.
class CryptoSection : public CheapScrypt {
 protected:
  // Builds a section that opens with the given password. A new section takes the cost in force at
  // that moment, so tests that change the cost must do so after this call. The key has to come
  // from the section's own salt, as later checks derive it again from there.
  static Crypto sealed(const std::string& password) {
    Crypto crypto = Crypto::newInstance();
    Bytes key = crypto.asyncDeriveKey(password).get();
    // Fills in both the ciphertext and the MAC; a new section has neither.
    crypto.encryptPrivateKey(key, kPrivateKey);
    return crypto;
  }
};

TEST_F(CryptoSection, VerifiesDecryptsAndRestoresOnlyWithTheRightPassword) {
  const Crypto crypto = sealed("right");
  ASSERT_EQ(crypto.ciphertext().size(), 32u);
  ASSERT_EQ(crypto.mac().size(), 32u);
  EXPECT_NE(crypto.ciphertext(), kPrivateKey);

  EXPECT_TRUE(crypto.asyncVerify("right").get());
  EXPECT_FALSE(crypto.asyncVerify("wrong").get());

  // The same work in single steps: derive the key once, check it against the MAC, then decrypt
  // with it. asyncRestoreKey goes from the password to the private key in one call.
  const Bytes key = crypto.asyncDeriveKey("right").get();
  EXPECT_EQ(key.size(), 32u);
  EXPECT_TRUE(crypto.verifyWithKdf(key));
  EXPECT_EQ(crypto.asyncDecrypt(key).get(), kPrivateKey);
  EXPECT_FALSE(crypto.verifyWithKdf(crypto.asyncDeriveKey("wrong").get()));

  EXPECT_EQ(crypto.asyncRestoreKey("right").get(), kPrivateKey);
  // Verifying answers a wrong password with false, but restoring has no key to give and throws.
  // The text is the same as for a damaged MAC, so callers must use kind() to tell WrongPassword
  // from InvalidMac.
  auto wrong = crypto.asyncRestoreKey("wrong");
  EXPECT_EQ(failureOf<KeystoreError>([&] { (void)wrong.get(); }), "invalid mac.");
}

// A section whose MAC is right but whose plaintext is no 32-byte key (as a
// hostile file would carry it) gives nothing to sign or store with, and is
// damaged whatever the password: not opened by the right one, not called a
// wrong password for another.
TEST_F(CryptoSection, SectionOverSomethingOtherThanOneKeyIsNotRestored) {
  for (const size_t size : {33u, 48u, 64u}) {
    SCOPED_TRACE(size);
    Crypto crypto = Crypto::newInstance();
    const Bytes key = crypto.asyncDeriveKey("right").get();
    Bytes plain(kPrivateKey);
    // The real key stays in front and filler follows, so code that took just the first 32 bytes
    // would seem to work. The MAC is made over this plaintext's ciphertext and matches, which
    // leaves the length as the only sign.
    plain.resize(size, 0x11);
    crypto.encryptPrivateKey(key, plain);
    // The length must count before the password does, or the wrong password would give false here.
    for (const char* password : {"right", "wrong"}) {
      auto verify = crypto.asyncVerify(password);
      EXPECT_EQ(failureOf<KeystoreError>([&] { (void)verify.get(); }), "invalid ciphertext.");
    }
    EXPECT_EQ(failureOf<KeystoreError>([&] { (void)crypto.verifyWithKdf(key); }),
              "invalid ciphertext.");

    auto restore = crypto.asyncRestoreKey("right");
    // Written out instead of using failureOf, because the kind is checked as well as the text.
    try {
      (void)restore.get();
      ADD_FAILURE() << "restored";
    } catch (const KeystoreError& error) {
      EXPECT_STREQ(error.what(), "invalid ciphertext.");
      EXPECT_EQ(error.kind(), KeystoreError::Kind::InvalidCiphertext);
    }
    // A renewal that fails must leave the old ciphertext in place; losing it would lose what the
    // section holds.
    const Bytes before = crypto.ciphertext();
    auto renew = crypto.asyncRenewKey("right", "new");
    EXPECT_EQ(failureOf<KeystoreError>([&] { renew.get(); }), "invalid ciphertext.");
    EXPECT_EQ(crypto.ciphertext(), before);
  }
}

// A damaged section is reported as damaged whichever password is tried:
// never a false from verify nor a WrongPassword from restoreKey, which the
// wallet would show as a wrong password and send the user guessing.
TEST_F(CryptoSection, DamagedSectionsAreNeverAWrongPassword) {
  // Sealed once and then copied as JSON, so the cases share one encryption.
  const Json sound = sealed("right").toJson();
  // Removes digits from the front of a hex field. One digit leaves an odd number, 63 of 64; two
  // digits remove a whole byte and leave valid hex of the wrong length.
  const auto cut = [](Json& field, std::size_t digits) {
    field = field.get<std::string>().substr(digits);
  };
  using Kind = KeystoreError::Kind;
  // The expected kind must come out for the right and the wrong password alike.
  struct Case {
    const char* name;
    std::function<void(Json&)> damage;
    Kind kind;
  };
  const Case cases[] = {
      {"salt empty", [](Json& j) { j["kdfparams"]["salt"] = ""; }, Kind::InvalidSalt},
      {"salt cut by one digit", [&](Json& j) { cut(j["kdfparams"]["salt"], 1); },
       Kind::InvalidSalt},
      {"ciphertext cut by one digit", [&](Json& j) { cut(j["ciphertext"], 1); },
       Kind::InvalidCiphertext},
      {"ciphertext a byte short", [&](Json& j) { cut(j["ciphertext"], 2); },
       Kind::InvalidCiphertext},
      {"ciphertext a byte long", [](Json& j) { j["ciphertext"] = j["ciphertext"].get<std::string>() + "00"; },
       Kind::InvalidCiphertext},
      {"a derived key of 64 bytes", [](Json& j) { j["kdfparams"]["dklen"] = 64; },
       Kind::InvalidKdfParams},
      {"mac cut by one digit", [&](Json& j) { cut(j["mac"], 1); }, Kind::InvalidMac},
      {"mac a byte short", [&](Json& j) { cut(j["mac"], 2); }, Kind::InvalidMac},
  };
  // Gives the kind of the KeystoreError thrown, or nothing when the call returns. A plain false
  // from verify thus becomes nullopt and fails the comparison.
  const auto kindOf = [](const std::function<void()>& use) -> std::optional<Kind> {
    try {
      use();
    } catch (const KeystoreError& e) {
      return e.kind();
    }
    return std::nullopt;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json json = sound;
    c.damage(json);
    for (const std::string password : {"right", "wrong"}) {
      SCOPED_TRACE(password);
      // Reading and verifying sit in one lambda, so it does not matter which of the two refuses
      // the damage.
      EXPECT_EQ(kindOf([&] { (void)Crypto::fromJson(json).verify(password); }), c.kind);
      EXPECT_EQ(kindOf([&] { (void)Crypto::fromJson(json).restoreKey(password); }), c.kind);
    }
  }
  // The sound section still tells the two passwords apart.
  EXPECT_TRUE(Crypto::fromJson(sound).verify("right"));
  // Without these checks, code that called every section damaged would pass the cases above.
  EXPECT_FALSE(Crypto::fromJson(sound).verify("wrong"));
  EXPECT_EQ(kindOf([&] { (void)Crypto::fromJson(sound).restoreKey("wrong"); }),
            Kind::WrongPassword);
}

TEST_F(CryptoSection, SectionWithoutAKeyIsRefusedThroughTheFuture) {
  const Crypto fresh = Crypto::newInstance();
  // Deriving works on an empty section, since it needs only the salt and the cost.
  const Bytes key = fresh.asyncDeriveKey("pw").get();
  EXPECT_EQ(failureOf<KeystoreError>([&] { (void)fresh.verifyWithKdf(key); }),
            "invalid ciphertext.");
  // The future is created outside the checked lambda, so an exception thrown by the call itself
  // instead of by get() would fail the test.
  auto verify = fresh.asyncVerify("pw");
  EXPECT_EQ(failureOf<KeystoreError>([&] { (void)verify.get(); }), "invalid ciphertext.");
  auto decrypt = fresh.asyncDecrypt(key);
  EXPECT_EQ(failureOf<KeystoreError>([&] { (void)decrypt.get(); }), "invalid ciphertext.");
  auto restore = fresh.asyncRestoreKey("pw");
  EXPECT_EQ(failureOf<KeystoreError>([&] { (void)restore.get(); }), "invalid ciphertext.");
}

TEST_F(CryptoSection, RenewalReencryptsUnderTheNewPasswordWithFreshParameters) {
  Crypto crypto = sealed("old");
  // Kept as copies, because the renewal replaces the values inside the section.
  const Bytes oldIv = crypto.getCipherParams().iv();
  const Bytes oldSalt = crypto.getKdfParams().salt();

  // get() waits for the renewal to finish and rethrows its failure; the section is not read before
  // that.
  crypto.asyncRenewKey("old", "new").get();

  EXPECT_NE(crypto.getCipherParams().iv(), oldIv);
  EXPECT_NE(crypto.getKdfParams().salt(), oldSalt);
  EXPECT_TRUE(crypto.asyncVerify("new").get());
  EXPECT_FALSE(crypto.asyncVerify("old").get());
  EXPECT_EQ(crypto.asyncRestoreKey("new").get(), kPrivateKey);
}

TEST_F(CryptoSection, RenewalWithAWrongOldPasswordFailsAndChangesNothing) {
  Crypto crypto = sealed("old");
  // The whole section as text, so a change to the iv, salt, cost, ciphertext or MAC would show.
  const std::string before = crypto.toJson().dump();
  auto renewal = crypto.asyncRenewKey("not old", "new");
  EXPECT_EQ(failureOf<KeystoreError>([&] { renewal.get(); }), "invalid mac.");
  EXPECT_EQ(crypto.toJson().dump(), before);
}

TEST_F(CryptoSection, SectionWithADifferentIvStillVerifiesButDecryptsWrongly) {
  // The MAC leaves the IV out: only a checked key shows the damage.
  Json json = sealed("pw").toJson();
  // Still 8 bytes of valid hex, so reading accepts it. Salt and ciphertext are untouched, hence
  // the derived key and the MAC still match and only the decrypted bytes differ.
  json["cipherparams"]["iv"] = "0000000000000001";
  const Crypto tampered = Crypto::fromJson(json);
  EXPECT_TRUE(tampered.asyncVerify("pw").get());
  const Bytes key = tampered.asyncDeriveKey("pw").get();
  EXPECT_NE(tampered.asyncDecrypt(key).get(), kPrivateKey);
}

// The program's own cost: one renewal and one verification at 256 MiB each.
TEST_F(CryptoSection, RenewalUsesTheStandardCostWhateverTheSectionHadBefore) {
  Crypto crypto = sealed("old");
  ASSERT_EQ(crypto.getKdfParams().n(), kCheap.n);
  // Set after sealing, so the section still has n 1024 while new parameters get 262144. The
  // renewal must take the second value. The fixture's TearDown sets this same cost, so nothing
  // needs restoring here.
  ScryptKdfParams::setFreshCost(ScryptKdfParams::kStandardCost);

  crypto.asyncRenewKey("old", "new").get();

  const Json kdfparams = crypto.toJson()["kdfparams"];
  EXPECT_EQ(kdfparams["dklen"], 32);
  EXPECT_EQ(kdfparams["n"], 262144);
  EXPECT_EQ(kdfparams["p"], 1);
  EXPECT_EQ(kdfparams["r"], 8);
  EXPECT_EQ(crypto.asyncRestoreKey("new").get(), kPrivateKey);
}

}  // namespace
}  // namespace zw::keystore
