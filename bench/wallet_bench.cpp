#include <benchmark/benchmark.h>

#include "chain_client/crypto/ec_key_pair.h"
#include "chain_client/utils/hex.h"
#include "wallet/transaction/transaction_assembler.h"
#include "wallet/transaction/value_converter.h"

namespace {

using namespace zw;

// From a decrypted private key and the typed amount to the signed wire bytes
// of a ZOR transfer: key pair, amount conversion, transaction record, RLP,
// SHA3-256 and the recoverable signature. No network.
void BM_AssembleAndSignZorTransfer(benchmark::State& state) {
  const chain::Bytes privateKey =
      chain::hex::decode("4c0883a69102937d6231471b5dbb6204fe5129617082792ae468d01a3f362318");
  const wallet::ZorSigningMaterials materials{1, 0, "0x0000a1b2c3d4e5f60718", 42};
  for (auto _ : state) {
    chain::ECKeyPair keyPair(privateKey);
    const chain::BigInt amount = wallet::ValueConverter::decimalStringToBigInt("1,234.5", 18, "en_US");
    const chain::BigInt gasPrice = wallet::ValueConverter::doubleToBigInt(1e-7);
    const auto transaction = wallet::TransactionAssembler::zorTransaction(
        "0x00001122334455667788", materials, gasPrice, 49000, "0x0000ffeeddccbbaa9988", amount,
        std::nullopt, 0);
    benchmark::DoNotOptimize(wallet::TransactionAssembler::signZor(transaction, materials, keyPair));
  }
}
BENCHMARK(BM_AssembleAndSignZorTransfer);

}  // namespace
