#pragma once

#include <qcoro/qcorotask.h>

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "data/coin_service_info.h"
#include "database/services_records.h"
#include "frame/widget/lifecycle_state.h"

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace zw::home {

class WalletListController;
class WalletListItemView;
class WalletMainController;

// The wallet tab: a header with the title and the refresh, scan, settings
// and notice buttons, the chain filter and the edit button, and one card
// per shown coin. It shows the home screen's data and hands back the
// filter, refresh requests and tapped keystore rows.
class WalletListView : public frame::LifecycleState {
  Q_OBJECT

 public:
  explicit WalletListView(WalletMainController* home, QWidget* parent = nullptr);

  void setBottomInset(int inset);
  const std::vector<WalletListItemView*>& cards() const { return cards_; }
  QComboBox* filterBox() const { return filter_; }
  WalletListController* controller() const { return list_; }
  QLabel* badge() const { return badge_; }
  // What takes the focus here, in reading order: the header's buttons, the
  // chain filter, "edit", then each card followed by its keystore rows.
  std::vector<QWidget*> focusOrder() const;
  // Marks, while `shown`, the row of the home's selected keystore on the
  // card of its selected coin (the pair whose details show beside the
  // list); marks no row otherwise. Call again when the selection changes;
  // kept as the cards are drawn anew.
  void markChosen(bool shown);

  // The buttons' flows, callable from tests.
  QCoro::Task<void> openNotices();
  QCoro::Task<void> editCoinOrder();
  // The QR road of a desktop: a picture of a code through the file dialog.
  QCoro::Task<void> scan();

 signals:
  void coinSelected(int index, const db::KeystoreData& keystore, const data::CoinServiceInfo& coin);
  // Cards or keystore rows came or went: focusOrder() changed.
  void focusOrderChanged();

 protected:
  void initState() override;
  void onResume() override;

 private:
  void rebuild();
  // Makes the next cards the coins need, a batch at a turn.
  void addCards();
  // The card at `index` shows the coin there and the data it needs.
  void showCoin(size_t index);
  void applyChosen();
  void applyChosen(WalletListItemView* card);
  void showBadge(int count);
  QToolButton* headerButton(int glyph, const QString& name, const QString& tip);

  WalletMainController* home_;
  WalletListController* list_;
  std::vector<QWidget*> headerOrder_;
  QComboBox* filter_;
  QLabel* badge_;
  QScrollArea* scroll_;
  QWidget* cardsBox_;
  QVBoxLayout* cardsLayout_;
  std::vector<WalletListItemView*> cards_;
  bool chosenShown_ = false;
  bool moreCardsDue_ = false;   // a turn that makes the next cards is queued
  bool focusOrderDue_ = false;  // cards were made that the focus chain has not placed
};

}  // namespace zw::home
