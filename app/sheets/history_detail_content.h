#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/coin_service_info.h"
#include "database/personalize_records.h"
#include "network/explorer_records/erc_scan_result.h"
#include "network/explorer_records/ether_scan_result.h"
#include "network/explorer_records/main_tx_content.h"
#include "sheets/history_detail_row.h"
#include "sheets/rich_text.h"
#include "wallet/history/history_record.h"

namespace zw::sheets {

// The coin kind of the sheet, which chooses its body.
using DisplayCoinType = wallet::DisplayCoinType;

// What the history detail sheet shows of one history row: the labelled rows
// of the body that fits the coin, written from the core's reading of the
// explorer record kept in the row's body. It reads nothing but what it is
// given and never throws for a stored record that does not read: what did
// not decode is shown as such.
class HistoryDetailContent {
 public:
  // `networkCoin` is the chain's network coin, whose symbol labels the fee
  // of tokens and Ethereum; `coin` is the coin the row belongs to.
  HistoryDetailContent(data::CoinServiceInfo networkCoin, data::CoinServiceInfo coin,
                       db::HistoryData history);

  static DisplayCoinType checkCoinType(std::string_view currencyId) {
    return wallet::HistoryRecord::checkCoinType(currencyId);
  }

  DisplayCoinType coinType() const { return record_.coinType(); }
  const data::CoinServiceInfo& coin() const { return coin_; }
  const db::HistoryData& history() const { return record_.history(); }

  // The native coin's body shows a token-contract call with the coin of
  // that token: for a token-contract transaction, the contract to look the
  // coin up by (the recipient without "0x"); nothing otherwise, and the
  // sheet's own coin serves.
  std::optional<std::string> tokenContract() const { return record_.tokenContract(); }

  // The rows of the body, top to bottom. `tokenCoin` is the native coin's
  // body's token coin; the other bodies ignore it. Bitcoin and unknown coins
  // show the history row's own fields and the stored record as it is.
  std::vector<HistoryDetailRow> rows(const std::optional<data::CoinServiceInfo>& tokenCoin) const;

 private:
  std::vector<HistoryDetailRow> zorvaneRows(
      const net::MainTxContent& record,
      const std::optional<data::CoinServiceInfo>& tokenCoin) const;
  template <class Record>
  std::vector<HistoryDetailRow> ethereumRows(const Record& record, QString input) const;
  std::vector<HistoryDetailRow> storedRows() const;

  data::CoinServiceInfo networkCoin_;
  data::CoinServiceInfo coin_;
  wallet::HistoryRecord record_;
};

}  // namespace zw::sheets
