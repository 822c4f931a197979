// Explorer records kept by history rows, from any JSON text: rebuilding the
// transaction and its fields never throws, whatever the record holds.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string_view>
#include <typeinfo>

#include "common/json_reader.h"
#include "data/coin_service_info.h"
#include "network/explorer_records/erc_scan_result.h"
#include "network/explorer_records/ether_scan_result.h"
#include "network/explorer_records/main_tx_content.h"
#include "wallet/history/history_transaction_decoder.h"
#include "wallet/history/ztk_call_decoder.h"

namespace {

using zw::Json;
using zw::wallet::HistoryTransactionDecoder;

[[noreturn]] void fail(const char* step) {
  std::string what = "unknown";
  try {
    throw;
  } catch (const std::exception& e) {
    what = std::string(typeid(e).name()) + ": " + e.what();
  } catch (...) {
  }
  std::cerr << step << " threw " << what << std::endl;
  std::abort();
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
  // The records as the explorer readers accept them; a record they refuse
  // never reaches a history row.
  try {
    const auto record = zw::net::MainTxContent::fromJson(json);
    try {
      const auto rebuilt = HistoryTransactionDecoder::rebuildZor(record);
      (void)HistoryTransactionDecoder::zorFields(record, rebuilt);
      if (rebuilt.call) {
        (void)zw::wallet::ZtkCallDecoder::fields(std::nullopt, *rebuilt.call);
        zw::data::CoinServiceInfo coin;
        try {
          coin = zw::data::CoinServiceInfo::fromJson(json);
        } catch (const std::exception&) {
        }
        (void)zw::wallet::ZtkCallDecoder::fields(coin, *rebuilt.call);
      }
    } catch (...) {
      fail("zor");
    }
  } catch (const zw::JsonTypeError&) {
  }
  try {
    const auto record = zw::net::etherscan::Result::fromJson(json);
    try {
      (void)HistoryTransactionDecoder::ethFields(record,
                                                 HistoryTransactionDecoder::rebuildEth(record));
    } catch (...) {
      fail("eth");
    }
  } catch (const zw::JsonTypeError&) {
  }
  try {
    const auto record = zw::net::ercscan::Result::fromJson(json);
    try {
      (void)HistoryTransactionDecoder::ercFields(record,
                                                 HistoryTransactionDecoder::rebuildErc(record));
    } catch (...) {
      fail("erc");
    }
  } catch (const zw::JsonTypeError&) {
  }
  return 0;
}
