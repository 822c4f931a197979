#pragma once

#include <QWidget>

#include "data/coin_service_info.h"
#include "database/services_records.h"
#include "frame/widget/lifecycle_state.h"

class QLabel;

namespace zw::home {

class WalletDetailController;

// The narrow layout's page of one coin of one wallet: a header with the
// back button, the coin's name and the time of its price, over the coin's
// detail (the Bitcoin detail for a "02" coin).
class WalletDetailPage : public frame::LifecycleState {
  Q_OBJECT

 public:
  static constexpr const char* kRouteName = "/wallet_detail";

  WalletDetailPage(const db::KeystoreData& keystoreData, const data::CoinServiceInfo& coin,
                   QWidget* parent = nullptr);

  // The detail view of a coin: WalletBtcDetailView for Bitcoin ("02"),
  // WalletDetailView otherwise; nullptr (logged) when the keystore row
  // does not read.
  static frame::LifecycleState* makeView(const db::KeystoreData& keystoreData,
                                         const data::CoinServiceInfo& coin, QWidget* parent);
  static WalletDetailController* controllerOf(QWidget* view);
  // What stands in for the view when the wallet's stored keystore does not
  // read (damaged outside the wallet): why nothing is shown.
  static QLabel* unreadableNotice(QWidget* parent);

  QWidget* view() const { return view_; }
  QLabel* priceTime() const { return priceTime_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* view_;
  QLabel* priceTime_;
};

}  // namespace zw::home
