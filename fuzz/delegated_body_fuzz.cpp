// Bodies partners hand over to be signed, from any bytes: building a coin
// transfer or a token call either fails with PartnerError or gives a
// transaction whose description and signing work, and a token call signs the
// body exactly as it came.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "chain_client/crypto/ec_key_pair.h"
#include "chain_client/utils/hex.h"
#include "fuzz_support.h"
#include "wallet/partner/delegated_transactions.h"
#include "wallet/partner/partner_error.h"

namespace {

using zw::chain::Bytes;
using zw::wallet::DelegatedTransactions;
using zw::wallet::PartnerError;

[[noreturn]] void fail(const char* step, const Bytes& body) {
  zw::fuzz::abortOnCaught(std::string(step) + " of " + zw::chain::hex::encode(body));
}

const zw::wallet::ZorSigningMaterials kMaterials{2, 0, "0x00010000000000030002", 7};
const char* const kFrom = "0x00010000000000000001";

void exercise(const zw::chain::ZorTransaction& transaction, const Bytes& body) {
  try {
    (void)DelegatedTransactions::describe(transaction);
  } catch (...) {
    fail("describe", body);
  }
  static const zw::chain::ECKeyPair key(
      zw::chain::hex::decode("4646464646464646464646464646464646464646464646464646464646464646"));
  try {
    (void)DelegatedTransactions::sign(transaction, kMaterials, key);
  } catch (...) {
    fail("sign", body);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes body(data, data + size);
  try {
    const auto transfer = DelegatedTransactions::coinTransfer(kFrom, kMaterials, body);
    if (transfer.data) std::abort();
    exercise(transfer, body);
  } catch (const PartnerError&) {
  } catch (...) {
    fail("coinTransfer", body);
  }
  try {
    const auto call =
        DelegatedTransactions::tokenCall(kFrom, kMaterials, "0x00020000000000000005", body);
    if (!call.data || *call.data != body) std::abort();
    exercise(call, body);
  } catch (const PartnerError&) {
  } catch (...) {
    fail("tokenCall", body);
  }
  return 0;
}
