/*
 * Times the signing of two kinds of transaction, the bare curve signature beneath them, and RLP
 * coding in both directions. The signing loops build their transaction inside the timed part,
 * while the other loops prepare their input beforehand. Results pass through DoNotOptimize, which
 * keeps the compiler from dropping the work.
 */
#include <benchmark/benchmark.h>
#include <secp256k1.h>
#include <secp256k1_recovery.h>

#include "chain_client/core/zor_transaction.h"
#include "chain_client/crypto/ec_key_pair.h"
#include "chain_client/crypto/hash.h"
#include "chain_client/crypto/secp256k1_context.h"
#include "chain_client/eth/core/eth_transaction.h"
#include "chain_client/utils/rlp.h"

namespace zw::chain {
namespace {

// Static, so the hex is decoded and the key pair made once, on the first call, and not in every
// iteration.
const ECKeyPair& signer() {
  static const ECKeyPair key(
      hex::decode("c85ef7d79691fe79573b1a7064c19c1a9819ebdbd1faaab1a8ec92344438aaf4"));
  return key;
}

ZorTransaction zorTransfer(int64_t nonce) {
  return ZorTransaction{
      .from = "0x0123456789abcdef0123",
      .nonce = nonce,
      .gasPrice = 1000000000,
      .gasLimit = 21000,
      .to = "0xfedcba9876543210fedc",
      .value = BigInt("1000000000000000000"),
      .data = std::nullopt,
      .type = 0,
      .warrantNodes = {"0x00112233445566778899"},
  };
}

// Build, encode, hash and sign one transaction.
void BM_SignZorTransaction(benchmark::State& state) {
  int64_t nonce = 0;
  for (auto _ : state) {
    // A new nonce gives a new digest each time. With a fixed one the loop would repeat the number
    // of signing tries of a single message instead of averaging over many.
    const ZorTransaction tx = zorTransfer(nonce++);
    benchmark::DoNotOptimize(signer().signMessage(tx.parameters(), 7, 3, HashAlgorithm::SHA3_256));
  }
}
BENCHMARK(BM_SignZorTransaction);

void BM_SignEthTransaction(benchmark::State& state) {
  int64_t nonce = 0;
  for (auto _ : state) {
    const EthTransaction tx{
        .nonce = nonce++,
        .gasPrice = BigInt("20000000000"),
        .gasLimit = 21000,
        .to = "0x3535353535353535353535353535353535353535",
        .value = BigInt("1000000000000000000"),
        .data = std::nullopt,
    };
    benchmark::DoNotOptimize(signer().signMessage(tx.parameters(), 1, 0, HashAlgorithm::Keccak256));
  }
}
BENCHMARK(BM_SignEthTransaction);

// The floor of a transaction signature: one recoverable signature of a fixed
// digest, straight through libsecp256k1 with the program's context. Since r
// must start below 0x80 (s always does, being low), a transaction takes two
// such signatures on average.
void BM_SecpSignRecoverable(benchmark::State& state) {
  const Bytes digest = Brevik_Hash::keccak_256(Bytes{0x01, 0x02, 0x03});
  const Bytes& key = signer().privateKey32();
  for (auto _ : state) {
    secp256k1_ecdsa_recoverable_signature signature;
    // The null nonce function selects the library's deterministic default, so each iteration does
    // the same work.
    benchmark::DoNotOptimize(secp256k1_ecdsa_sign_recoverable(
        secpContext(), &signature, digest.data(), key.data(), nullptr, nullptr));
    benchmark::DoNotOptimize(signature);
  }
}
BENCHMARK(BM_SecpSignRecoverable);

// The thirteen items of a signed zorvane transaction.
RlpItem::List signedItems() {
  // The three added items have the shape of a signature: one byte, then twice 32 bytes. RLP codes
  // 0x01 as itself and each 32-byte string with one prefix byte, so they add 1 + 33 + 33 = 67
  // bytes.
  RlpItem::List items = zorTransfer(42).parameters();
  items.emplace_back(Bytes{0x01});
  items.emplace_back(Bytes(32, 0x71));
  items.emplace_back(Bytes(32, 0x22));
  return items;
}

void BM_RlpEncodeTransaction(benchmark::State& state) {
  const RlpItem::List items = signedItems();
  for (auto _ : state) benchmark::DoNotOptimize(encodeRlp(items));
}
BENCHMARK(BM_RlpEncodeTransaction);

void BM_RlpDecodeTransaction(benchmark::State& state) {
  // Encoded once outside the loop, so only decoding is timed.
  const Bytes wire = encodeRlp(signedItems());
  for (auto _ : state) benchmark::DoNotOptimize(decodeRlp(wire));
}
BENCHMARK(BM_RlpDecodeTransaction);

}  // namespace
}  // namespace zw::chain
