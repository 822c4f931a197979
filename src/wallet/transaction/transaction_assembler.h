#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "chain_client/core/zor_transaction.h"
#include "chain_client/crypto/ec_key_pair.h"
#include "chain_client/eth/core/eth_transaction.h"
#include "chain_client/utils/hex.h"

namespace zw::wallet {

// What a zorvane signature needs besides the transaction: the chain and fork
// the signature is bound to, the node that carries the transaction and the
// account's next nonce.
struct ZorSigningMaterials {
  int64_t chainId = 0;
  int64_t forkId = 0;
  std::string nodeId;
  chain::BigInt nonce;
};

// The offline half of a send: from the prices, the key and the materials to
// the signed wire bytes. No request is made here.
class TransactionAssembler {
 public:
  // Gas limits signed as zero never make it onto a chain; they are refused
  // here whatever the caller computed.
  static void checkGasLimit(const chain::BigInt& gasLimit);

  // The transaction as the zorvane chain takes it: warrant nodes hold the
  // materials' node id alone.
  static chain::ZorTransaction zorTransaction(const std::string& from,
                                              const ZorSigningMaterials& materials,
                                              const chain::BigInt& gasPrice,
                                              const chain::BigInt& gasLimit, const std::string& to,
                                              const chain::BigInt& value,
                                              const std::optional<chain::Bytes>& data,
                                              uint64_t type);

  // Signed with SHA3-256, the materials' chain and fork id.
  static chain::Bytes signZor(const chain::ZorTransaction& transaction,
                              const ZorSigningMaterials& materials,
                              const chain::ECKeyPair& keyPair);

  // Signed with Keccak-256 and the EIP-155 chain id.
  static chain::Bytes signEth(const chain::EthTransaction& transaction, int64_t chainId,
                              const chain::ECKeyPair& keyPair);
};

}  // namespace zw::wallet
