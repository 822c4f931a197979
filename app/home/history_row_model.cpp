/*
 * Turns a stored history record into the texts and flags a row displays. The wallet core's summary
 * decides the kind and whether it failed; this code adds the title that suits the kind and the
 * formatted time. Failure does not alter the title, it is only passed on as a flag.
 */
#include "home/history_row_model.h"

#include "frame/defines/date_time_text.h"
#include "frame/defines/decimal_pattern.h"
#include "frame/defines/translations.h"
#include "home/coin_text.h"

namespace zw::home {
namespace {

// "ZTK20 TRANSFER"; a call whose payload did not decode is "ZTK0 UNKNOWN".
QString contractCallTitle(const std::optional<wallet::HistoryRowSummary::Call>& call) {
  const std::string standard = call ? call->standard.str() : "0";
  // A call that decoded without a method name keeps its standard: standard 20 with an empty method
  // gives "ZTK20 UNKNOWN".
  const std::string method = call && !call->method.empty() ? call->method : "UNKNOWN";
  return QStringLiteral("ZTK") + QString::fromStdString(standard) + QLatin1Char(' ') +
         QString::fromStdString(method);
}

}  // namespace

HistoryRowModel HistoryRowModel::describe(const keystore::KeystoreAddresses& wallet,
                                          const data::CoinServiceInfo& coin,
                                          const db::HistoryData& history) {
  const wallet::HistoryRowSummary summary =
      wallet::HistoryRowSummary::describe(wallet, coin, history, coin_text::isMainNet());
  HistoryRowModel row;
  row.kind = summary.kind;
  row.failed = summary.failed;

  // A record without an amount counts as 0. Each kind except the contract call builds its title on
  // this text, for example "5 ABC" followed by the translated word for sent.
  const QString amount = frame::DecimalPattern::amount(history.amount.value_or(0)) +
                         QLatin1Char(' ') + QString::fromStdString(coin.dappSymbol.value_or(""));
  switch (row.kind) {
    case Kind::Sent:
      row.title = amount + QLatin1Char(' ') + frame::tr_("sent");
      break;
    case Kind::Received:
      row.title = amount + QLatin1Char(' ') + frame::tr_("received");
      break;
    case Kind::Rewards:
      row.title = amount + QLatin1Char(' ') + frame::tr_("rewards");
      break;
    case Kind::ContractCall:
      row.title = contractCallTitle(summary.call);
      break;
    case Kind::Plain:
      row.title = amount;
      break;
  }
  row.time = frame::DateTimeText::historyTime(coin.currencyId.value_or(""), history.txDt);
  return row;
}

}  // namespace zw::home
