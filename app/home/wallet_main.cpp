/*
 * Lays out the home screen for wide and narrow windows and sends a chosen coin either to the side
 * pane or to a page of its own. The fixed parts are built once, and updateLayout() shows or hides
 * them on each resize. In a wide window onCoinSelected() toggles the controller's selection, whose
 * signal has showSelection() replace the pane; in a narrow one it clears the selection and pushes
 * a detail page. updateTabOrder() links the focus chain anew when the list's widgets or the pane
 * change. Loading starts in initState(), when the connections already stand.
 */
#include "home/wallet_main.h"

#include <QBoxLayout>
#include <QFrame>

#include "common/log.h"
#include "frame/defines/app_colors.h"
#include "frame/defines/background_support.h"
#include "frame/defines/translations.h"
#include "frame/defines/web_page_launch.h"
#include "frame/widget/detach.h"
#include "network/config/configuration.h"
#include "home/home_style.h"
#include "home/wallet_detail_page.h"
#include "home/wallet_list_controller.h"
#include "home/wallet_list_view.h"
#include "home/wallet_main_controller.h"
#include "home/wallet_non_selected_view.h"
#include "frame/widget/glyph.h"
#include "frame/widget/icon_label_widget.h"
#include "frame/widget/theme.h"
#include "frame/widget/navigator.h"

