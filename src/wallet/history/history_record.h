#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "data/coin_service_info.h"
#include "database/personalize_records.h"
#include "network/explorer_records/erc_scan_result.h"
#include "network/explorer_records/ether_scan_result.h"
#include "network/explorer_records/main_tx_content.h"
#include "wallet/history/decoded_field.h"
#include "wallet/history/history_transaction_decoder.h"

namespace zw::wallet {

// The coin kind of a history row, which chooses how its stored body reads.
enum class DisplayCoinType { ZOR, ZTK, ETH, ERC, BTC, UNKNOWN };

// The explorer record a history row keeps in its body, read and rebuilt
// once. It never throws for a stored body that does not read: the failure is
// kept, and the row's own fields still serve.
class HistoryRecord {
 public:
  using Record = std::variant<std::monostate, net::MainTxContent, net::etherscan::Result,
                              net::ercscan::Result>;

  HistoryRecord(std::string_view currencyId, db::HistoryData history);

  static DisplayCoinType checkCoinType(std::string_view currencyId);

  DisplayCoinType coinType() const { return coinType_; }
  const db::HistoryData& history() const { return history_; }
  // The record of the coin kind; nothing for Bitcoin and unknown coins, and
  // when the body did not read (bodyFailure() says why).
  const Record& record() const { return record_; }
  const std::optional<HistoryDecodeError>& bodyFailure() const { return bodyFailure_; }
  const EthHistoryTransaction& eth() const { return eth_; }
  // Whether the zorvane transaction carries a token-contract call that
  // decoded.
  bool carriesCall() const { return zor_.call != nullptr; }

  // For a token-contract transaction of the native coin, the contract to
  // look its coin up by (the recipient without "0x"); nothing otherwise.
  std::optional<std::string> tokenContract() const;

  // The record's fields, followed for a zorvane call by the call's, which
  // name `callCoin` (the token coin of the native coin's row, the row's own
  // coin for a token's). A body that did not read gives no section, its
  // failure and the row's raw bytes: its call data when it has any, else
  // the body itself.
  DecodedTransaction decode(const std::optional<data::CoinServiceInfo>& callCoin) const;

 private:
  db::HistoryData history_;
  DisplayCoinType coinType_;
  Record record_;
  std::optional<HistoryDecodeError> bodyFailure_;
  ZorHistoryTransaction zor_;
  EthHistoryTransaction eth_;
};

}  // namespace zw::wallet
