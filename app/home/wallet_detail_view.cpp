#include "home/wallet_detail_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "frame/defines/translations.h"
#include "frame/widget/busy_turn.h"
#include "frame/widget/detach.h"
#include "frame/widget/label_padding.h"
#include "home/coin_sheets.h"
#include "home/detail_top_block.h"
#include "home/history_row_view.h"
#include "home/home_style.h"
#include "home/wallet_detail_controller.h"

namespace zw::home {
namespace {

// A hundred history rows are three hundred widgets, a tenth of a second of
// the GUI thread made at once: they are made a few at a time, one turn of
// the event loop each, so that the window keeps answering and painting
// while a long history fills in.
constexpr std::size_t kHistoryRowsPerTurn = 8;

}  // namespace

WalletDetailView::WalletDetailView(const db::KeystoreData& keystoreData,
                                   const data::CoinServiceInfo& coin, QWidget* parent)
    : LifecycleState(parent),
      controller_(new WalletDetailController(keystoreData, coin, true, this)) {
  setObjectName("walletDetailView");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  // Tab goes from control to row (the area follows the focus); the area
  // itself would be a stop with nothing to mark.
  scroll_->setFocusPolicy(Qt::NoFocus);
  auto* body = new ThemedBox(50, 800, scroll_);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  top_ = new DetailTopBlock(controller_, true, body);
  column->addWidget(top_);
  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(16, 4, 16, 12);
  // Its own gap: a nested layout takes its parent's, none in this column.
  buttons->setSpacing(12);
  receive_ = new QPushButton(frame::tr_("receive"), body);
  receive_->setObjectName("receiveButton");
  send_ = new QPushButton(frame::tr_("send"), body);
  send_->setObjectName("sendButton");
  buttons->addWidget(receive_, 1);
  buttons->addWidget(send_, 1);
  column->addLayout(buttons);
  historyLayout_ = new QVBoxLayout();
  historyLayout_->setSpacing(0);
  column->addLayout(historyLayout_);
  // In place of rows, never a blank: the history is being looked for,
  // could not be had, or is empty.
  historyNote_ = new QLabel(body);
  historyNote_->setObjectName("secondaryText");
  historyNote_->setAlignment(Qt::AlignCenter);
  historyNote_->setWordWrap(true);
  frame::padLabel(historyNote_, QMargins(16, 24, 16, 24));
  historyNote_->hide();
  column->addWidget(historyNote_);
  column->addStretch(1);
  scroll_->setWidget(body);
  outer->addWidget(scroll_);

  connect(top_, &DetailTopBlock::refreshRequested, this, [this] {
    frame::detach(frame::turnWhile(top_->refreshButton(), controller_->refresh()),
                  "wallet_detail_view: refresh");
  });
  connect(send_, &QPushButton::clicked, this,
          [this] { frame::detach(send(), "wallet_detail_view: send"); });
  connect(receive_, &QPushButton::clicked, this,
          [this] { frame::detach(receive(), "wallet_detail_view: receive"); });
  connect(controller_, &WalletDetailController::historyChanged, this,
          &WalletDetailView::rebuildHistory);
  connect(controller_, &WalletDetailController::historyStateChanged, this,
          &WalletDetailView::showHistoryNote);
}

void WalletDetailView::initState() {
  LifecycleState::initState();
  frame::detach(controller_->checkGrant(), "wallet_detail_view: checkGrant");
  controller_->subscribe();
  controller_->update();
}

void WalletDetailView::onResume() {
  LifecycleState::onResume();
  controller_->update();
}

void WalletDetailView::rebuildHistory() {
  for (auto* row : rows_) delete row;
  rows_.clear();
  showHistoryNote();
  addHistoryRows(++historyGeneration_, 0);
}

void WalletDetailView::showHistoryNote() {
  // Nothing before the stored rows are read: that takes a moment, and a
  // page with rows would flash a note first.
  if (!controller_->historyArrived() || !controller_->histories().empty()) {
    historyNote_->hide();
    return;
  }
  switch (controller_->historyState()) {
    case WalletDetailController::HistoryState::Loading:
      historyNote_->setText(frame::tr_("wallet_detail_history_loading"));
      break;
    case WalletDetailController::HistoryState::Failed:
      historyNote_->setText(frame::tr_("wallet_detail_history_failed"));
      break;
    case WalletDetailController::HistoryState::Answered:
      historyNote_->setText(frame::tr_("wallet_detail_history_empty"));
      break;
  }
  historyNote_->show();
}

void WalletDetailView::addHistoryRows(quint64 generation, std::size_t from) {
  if (generation != historyGeneration_) return;
  const auto& coin = controller_->coin();
  const auto& keystore = controller_->keystore();
  const auto& histories = controller_->histories();
  const std::size_t end = std::min(histories.size(), from + kHistoryRowsPerTurn);
  for (std::size_t i = from; i < end; ++i) {
    const db::HistoryData& history = histories[i];
    auto* row = new HistoryRowView(HistoryRowModel::describe(keystore, coin, history), this);
    const db::HistoryData captured = history;
    connect(row, &HistoryRowView::tapped, this, [this, captured] {
      frame::detach(
          coin_sheets::openHistoryDetail(controller_->coin(), controller_->keystore(), captured),
          "wallet_detail_view: openHistoryDetail");
    });
    historyLayout_->addWidget(row);
    rows_.push_back(row);
  }
  if (end < histories.size()) {
    QTimer::singleShot(0, this, [this, generation, end] { addHistoryRows(generation, end); });
  }
}

QCoro::Task<void> WalletDetailView::send() {
  controller_->log("onClick : " + frame::tr_("send").toStdString());
  QPointer<WalletDetailView> self(this);
  co_await coin_sheets::openSend(this, controller_->coin(), controller_->keystore());
  if (self) controller_->update();
}

QCoro::Task<void> WalletDetailView::receive() {
  controller_->log("onClick : " + frame::tr_("receive").toStdString());
  QPointer<WalletDetailView> self(this);
  co_await coin_sheets::openReceive(this, controller_->coin(), controller_->keystore());
  if (self) controller_->update();
}

}  // namespace zw::home
