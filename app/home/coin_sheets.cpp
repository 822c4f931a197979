/*
 * Opens the send, receive and history detail sheets for a coin. Send and receive differ only in
 * the opener they take from the ports; both go through one coroutine that finds the chain's
 * network coin, checks that the asking widget is still visible and hands over a request. The
 * history detail sheet is built first, then wired, then shown in the sheet host. An error while
 * finding the network coin or building the detail is shown as a message and ends the call
 * normally.
 */
#include "home/coin_sheets.h"

#include <QPointer>

#include "common/log.h"
#include "frame/defines/translations.h"
#include "frame/widget/error_feedback.h"
#include "frame/widget/feedback.h"
#include "frame/widget/sheet_host.h"
#include "home/coin_text.h"
#include "home/home_ports.h"
#include "services/wallet_data_service.h"
#include "sheets/history_detail_opener.h"

namespace zw::home::coin_sheets {
namespace {

// Parameters are taken by value so that the coroutine frame owns them across the suspension; the
// QPointer turns null if the widget is destroyed meanwhile.
QCoro::Task<void> openWith(QPointer<const QWidget> from, HomePorts::SheetOpener opener,
                           data::CoinServiceInfo coin, keystore::Keystore keystore) {
  if (!opener) {
    frame::Feedback::instance().showInfo(frame::tr_("not_supported"), std::chrono::seconds(1));
    co_return;
  }
  std::optional<data::CoinServiceInfo> network;
  try {
    // The lookup gets a copy, because the coin itself is still needed for the request below.
    network = co_await networkCoinOf(coin);
  } catch (...) {
    frame::showFailure("[CoinSheets] finding the network coin", std::current_exception(),
                       std::chrono::seconds(2));
    co_return;
  }
  if (!network) co_return;
  // The page that asked was left while the coin was looked up: its wallet's
  // sheet would open over whatever the person went to, naming no wallet.
  if (!from || !from->isVisible()) co_return;
  CoinSheetRequest request(std::move(*network), std::move(coin), std::move(keystore));
  co_await opener(std::move(request));
}

}  // namespace

// Goes by the chain digits alone: a token whose identifier starts with "0x01" gives
// "010000000002", and the row of that identifier becomes the coin.
QCoro::Task<std::optional<data::CoinServiceInfo>> networkCoinOf(data::CoinServiceInfo coin) {
  const auto id = coin_text::networkCoinId(coin.currencyId.value_or(""));
  if (!id) co_return std::nullopt;
  const auto row = co_await services::WalletDataService::findCoin(*id);
  if (!row) co_return std::nullopt;
  co_return coin_text::coinOf(*row);
}

QCoro::Task<void> openSend(const QWidget* from, data::CoinServiceInfo coin,
                           keystore::Keystore keystore) {
  // The opener is copied out before anything suspends, while the raw pointer is still good; from
  // here on only a guarded pointer is kept.
  HomePorts::SheetOpener opener = HomePorts::of(from).sendSheet;
  co_await openWith(from, std::move(opener), std::move(coin), std::move(keystore));
}

QCoro::Task<void> openReceive(const QWidget* from, data::CoinServiceInfo coin,
                              keystore::Keystore keystore) {
  HomePorts::SheetOpener opener = HomePorts::of(from).receiveSheet;
  co_await openWith(from, std::move(opener), std::move(coin), std::move(keystore));
}

QCoro::Task<void> openHistoryDetail(data::CoinServiceInfo coin, keystore::Keystore keystore,
                                    db::HistoryData history) {
  logPrint(LogChannel::Web3Zor, "historyData : " + history.txId);
  if (!coin_text::networkCoinId(coin.currencyId.value_or(""))) co_return;
  sheets::HistoryDetailBottomWidget* sheet = nullptr;
  try {
    sheet = co_await sheets::HistoryDetailOpener::open(std::move(coin), std::move(keystore),
                                                       std::move(history));
  } catch (...) {
    frame::showFailure("[CoinSheets] opening the history detail", std::current_exception(),
                       std::chrono::seconds(2));
    co_return;
  }
  if (!sheet) co_return;
  // The sheet is also the context object, so both connections end with it and the lambda's pointer
  // cannot outlive it.
  QObject::connect(sheet, &sheets::HistoryDetailBottomWidget::closed, sheet,
                   [sheet](std::optional<QString> result) {
                     frame::RouteResult value;
                     // Without a result the route value stays default-constructed.
                     if (result) value = QVariant(*result);
                     frame::SheetHost::close(sheet, value);
                   });
  QObject::connect(sheet, &sheets::HistoryDetailBottomWidget::toastRequested, sheet,
                   [](const QString& text) {
                     frame::Feedback::instance().showToast(text, std::chrono::seconds(2));
                   });
  frame::SheetOptions options;
  options.titleRow = false;
  options.name = QStringLiteral("history_detail");
  co_await frame::SheetHost::open(sheet, options);
}

}  // namespace zw::home::coin_sheets
