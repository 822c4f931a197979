// Explorer records kept by history rows, from any JSON text: rebuilding the
// transaction and its fields never throws, whatever the record holds.
#include <cstdint>
#include <exception>

#include "data/coin_service_info.h"
#include "fuzz_support.h"
#include "network/explorer_records/erc_scan_result.h"
#include "network/explorer_records/ether_scan_result.h"
#include "network/explorer_records/main_tx_content.h"
#include "wallet/history/history_transaction_decoder.h"
#include "wallet/history/ztk_call_decoder.h"

namespace {

using zw::Json;
using zw::fuzz::abortOnCaught;
using zw::wallet::HistoryTransactionDecoder;

}  // namespace

// Tries the same JSON as three kinds of record, one after another, so a refusal by one reader does
// not keep the next from running. Each part nests two try blocks. The outer one accepts
// JsonTypeError from fromJson as a refusal; the inner one treats whatever the decoder throws as a
// failure, JsonTypeError included, which would otherwise pass for a refused record.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto read = zw::fuzz::outsideJson(data, size);
  if (!read) return 0;
  const Json& json = *read;
  // The records as the explorer readers accept them; a record they refuse
  // never reaches a history row.
  try {
    const auto record = zw::net::MainTxContent::fromJson(json);
    try {
      const auto rebuilt = HistoryTransactionDecoder::rebuildZor(record);
      (void)HistoryTransactionDecoder::zorFields(record, rebuilt);
      // The call is described twice, first with no coin information and then with a coin, since
      // either can be the case for a row.
      if (rebuilt.call) {
        (void)zw::wallet::ZtkCallDecoder::fields(std::nullopt, *rebuilt.call);
        // The coin comes from the same JSON as the record. If its reader refuses, the assignment
        // never happens and coin keeps its default values, so the second description still runs.
        // The refusal must be caught here, or the catch-all below would report it as a decoder
        // failure.
        zw::data::CoinServiceInfo coin;
        try {
          coin = zw::data::CoinServiceInfo::fromJson(json);
        } catch (const std::exception&) {
        }
        (void)zw::wallet::ZtkCallDecoder::fields(coin, *rebuilt.call);
      }
    } catch (...) {
      // Must be called inside the catch block: abortOnCaught rethrows the current exception to
      // name it.
      abortOnCaught("zor");
    }
  } catch (const zw::JsonTypeError&) {
  }
  try {
    const auto record = zw::net::etherscan::Result::fromJson(json);
    try {
      (void)HistoryTransactionDecoder::ethFields(record,
                                                 HistoryTransactionDecoder::rebuildEth(record));
    } catch (...) {
      abortOnCaught("eth");
    }
  } catch (const zw::JsonTypeError&) {
  }
  try {
    const auto record = zw::net::ercscan::Result::fromJson(json);
    try {
      (void)HistoryTransactionDecoder::ercFields(record,
                                                 HistoryTransactionDecoder::rebuildErc(record));
    } catch (...) {
      abortOnCaught("erc");
    }
  } catch (const zw::JsonTypeError&) {
  }
  return 0;
}
