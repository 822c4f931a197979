#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "data/coin_service_info.h"
#include "database/services_records.h"
#include "frame/widget/lifecycle_state.h"

class QBoxLayout;

namespace zw::frame {
class IconLabelWidget;
}

namespace zw::home {

class WalletListView;
class WalletMainController;

// The home screen, the route "/wallet_main": the wallet list, and the tabs
// whose web pages open in the system browser. A window at least 664 wide
// (and at least 0.75 as wide as high) shows the tabs as a rail on the left
// and the selected coin's detail, or the guide, beside the list; a narrower
// one shows the tabs as a bar at the bottom and opens a tapped coin as a
// page of its own.
class WalletMain : public frame::LifecycleState {
  Q_OBJECT

 public:
  enum class WalletTab { WALLET, EXCHANGE, SHOPPING, NOTICE };

  explicit WalletMain(QWidget* parent = nullptr);
  double applyingLandscapeWidth() const override { return 664.0; }

  WalletMainController* controller() const { return controller_; }
  WalletListView* listView() const { return list_; }
  bool isLandscape() const { return landscape_; }
  // The detail pane's content: the guide, a coin's detail or nothing in
  // the narrow layout.
  QWidget* detailPane() const { return pane_; }
  const std::vector<frame::IconLabelWidget*>& tabItems() const { return tabItems_; }

  // The page a tab opens; empty for the wallet tab.
  static QString pageOf(WalletTab tab);
  void setTab(WalletTab tab);
  void onCoinSelected(const db::KeystoreData& keystore, const data::CoinServiceInfo& coin);

 protected:
  void initState() override;
  void onResume() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateLayout();
  void showSelection();
  QWidget* makeTabs(Qt::Orientation orientation);
  // Tab walks the screen as it reads: the rail, the list, the detail pane,
  // the bottom bar (whichever show). Widgets made later (cards, keystore
  // rows, the pane) would otherwise join the chain at its end.
  void updateTabOrder();

  WalletMainController* controller_;
  WalletListView* list_;
  QWidget* rail_;
  QWidget* railDivider_;
  QWidget* paneDivider_;
  QWidget* paneBox_;
  QBoxLayout* paneLayout_;
  QWidget* pane_ = nullptr;
  QWidget* tabBar_;
  std::vector<frame::IconLabelWidget*> tabItems_;
  std::vector<frame::IconLabelWidget*> railItems_;
  bool landscape_ = false;
};

}  // namespace zw::home
