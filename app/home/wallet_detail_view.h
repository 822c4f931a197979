#pragma once

#include <qcoro/qcorotask.h>

#include <QWidget>
#include <vector>

#include "data/coin_service_info.h"
#include "database/personalize_records.h"
#include "database/services_records.h"
#include "frame/widget/lifecycle_state.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace zw::home {

class DetailTopBlock;
class HistoryRowView;
class WalletDetailController;

// The detail of a zorvane or Ethereum coin of one wallet: the top block,
// the receive and send buttons, and the newest 100 rows of its history (or
// a line saying it is being looked for, could not be had, or is empty); a
// row opens the history detail sheet. It
// refreshes the coin's balance and history when it starts, on resume, with
// the refresh icon and after the send or receive sheet closes.
class WalletDetailView : public frame::LifecycleState {
  Q_OBJECT

 public:
  // Throws when the keystore row's body is not a keystore.
  WalletDetailView(const db::KeystoreData& keystoreData, const data::CoinServiceInfo& coin,
                   QWidget* parent = nullptr);

  WalletDetailController* controller() const { return controller_; }
  DetailTopBlock* topBlock() const { return top_; }
  const std::vector<HistoryRowView*>& rows() const { return rows_; }
  // In place of the rows while there are none: whether the history is
  // still being looked for, could not be had, or is empty.
  QLabel* historyNote() const { return historyNote_; }
  QPushButton* sendButton() const { return send_; }
  QPushButton* receiveButton() const { return receive_; }

  QCoro::Task<void> send();
  QCoro::Task<void> receive();

 protected:
  void initState() override;
  void onResume() override;

 private:
  void rebuildHistory();
  void showHistoryNote();
  void addHistoryRows(quint64 generation, std::size_t from);

  WalletDetailController* controller_;
  DetailTopBlock* top_;
  QPushButton* receive_;
  QPushButton* send_;
  QScrollArea* scroll_;
  QVBoxLayout* historyLayout_;
  std::vector<HistoryRowView*> rows_;
  QLabel* historyNote_;
  // Counts rebuilds: a rebuild still filling in stops once a newer began.
  quint64 historyGeneration_ = 0;
};

}  // namespace zw::home
