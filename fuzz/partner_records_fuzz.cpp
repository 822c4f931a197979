// Payment-gateway records and a gateway's send answer, from any JSON text:
// a reader either refuses with JsonTypeError or builds a record whose written
// form reads back to the same record.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/json_reader.h"
#include "extinterface/bgw_send_raw_tx_result.h"
#include "extinterface/bill.h"
#include "extinterface/order.h"

namespace {

using zw::Json;
using zw::JsonTypeError;

template <class Record>
void roundTrip(const Json& json) {
  try {
    const Record record = Record::fromJson(json);
    if (!(Record::fromJson(record.toJson()) == record)) std::abort();
  } catch (const JsonTypeError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Json json;
  try {
    json = zw::json::parse<nlohmann::ordered_json>(
        std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const nlohmann::json::parse_error&) {
    return 0;
  }
  roundTrip<zw::extinterface::Bill>(json);
  roundTrip<zw::extinterface::Order>(json);
  try {
    const auto result = zw::extinterface::BgwSendRawTxResult::fromJson(json);
    const auto back = zw::extinterface::BgwSendRawTxResult::fromJson(result.toJson());
    if (back.reqNo() != result.reqNo() || back.txHash() != result.txHash()) std::abort();
  } catch (const JsonTypeError&) {
  }
  return 0;
}
