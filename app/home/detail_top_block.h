#pragma once

#include <QToolButton>
#include <QWidget>
#include <vector>

#include "home/wallet_detail_controller.h"

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace zw::frame {
class ElidedLabel;
}

namespace zw::home {

// The upper part of a coin's detail, shared by the coin and the Bitcoin
// detail: the link row (with the refresh icon on desktops), the balance,
// the unconfirmed, deposited and locked amounts, the fiat value and the
// price, the wallet's name and its address with a copy action. It follows
// the controller's balance and price.
class DetailTopBlock : public QWidget {
  Q_OBJECT

 public:
  DetailTopBlock(WalletDetailController* controller, bool withTokenPanel,
                 QWidget* parent = nullptr);

  QLabel* balanceLabel() const { return balance_; }
  QLabel* fiatLabel() const { return fiat_; }
  QLabel* priceLabel() const { return price_; }
  QLabel* addressLabel() const { return address_; }
  QWidget* infoBox() const { return infoBox_; }
  QWidget* linkRow() const { return linkRow_; }
  // The refresh icon of the link row (made anew with the row's links).
  QToolButton* refreshButton() const { return refresh_; }

 signals:
  void refreshRequested();

 private:
  void updateTexts();
  void rebuildLinks();
  QWidget* linkStrip(const std::vector<WalletDetailController::Link>& links);

  WalletDetailController* controller_;
  bool withTokenPanel_;
  QWidget* linkRow_;
  QHBoxLayout* linkLayout_;
  QLabel* balance_;
  QWidget* infoBox_;
  QVBoxLayout* infoLayout_;
  QLabel* fiat_;
  QLabel* price_;
  frame::ElidedLabel* alias_;
  QLabel* address_;
  QWidget* copyAddress_ = nullptr;
  QToolButton* refresh_ = nullptr;
};

}  // namespace zw::home