namespace zw::home {
namespace {

// The outside pages of the exchange and shop tabs.
constexpr const char* kExchangePage = "https://exchange.zorvane.invalid/";
constexpr const char* kShopPage = "https://shop.zorvane.invalid/zorvane/index";

QFrame* divider(Qt::Orientation orientation, QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(orientation == Qt::Vertical ? QFrame::VLine : QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  return line;
}

// A configuration that throws a standard exception counts as not debug: the debug-only tabs stay
// away and the home screen still opens.
bool debugMode() {
  try {
    return config::isDebugMode();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

WalletMain::WalletMain(QWidget* parent)
    : LifecycleState(parent), controller_(new WalletMainController(this)) {
  setObjectName("walletMain");
  frame::detach(frame::BackgroundSupport::instance().startDeliverWatch(),
                "wallet_main: startDeliverWatch");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* row = new QHBoxLayout();
  row->setSpacing(0);
  rail_ = makeTabs(Qt::Vertical);
  row->addWidget(rail_);
  railDivider_ = divider(Qt::Vertical, this);
  row->addWidget(railDivider_);
  list_ = new WalletListView(controller_, this);
  // The list and the pane box have the same stretch, so they share the width left by the rail.
  // With the pane box hidden, the list takes it all.
  row->addWidget(list_, 1);
  paneDivider_ = divider(Qt::Vertical, this);
  row->addWidget(paneDivider_);
  paneBox_ = new QWidget(this);
  paneLayout_ = new QVBoxLayout(paneBox_);
  paneLayout_->setContentsMargins(0, 0, 0, 0);
  row->addWidget(paneBox_, 1);
  outer->addLayout(row, 1);
  tabBar_ = makeTabs(Qt::Horizontal);
  outer->addWidget(tabBar_);

  connect(list_, &WalletListView::coinSelected, this,
          [this](int, const db::KeystoreData& keystore, const data::CoinServiceInfo& coin) {
            onCoinSelected(keystore, coin);
          });
  connect(controller_, &WalletMainController::selectionChanged, this, &WalletMain::showSelection);
  connect(list_, &WalletListView::focusOrderChanged, this, &WalletMain::updateTabOrder);
  // Runs before updateTabOrder() because in a wide window it creates the pane, whose widgets
  // belong in the chain.
  updateLayout();
  updateTabOrder();
}

// Collects the widgets in reading order and then links each neighbouring pair. Rail and bottom bar
// are both included although only one shows, since Tab passes over hidden widgets; a change of
// layout therefore needs no other order.
void WalletMain::updateTabOrder() {
  std::vector<QWidget*> order(railItems_.begin(), railItems_.end());
  const std::vector<QWidget*> listed = list_->focusOrder();
  order.insert(order.end(), listed.begin(), listed.end());
  // The focus chain is a ring, so the walk ends when it is back at pane_. It has to finish before
  // the links below are set, as they change the chain it reads.
  if (pane_) {
    // The pane's own order as it stands, its widgets kept together.
    for (QWidget* w = pane_->nextInFocusChain(); w && w != pane_; w = w->nextInFocusChain()) {
      if (pane_->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)) order.push_back(w);
    }
  }
  order.insert(order.end(), tabItems_.begin(), tabItems_.end());
  // For A, B, C this links A to B and then B to C. Going from front to back matters: each step
  // places a widget right behind one that already has its place.
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// Called once for the rail and once for the bottom bar, so every tab exists twice, in railItems_
// and in tabItems_.
QWidget* WalletMain::makeTabs(Qt::Orientation orientation) {
  auto* box = new ThemedBox(50, 800, this);
  box->setObjectName(orientation == Qt::Vertical ? "tabRail" : "tabBar");
  QBoxLayout* layout = orientation == Qt::Vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(box))
                                                   : static_cast<QBoxLayout*>(new QHBoxLayout(box));
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (orientation == Qt::Vertical) {
    box->setFixedWidth(64);
  } else {
    box->setFixedHeight(64);
  }
  struct Item {
    WalletTab tab;
    const char* key;
    frame::Glyph glyph;
    bool debugOnly;
  };
  const Item items[] = {{WalletTab::WALLET, "tab_wallet", frame::Glyph::Wallet, false},
                        {WalletTab::EXCHANGE, "tab_exchange", frame::Glyph::Refresh, true},
                        {WalletTab::SHOPPING, "tab_shopping", frame::Glyph::Add, true},
                        {WalletTab::NOTICE, "tab_notice", frame::Glyph::Info, false}};
  // Read once for the whole row. Without debug mode the wallet and notice tabs remain; with it
  // there are four.
  const bool debug = debugMode();
  // The look's secondary and accent text: both read on the bar's shade in
  // either look (shade 600 of the dark swatch would not on shade 800).
  const frame::ThemeColors& colors = frame::Theme::colorsAt(*this);
  const QColor normal = QColor::fromRgba(colors.secondaryText);
  const QColor selected = QColor::fromRgba(colors.accentText);
  for (const Item& item : items) {
    if (item.debugOnly && !debug) continue;
    frame::IconLabelWidget::Options options;
    options.value = static_cast<int>(item.tab);
    // The group value stays at the wallet tab, so that one keeps the selected look: the other tabs
    // open outside and never become the current one.
    options.groupValue = static_cast<int>(WalletTab::WALLET);
    options.label = frame::tr_(item.key);
    options.icon = std::make_shared<frame::IconContent>(item.glyph, normal, 24);
    options.selectedIcon = std::make_shared<frame::IconContent>(item.glyph, selected, 24);
    options.labelStyle = frame::TextStyle{12, 400, normal.rgba()};
    options.selectedLabelStyle = frame::TextStyle{12, 700, selected.rgba()};
    options.onTap = [this](const QVariant& value) {
      setTab(static_cast<WalletTab>(value.toInt()));
    };
    auto* widget = new frame::IconLabelWidget(options, box);
    widget->setObjectName(QString::fromLatin1(item.key));
    // Equal stretch gives the tabs equal shares of the rail's height or the bar's width, whether
    // two or four are made.
    layout->addWidget(widget, 1);
    (orientation == Qt::Horizontal ? tabItems_ : railItems_).push_back(widget);
  }
  return box;
}

QString WalletMain::pageOf(WalletTab tab) {
  switch (tab) {
    case WalletTab::WALLET:
      return {};
    case WalletTab::EXCHANGE:
      return QString::fromLatin1(kExchangePage);
    case WalletTab::SHOPPING:
      return QString::fromLatin1(kShopPage);
    case WalletTab::NOTICE:
      return WalletListController::noticeListUrl();
  }
  // Reached only by a value outside the enum, as a cast from an int could give; each named tab
  // returns above.
  return {};
}

void WalletMain::setTab(WalletTab tab) {
  // A desktop opens the web tabs in the system browser; the wallet tab stays.
  if (tab != WalletTab::WALLET) frame::webPageLaunch(this, pageOf(tab));
}

// Subscribes before the first refresh, so the watches are already set up when the fetched data
// arrives.
void WalletMain::initState() {
  LifecycleState::initState();
  controller_->subscribe();
  frame::detach(controller_->refresh(), "wallet_main: refresh");
}

void WalletMain::onResume() {
  LifecycleState::onResume();
  frame::detach(controller_->refresh(), "wallet_main: refresh");
}

void WalletMain::resizeEvent(QResizeEvent* event) {
  LifecycleState::resizeEvent(event);
  updateLayout();
}

// Safe to call on every resize: the pane is built anew only when the window turns wide or has no
// pane yet. A resize that stays wide leaves the shown detail alone.
void WalletMain::updateLayout() {
  const bool landscape = needLandscapeLayout();
  const bool changed = landscape != landscape_ || pane_ == nullptr;
  // Stored before showSelection() is called, which returns at once while landscape_ is false.
  landscape_ = landscape;
  rail_->setVisible(landscape);
  railDivider_->setVisible(landscape);
  paneDivider_->setVisible(landscape);
  paneBox_->setVisible(landscape);
  tabBar_->setVisible(!landscape);
  list_->setBottomInset(0);
  // The selection outlives a narrow spell, but only a wide window shows it.
  if (!landscape) list_->markChosen(false);
  if (changed && landscape) showSelection();
}

void WalletMain::onCoinSelected(const db::KeystoreData& keystore,
                                const data::CoinServiceInfo& coin) {
  if (needLandscapeLayout()) {
    controller_->toggleSelection(keystore, coin);
    return;
  }
  logPrint(LogChannel::Main, "open detail");
  // Drops a selection left from a wide spell. Otherwise widening the window later would bring back
  // that older coin instead of the guide.
  controller_->clearSelection();
  if (auto* navigator = frame::Navigator::of(this)) {
    frame::detach(
        navigator->pushPage(new WalletDetailPage(keystore, coin), WalletDetailPage::kRouteName),
        "wallet_main: pushPage");
  }
}

// Replaces the pane as a whole: the detail for a full selection, the notice if that detail cannot
// be made, the guide if nothing is selected. In a narrow window it does nothing, and
// updateLayout() calls it again once the window is wide.
void WalletMain::showSelection() {
  if (!landscape_) return;
  if (pane_) {
    paneLayout_->removeWidget(pane_);
    // The old pane goes when control is back in the event loop, so a handler of its own that led
    // here can still finish. pane_ is cleared now, and the code below never meets the old one.
    pane_->deleteLater();
    pane_ = nullptr;
  }
  const auto& keystore = controller_->selectedKeystore();
  const auto& coin = controller_->selectedCoin();
  if (keystore && coin) {
    pane_ = WalletDetailPage::makeView(*keystore, *coin, paneBox_);
    // A wallet whose keystore does not read says so, as its page does; the
    // guide would read as though nothing had been chosen.
    if (!pane_) pane_ = WalletDetailPage::unreadableNotice(paneBox_);
  }
  if (!pane_) pane_ = new WalletNonSelectedView(paneBox_);
  // Right for the guide as well: with no keystore selected, the list marks no row.
  list_->markChosen(true);
  paneLayout_->addWidget(pane_);
  // Needs pane_ to be the new pane already, since its widgets are found by walking the chain from
  // there.
  updateTabOrder();
}

}  // namespace zw::home
