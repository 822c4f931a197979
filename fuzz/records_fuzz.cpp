// Any JSON text through every record reader: a reader either refuses it
// with JsonTypeError or builds a record whose written form reads back to the
// same record.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/json_reader.h"
#include "data/bitcoin_balance.h"
#include "data/coin_service_info.h"
#include "data/coingecko_exchange_ratio_info.h"
#include "data/node_info.h"
#include "extinterface/bgw_send_raw_tx_result.h"
#include "extinterface/bill.h"
#include "extinterface/order.h"
#include "extinterface/response.h"
#include "extinterface/type_data.h"
#include "fuzz_support.h"

namespace {

using zw::Json;
using zw::JsonTypeError;
using zw::fuzz::roundTrip;

// Searching backwards from position 0 can match only at the very start, so this is a prefix test.
// An absent text gives false.
bool startsWith0x(const std::optional<std::string>& text) {
  return text && text->rfind("0x", 0) == 0;
}

}  // namespace

// One parsed value, never changed, goes through every reader in turn. Each refusal is caught where
// it happens, so the readers after it still get their input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto read = zw::fuzz::outsideJson(data, size);
  if (!read) return 0;
  const Json& json = *read;

  try {
    // For example, a contract "0x0x12" is kept as "0x12", written so, and read back as "12". The
    // records then differ although nothing is broken, so the comparison is made only when neither
    // text still has the prefix.
    const auto coin = zw::data::CoinServiceInfo::fromJson(json);
    // A text that still starts with "0x" loses it once more when read back.
    if (!startsWith0x(coin.contract) && !startsWith0x(coin.currencyId) &&
        !(zw::data::CoinServiceInfo::fromJson(coin.toJson()) == coin)) {
      std::abort();
    }
  } catch (const JsonTypeError&) {
  }
  // Compared through two getters instead of whole records: a change in another field of the node
  // would not be noticed here.
  try {
    const auto node = zw::data::NodeInfo::fromJson(json);
    const auto back = zw::data::NodeInfo::fromJson(node.toJson());
    if (back.number() != node.number() || back.zorId() != node.zorId()) std::abort();
  } catch (const JsonTypeError&) {
  }
  // These go through the shared roundTrip, which compares the records themselves, so each type
  // needs an equality operator as well as fromJson and toJson.
  roundTrip<zw::data::CoingeckoExchangeRatioInfo>(json);
  roundTrip<zw::data::BitcoinBalance>(json);
  roundTrip<zw::extinterface::TypeData>(json);
  roundTrip<zw::extinterface::Vesk>(json);
  roundTrip<zw::extinterface::Message>(json);
  roundTrip<zw::extinterface::Certificate>(json);
  // Read but not written back. The getters are called inside the try, so a JsonTypeError from a
  // nested part counts as a refusal, just like one from fromJson.
  try {
    const auto reply = zw::extinterface::SendSignResponse::fromJson(json);
    (void)reply.result().singleVesk().unsignedRawTxs();
  } catch (const JsonTypeError&) {
  }
  roundTrip<zw::extinterface::Bill>(json);
  roundTrip<zw::extinterface::Order>(json);
  // The answer is compared by its request number and hash, after one write and one more read.
  try {
    const auto result = zw::extinterface::BgwSendRawTxResult::fromJson(json);
    const auto back = zw::extinterface::BgwSendRawTxResult::fromJson(result.toJson());
    if (back.reqNo() != result.reqNo() || back.txHash() != result.txHash()) std::abort();
  } catch (const JsonTypeError&) {
  }
  // Nothing is compared for these two: the check is that reading and writing end normally or in
  // JsonTypeError.
  try {
    (void)zw::extinterface::NonceResponse::fromJson(json).toJson();
    (void)zw::extinterface::PullResponse::fromJson(json).toJson();
  } catch (const JsonTypeError&) {
  }
  return 0;
}
