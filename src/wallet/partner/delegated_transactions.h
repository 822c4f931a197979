#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "chain_client/core/zor_transaction.h"
#include "chain_client/crypto/ec_key_pair.h"
#include "chain_client/protocol/web3_service.h"
#include "common/network_type.h"
#include "wallet/partner/partner_ports.h"
#include "wallet/transaction/transaction_assembler.h"

namespace zw::wallet {

// Turns the transaction bodies partners hand over into signed zorvane
// transactions: a coin transfer from an RLP list [recipient, ?, amount], a
// token call from the token-contract payload itself. Every delegated
// transaction pays the same gas price; the type of a delegated coin transfer
// (128) tells the chain it was not typed in by the user.
class DelegatedTransactions {
 public:
  static const chain::BigInt kGasPrice;  // 100,000,000,000
  static constexpr int64_t kCoinGasLimit = 49000;
  static constexpr uint64_t kCoinType = 128;
  static constexpr uint64_t kTokenType = 1;

  // 1 on the main network, 2 on the others.
  static int64_t fallbackChainId(Network network);

  // The client's node, the fallback chain id, fork 0 and the account's
  // pending count. PartnerError NonceUnavailable when the node gives none.
  static ZorSigningMaterials coinMaterials(const chain::Web3Service& client,
                                           const std::string& account, Network network);
  // The gateway's materials for the account, or the coin materials when the
  // gateway gives none.
  static ZorSigningMaterials tokenMaterials(const chain::Web3Service& client,
                                            const std::string& account, Network network);
  // PartnerError TokenNotFound unless the chain knows the contract.
  static void requireContract(const chain::Web3Service& client, const std::string& contract);

  // The recipient is item 0's bytes, the amount item 2's bytes read as an
  // unsigned big-endian number, as every number in the chain's RLP is.
  // PartnerError OrderUnreadable for a body that is no such list or whose
  // recipient is not a 10-byte address.
  static chain::ZorTransaction coinTransfer(const std::string& from,
                                            const ZorSigningMaterials& materials,
                                            const chain::Bytes& body);
  // A call of `contract` ("0x" optional) with the body as data and the gas
  // its payload needs. PartnerError OrderUnreadable when the payload does
  // not decode, is not exactly the encoding of the call it decodes to (so
  // nothing signed goes unshown), or has an address parameter or record
  // field that is not 10 bytes.
  static chain::ZorTransaction tokenCall(const std::string& from,
                                         const ZorSigningMaterials& materials,
                                         const std::string& contract, const chain::Bytes& body);

  // What the user is shown of a built transaction: a token call's
  // parameters in order, then its records, each as "(field, field, ...)".
  static SigningItem describe(const chain::ZorTransaction& transaction);

  // The signed wire bytes: the ten items, then v as one byte (a recovery id
  // of 0 is the byte 00, which partners' parsers expect, not the empty
  // string the ordinary send writes), r and s. The signature is the chain
  // client's RFC 6979 one over SHA3-256 of the items extended with the chain
  // id, chain id x fork id and an empty item.
  static chain::Bytes sign(const chain::ZorTransaction& transaction,
                           const ZorSigningMaterials& materials, const chain::ECKeyPair& keyPair);
};

}  // namespace zw::wallet
