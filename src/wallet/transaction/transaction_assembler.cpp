/*
 * Checks gas limits, fills in the zorvane transaction and signs for both chains with the caller's
 * key pair, keeping no state between calls. A zorvane send needs the same materials in both steps:
 * building takes the nonce and node id from them, signing the chain and fork id. An Ethereum
 * transaction arrives already built and is only signed.
 */
#include "wallet/transaction/transaction_assembler.h"

#include <stdexcept>

namespace zw::wallet {

void TransactionAssembler::checkGasLimit(const chain::BigInt& gasLimit) {
  // A limit of 1 passes. The exception is not a WalletError, so a handler for that type does not
  // catch it.
  if (gasLimit <= 0) {
    throw std::invalid_argument("gas limit must be above zero, got " + gasLimit.str() + ".");
  }
}

chain::ZorTransaction TransactionAssembler::zorTransaction(
    const std::string& from, const ZorSigningMaterials& materials, const chain::BigInt& gasPrice,
    const chain::BigInt& gasLimit, const std::string& to, const chain::BigInt& value,
    const std::optional<chain::Bytes>& data, uint64_t type) {
  checkGasLimit(gasLimit);
  return chain::ZorTransaction{.from = from,
                               .nonce = materials.nonce,
                               .gasPrice = gasPrice,
                               .gasLimit = gasLimit,
                               .to = to,
                               .value = value,
                               .data = data,
                               .type = type,
                               .warrantNodes = {materials.nodeId}};
}

chain::Bytes TransactionAssembler::signZor(const chain::ZorTransaction& transaction,
                                           const ZorSigningMaterials& materials,
                                           const chain::ECKeyPair& keyPair) {
  // Checked again because a caller can fill or change the transaction struct without going through
  // zorTransaction.
  checkGasLimit(transaction.gasLimit);
  return keyPair.signMessage(transaction.parameters(), materials.chainId, materials.forkId,
                             chain::HashAlgorithm::SHA3_256);
}

chain::Bytes TransactionAssembler::signEth(const chain::EthTransaction& transaction,
                                           int64_t chainId, const chain::ECKeyPair& keyPair) {
  checkGasLimit(transaction.gasLimit);
  // The 0 takes the fork id's place, which signZor fills from its materials.
  return keyPair.signMessage(transaction.parameters(), chainId, 0, chain::HashAlgorithm::Keccak256);
}

}  // namespace zw::wallet
