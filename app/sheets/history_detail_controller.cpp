/*
 * Keeps the rows of one history entry, completes them with a token coin that may arrive later, and
 * carries out their buttons. The constructor builds a first set of rows without a token coin.
 * start() then either takes the sheet's own coin at once or detaches a lookup, and both ways lead
 * to showRows(), which rebuilds rows_ and signals. activate() reads the same rows_, so an index
 * counts in the latest set.
 */
#include "sheets/history_detail_controller.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

#include "common/log.h"
#include "frame/defines/web_page_launch.h"
#include "frame/widget/detach.h"
#include "services/history_service.h"

namespace zw::sheets {

HistoryDetailController::HistoryDetailController(data::CoinServiceInfo networkCoin,
                                                 data::CoinServiceInfo coin,
                                                 keystore::Keystore keystore,
                                                 db::HistoryData history, QObject* parent)
    : QObject(parent),
      content_(std::move(networkCoin), std::move(coin), std::move(history)),
      keystore_(std::move(keystore)) {
  // tokenCoin_ is still empty here, so rows() has content before start() runs.
  rows_ = content_.rows(tokenCoin_);
}

void HistoryDetailController::start() {
  if (started_) return;
  started_ = true;
  if (content_.coinType() != DisplayCoinType::ZOR) return;
  if (std::optional<std::string> contract = content_.tokenContract()) {
    frame::detach(lookUpTokenCoin(std::move(*contract)),
                  "history_detail_controller: lookUpTokenCoin");
  } else {
    // Not a token-contract call: the sheet's own coin is the one named.
    tokenCoin_ = content_.coin();
    // This signals before start() returns, so a listener must be connected before start() is
    // called.
    showRows();
  }
}

void HistoryDetailController::showRows() {
  rows_ = content_.rows(tokenCoin_);
  emit rowsChanged();
}

QCoro::Task<void> HistoryDetailController::lookUpTokenCoin(std::string contract) {
  // The task is detached and may outlive the controller. The guarded pointer turns null when the
  // controller is destroyed, so it is tested after the wait, before any member is touched.
  QPointer<HistoryDetailController> self(this);
  lookingUp_ = true;
  std::optional<data::CoinServiceInfo> found;
  try {
    found = co_await services::HistoryService::tokenCoin(std::move(contract));
  } catch (const std::exception&) {
    // The call is still shown, without its coin's lines.
    logCaughtFailure(LogChannel::Main, "token coin lookup failed: ");
  }
  if (!self) co_return;
  lookingUp_ = false;
  // A token the coin list does not hold keeps the call without coin lines:
  // naming the native coin there would say the wrong token.
  if (found) {
    tokenCoin_ = std::move(found);
    showRows();
  }
}

bool HistoryDetailController::activate(int index, const QWidget* from) {
  // With three rows, 0 to 2 pass, while -1 and 3 return false.
  if (index < 0 || static_cast<size_t>(index) >= rows_.size()) return false;
  const HistoryDetailRow& row = rows_[static_cast<size_t>(index)];
  if (row.kind != HistoryDetailRow::Kind::DescriptionWithButton) return false;
  const std::string data = row.data.toStdString();
  switch (row.action) {
    case HistoryDetailRow::Action::None:
      return false;
    case HistoryDetailRow::Action::Copy:
      QGuiApplication::clipboard()->setText(row.data);
      emit copiedToClipboard();
      return true;
    case HistoryDetailRow::Action::ZorBlock:
      return frame::launchZorScanWithBlock(from, data);
    case HistoryDetailRow::Action::ZorTransaction:
      return frame::launchZorScanWithTxHash(from, data);
    case HistoryDetailRow::Action::EthBlock:
      return frame::launchEthScanWithBlock(from, data);
    case HistoryDetailRow::Action::EthTransaction:
      return frame::launchEthScanWithTxHash(from, data);
  }
  // Every listed action returns above, so only a value outside the enumeration gets here.
  return false;
}

}  // namespace zw::sheets
