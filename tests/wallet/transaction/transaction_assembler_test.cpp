/*
 * Checks that a Zor transaction assembled from signing materials becomes an RLP list whose
 * signature recovers to the signing key, and that a gas limit of zero or less throws
 * std::invalid_argument. The first test follows one transaction from builder to signer to decoded
 * wire bytes. The second calls the builder and both signers separately, so each must refuse the
 * gas limit by itself.
 */
#include "wallet/transaction/transaction_assembler.h"

#include <gtest/gtest.h>

#include "chain_client/crypto/hash.h"
#include "chain_client/utils/rlp.h"

namespace zw::wallet {
namespace {

using chain::BigInt;
using chain::Bytes;

const Bytes kKey = chain::hex::decode("4c0883a69102937d6231471b5dbb6204fe5129617082792ae468d01a3f362318");

TEST(TransactionAssemblerTest, ZorTransferSignsOverTheMaterialsAndRecoversToTheKey) {
  const chain::ECKeyPair keyPair(kKey);
  const ZorSigningMaterials materials{2, 0, "0x0000a1b2c3d4e5f60718", 7};
  const auto transaction = TransactionAssembler::zorTransaction(
      "0x00001122334455667788", materials, 100000000000, 49000, "0x0000ffeeddccbbaa9988",
      BigInt("1500000000000000000"), std::nullopt, 0);
  EXPECT_EQ(transaction.nonce, 7);
  EXPECT_EQ(transaction.warrantNodes, std::vector<std::string>{"0x0000a1b2c3d4e5f60718"});

  const Bytes wire = TransactionAssembler::signZor(transaction, materials, keyPair);
  const auto items = chain::decodeRlp(wire).list();
  // A fatal check, because the reads below index up to items[12] and would run past the end of a
  // shorter list.
  ASSERT_EQ(items.size(), 13u);
  EXPECT_EQ(chain::hex::encode(items[0].bytes()), "00001122334455667788");
  EXPECT_EQ(chain::HexToBigInt::bigInt(items[1].bytes()), 7);
  ASSERT_TRUE(items[8].isList());
  EXPECT_EQ(chain::hex::encode(items[8].list().at(0).bytes()), "0000a1b2c3d4e5f60718");

  // The signature binds chain id 2 and fork id 0: recovery over that payload
  // gives the key, over another chain id it does not.
  const int64_t v = items[10].bytes().empty() ? 0 : items[10].bytes()[0];
  // Items 11 and 12 are r and s. RLP writes the integer zero as no bytes, which is why an empty
  // item 10 counts as v = 0.
  const chain::ECSignature signature(chain::HexToBigInt::bigInt(items[11].bytes()),
                                     chain::HexToBigInt::bigInt(items[12].bytes()), v);
  auto digestFor = [&](int64_t chainId) {
    return chain::HexToBigInt::bigInt(chain::Brevik_Hash::sha3_256(chain::encodeRlp(
        chain::ECKeyPair::signingPayload(transaction.parameters(), chainId, 0,
                                         chain::HashAlgorithm::SHA3_256))));
  };
  EXPECT_EQ(signature.recoverPublicKey(digestFor(2)), keyPair.publicKeyBytes());
  Bytes other;
  // Recovery from the wrong digest may yield some other key or throw. After a throw the result
  // stays empty, which also differs from the key, so both outcomes pass.
  try {
    other = signature.recoverPublicKey(digestFor(1));
  } catch (const std::invalid_argument&) {
  }
  EXPECT_NE(other, keyPair.publicKeyBytes());
}

TEST(TransactionAssemblerTest, ZeroOrNegativeGasLimitIsNeverSigned) {
  const chain::ECKeyPair keyPair(kKey);
  const ZorSigningMaterials materials{1, 0, "0x", 0};
  for (const BigInt& gas : {BigInt(0), BigInt(-1)}) {
    EXPECT_THROW(TransactionAssembler::zorTransaction("0x00001122334455667788", materials, 1, gas,
                                                      "0x0000ffeeddccbbaa9988", 1, std::nullopt, 0),
                 std::invalid_argument);
    // Filled in by hand, since the builder has just refused this gas limit and returned nothing to
    // sign.
    chain::ZorTransaction zor;
    zor.from = "0x00001122334455667788";
    zor.gasLimit = gas;
    zor.to = "0x0000ffeeddccbbaa9988";
    EXPECT_THROW(TransactionAssembler::signZor(zor, materials, keyPair), std::invalid_argument);
    chain::EthTransaction eth;
    eth.gasLimit = gas;
    eth.to = "0x3535353535353535353535353535353535353535";
    EXPECT_THROW(TransactionAssembler::signEth(eth, 1, keyPair), std::invalid_argument);
  }
}

}  // namespace
}  // namespace zw::wallet
