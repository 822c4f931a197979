#include "home/wallet_detail_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "common/log.h"
#include "frame/defines/background_support.h"
#include "frame/defines/translations.h"
#include "frame/widget/detach.h"
#include "frame/widget/label_padding.h"
#include "frame/widget/navigator.h"
#include "home/home_style.h"
#include "home/wallet_btc_detail_view.h"
#include "home/wallet_detail_controller.h"
#include "home/wallet_detail_view.h"

namespace zw::home {

frame::LifecycleState* WalletDetailPage::makeView(const db::KeystoreData& keystoreData,
                                                  const data::CoinServiceInfo& coin,
                                                  QWidget* parent) {
  try {
    if (coin.currencyId.value_or("").starts_with("02")) {
      return new WalletBtcDetailView(keystoreData, coin, parent);
    }
    return new WalletDetailView(keystoreData, coin, parent);
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Main, "keystore row does not read: ");
    return nullptr;
  }
}

WalletDetailController* WalletDetailPage::controllerOf(QWidget* view) {
  if (auto* detail = qobject_cast<WalletDetailView*>(view)) return detail->controller();
  if (auto* btc = qobject_cast<WalletBtcDetailView*>(view)) return btc->controller();
  return nullptr;
}

WalletDetailPage::WalletDetailPage(const db::KeystoreData& keystoreData,
                                   const data::CoinServiceInfo& coin, QWidget* parent)
    : LifecycleState(parent) {
  setObjectName("walletDetailPage");
  frame::detach(frame::BackgroundSupport::instance().startDeliverWatch(),
                "wallet_detail_page: startDeliverWatch");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const auto [header, row] = pageHeader(this, 0);
  // Cut where the price's time begins: a long coin name ran into it.
  auto* title = elidedLabel(QString::fromStdString(coin.name.value_or("")), 16, true, header);
  title->setObjectName("detailTitle");
  row->addWidget(title, 1);
  row->addSpacing(8);
  priceTime_ = plainLabel({}, 9, false, header);
  priceTime_->setObjectName("priceTime");
  row->addWidget(priceTime_);
  column->addWidget(header);
  view_ = makeView(keystoreData, coin, this);
  if (view_) {
    column->addWidget(view_, 1);
    if (auto* controller = controllerOf(view_)) {
      connect(controller, &WalletDetailController::balanceChanged, this,
              [this, controller] { priceTime_->setText(controller->priceTimeText()); });
    }
  } else {
    column->addWidget(unreadableNotice(this), 1);
  }
}

QLabel* WalletDetailPage::unreadableNotice(QWidget* parent) {
  auto* notice = plainLabel(frame::tr_("wallet_detail_keystore_unreadable"), 14, false, parent);
  notice->setObjectName("keystoreUnreadable");
  notice->setWordWrap(true);
  notice->setAlignment(Qt::AlignCenter);
  frame::padLabel(notice, QMargins(24, 24, 24, 24));
  return notice;
}

void WalletDetailPage::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    if (auto* navigator = frame::Navigator::of(this)) navigator->finish(this);
    return;
  }
  LifecycleState::keyPressEvent(event);
}

}  // namespace zw::home
