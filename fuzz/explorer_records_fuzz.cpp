// Replies of the explorers and the application services, read from any text:
// a record that reads must write a form that reads back to the same form.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/json_reader.h"
#include "fuzz_support.h"
#include "network/explorer/zor_scan_api_bridge_response.h"
#include "network/explorer_records/erc_scan_response.h"
#include "network/explorer_records/ether_scan_response.h"
#include "network/explorer_records/main_txs_response.h"
#include "network/explorer_records/ztk2x_txs_response.h"
#include "network/initialize/init_response.h"
#include "network/join/join_register_response.h"

namespace {

using zw::Json;

// The clock stands still at the epoch, so two writes of one record can be compared. With a running
// clock, a form that depends on the time could differ between the two writes and stop the run for
// no fault of the reader.
const zw::net::Clock kClock = [] { return std::chrono::system_clock::time_point{}; };

// Compares the written forms, not the records, so Record needs no equality operator. The clock
// arguments are a pack: empty for records whose toJson takes none, and the same clock is passed to
// both writes.
template <typename Record, typename... ClockArg>
void roundTrip(const Json& json, const ClockArg&... clock) {
  Json first;
  try {
    // Only this first read and write may end in JsonTypeError, which counts as a refusal of the
    // input.
    first = Record::fromJson(json).toJson(clock...);
  } catch (const zw::JsonTypeError&) {
    return;
  }
  // Outside the try on purpose: if the reader refuses the form its own writer just made, the
  // exception leaves the target and ends the run.
  if (Record::fromJson(first).toJson(clock...) != first) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto read = zw::fuzz::outsideJson(data, size);
  if (!read) return 0;
  const Json& json = *read;
  roundTrip<zw::net::MainTxContent>(json, kClock);
  roundTrip<zw::net::MainTxsResponse>(json, kClock);
  roundTrip<zw::net::Ztk2xTxsResponse>(json, kClock);
  roundTrip<zw::net::ZorScanApiBridgeResponse>(json, kClock);
  roundTrip<zw::net::EtherScanResponse>(json);
  roundTrip<zw::net::ErcScanResponse>(json);
  roundTrip<zw::net::InitResponse>(json);
  roundTrip<zw::net::JoinRegisterResponse>(json);
  return 0;
}
