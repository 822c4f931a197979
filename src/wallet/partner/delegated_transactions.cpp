#include "wallet/partner/delegated_transactions.h"

#include "chain_client/utils/hex.h"
#include "chain_client/utils/rlp.h"
#include "chain_client/ztk/ztk_calls.h"
#include "chain_client/ztk/ztk_error.h"
#include "chain_client/ztk/ztk_gas.h"
#include "chain_client/ztk/ztk_struct.h"
#include "common/hex_prefix.h"
#include "common/log.h"
#include "common/utf8_text.h"
#include "wallet/partner/partner_error.h"

namespace zw::wallet {
namespace {

using chain::BigInt;
using chain::Bytes;

[[noreturn]] void unreadable(const std::string& why) {
  throw PartnerError(PartnerError::Kind::OrderUnreadable, why);
}

// A zorvane account is ten bytes. Bytes of any other length (none at all
// included) name no account the person could check before signing.
constexpr std::size_t kAddressBytes = 10;

void requireAddress(std::size_t bytes, const std::string& what) {
  if (bytes != kAddressBytes) {
    unreadable(what + " is " + std::to_string(bytes) + " bytes, not a " +
               std::to_string(kAddressBytes) + "-byte address.");
  }
}

void requireAddresses(const std::vector<chain::ZtkValue>& values, const std::string& what) {
  for (const chain::ZtkValue& value : values) {
    // Decoded addresses are "0x" and two digits a byte.
    if (value.kind() == chain::ZtkKind::Address) {
      requireAddress((value.asAddress().size() - 2) / 2, what);
    }
  }
}

// What the person reads of a value. A text is the partner's own words: it
// is written out (a line break as "\n", a backslash doubled, nothing
// invisible) and quoted, so that a name like "b, 7), (c" reads as one text,
// not as more fields, records or parameters than the call carries.
std::string valueText(const chain::ZtkValue& value) {
  if (value.kind() != chain::ZtkKind::Text) return value.toString();
  std::string quoted = "\"";
  for (const char c : Utf8Text::escaped(value.asText())) {
    if (c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// What the person reads of a record: its fields in order.
std::string recordText(const chain::ZtkRecord& record) {
  std::string text = "(";
  for (std::size_t i = 0; i < record.fields().size(); ++i) {
    if (i > 0) text += ", ";
    text += valueText(record.fields()[i]);
  }
  return text + ")";
}

}  // namespace

const BigInt DelegatedTransactions::kGasPrice("100000000000");

int64_t DelegatedTransactions::fallbackChainId(Network network) {
  return network == Network::MAIN_NET ? 1 : 2;
}

ZorSigningMaterials DelegatedTransactions::coinMaterials(const chain::Web3Service& client,
                                                         const std::string& account,
                                                         Network network) {
  const auto reply = client.zor().getTransactionCount(account);
  const std::optional<BigInt> count = reply.tryQuantity();
  if (!count) {
    // The node's own words: logged the one way a failure is, redacted.
    const PartnerError error(PartnerError::Kind::NonceUnavailable,
                             reply.error() ? reply.error()->message() : "null");
    logCaughtFailure(LogChannel::Web3Zor, "", error);
    throw error;
  }
  return ZorSigningMaterials{fallbackChainId(network), 0, client.nodeZorId(), *count};
}

ZorSigningMaterials DelegatedTransactions::tokenMaterials(const chain::Web3Service& client,
                                                          const std::string& account,
                                                          Network network) {
  const auto reply = client.bgw().getMaterials(account);
  if (reply.hasError() || !reply.result()) return coinMaterials(client, account, network);
  const chain::Materials& materials = *reply.result();
  // The nonce and the chain id are signed: a malformed or missing one fails
  // the step, never reads as nonce 0 or as the main network's id.
  BigInt nonce;
  int64_t chainId = 0;
  try {
    nonce = materials.requireNonce();
    chainId = materials.requireChainId();
  } catch (const chain::QuantityError& error) {
    logCaughtFailure(LogChannel::Web3Zor, "");
    throw PartnerError(PartnerError::Kind::NonceUnavailable, error.what());
  }
  return ZorSigningMaterials{chainId, materials.forkId(), materials.nodeId(), nonce};
}

void DelegatedTransactions::requireContract(const chain::Web3Service& client,
                                            const std::string& contract) {
  const auto reply = client.ztk().getContract("0x" + withoutHexPrefix(contract));
  if (reply.hasError() || !reply.result()) {
    logPrint(LogChannel::Web3Zor, "ztk not found.");
    throw PartnerError(PartnerError::Kind::TokenNotFound, "ztk not found.");
  }
}

chain::ZorTransaction DelegatedTransactions::coinTransfer(const std::string& from,
                                                          const ZorSigningMaterials& materials,
                                                          const Bytes& body) {
  chain::RlpValue decoded;
  try {
    decoded = chain::decodeRlp(body);
  } catch (const chain::RlpError& error) {
    unreadable(std::string("transfer body is not RLP: ") + error.what());
  }
  if (!decoded.isList() || decoded.list().size() < 3) unreadable("transfer body has no amount.");
  const auto& items = decoded.list();
  if (!items[0].isBytes() || !items[2].isBytes()) unreadable("transfer body is not flat.");
  requireAddress(items[0].bytes().size(), "transfer recipient");
  const std::string to = "0x" + chain::hex::encode(items[0].bytes());
  const BigInt value = chain::HexToBigInt::bigInt(items[2].bytes());
  return TransactionAssembler::zorTransaction(from, materials, kGasPrice, kCoinGasLimit, to, value,
                                              std::nullopt, kCoinType);
}

chain::ZorTransaction DelegatedTransactions::tokenCall(const std::string& from,
                                                       const ZorSigningMaterials& materials,
                                                       const std::string& contract,
                                                       const Bytes& body) {
  std::unique_ptr<chain::ZtkStruct> payload;
  try {
    payload = chain::ZtkStruct::fromRawData(body);
  } catch (const chain::ZtkError& error) {
    unreadable(std::string("token payload does not decode: ") + error.what());
  }
  // The body is signed as it came, and the person is shown what decoding
  // it gives. The decoder reads only what the method takes: it passes over
  // extra parameters, items after the third and bytes after the list, and
  // reads a number with leading zeros or a yes/no of 02 as another value.
  // Such a body signs more than was shown, so it must be exactly the
  // encoding of its decoded call.
  if (payload->encodeParameters() != body) {
    unreadable("token payload carries more than its decoded call.");
  }
  requireAddresses(payload->method().values(), "token parameter");
  for (const chain::ZtkRecord& record : payload->method().records()) {
    requireAddresses(record.fields(), std::string(record.info().className) + " field");
  }
  const BigInt gasLimit = chain::calcZtkNeedGas(*payload);
  // A list call with an empty list (no poll, no creators) costs nothing by
  // the gas rule and does nothing: no transaction is made of it.
  if (gasLimit <= 0) unreadable("token call of no gas: " + payload->method().name() + ".");
  return TransactionAssembler::zorTransaction(
      from, materials, kGasPrice, gasLimit, "0x" + withoutHexPrefix(contract), 0, body, kTokenType);
}

SigningItem DelegatedTransactions::describe(const chain::ZorTransaction& transaction) {
  SigningItem item;
  if (!transaction.data) {
    item.recipient = transaction.to;
    item.amount = transaction.value;
    return item;
  }
  const auto payload = chain::ZtkStruct::fromRawData(*transaction.data);
  const chain::ZtkMethod& method = payload->method();
  item.method = method.name();
  for (const chain::ZtkValue& value : method.values()) {
    item.parameters.push_back(valueText(value));
  }
  // Only a transfer of an amount reads as recipient and amount; an item or
  // coupon standard's TRANSFER names a record by its number, which is no
  // amount of anything.
  if (chain::isAmountTransfer(method.info())) {
    item.recipient = method.values().at(0).toString();
    item.amount = method.values().at(1).asNumber();
  }
  for (const chain::ZtkRecord& record : payload->method().records()) {
    item.parameters.push_back(recordText(record));
  }
  return item;
}

Bytes DelegatedTransactions::sign(const chain::ZorTransaction& transaction,
                                  const ZorSigningMaterials& materials,
                                  const chain::ECKeyPair& keyPair) {
  TransactionAssembler::checkGasLimit(transaction.gasLimit);
  const chain::RlpItem::List items = transaction.parameters();
  const Bytes message = chain::encodeRlp(chain::ECKeyPair::signingPayload(
      items, materials.chainId, materials.forkId, chain::HashAlgorithm::SHA3_256));
  const chain::ECSignature signature =
      keyPair.signature(message, materials.chainId, chain::HashAlgorithm::SHA3_256);

  std::vector<chain::RlpForm> forms = chain::encodeRlpItems(items);
  const auto v = static_cast<uint8_t>(signature.v());
  // The codec writes a lone 00 byte as the empty string; a form of kind
  // List is copied as it stands, which keeps the single byte 00.
  forms.push_back(v == 0 ? chain::RlpForm::list(Bytes{0x00}) : chain::RlpForm::string(Bytes{v}));
  forms.push_back(chain::RlpForm::string(chain::BigIntExtension::bytes(signature.r())));
  forms.push_back(chain::RlpForm::string(chain::BigIntExtension::bytes(signature.s())));
  return chain::encodeListSerialize(forms).bytes;
}

}  // namespace zw::wallet
