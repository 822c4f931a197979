/*
 * Builds the wallet tab and keeps one card per coin in step with the home controller. A change in
 * home_ or a new selected index in list_ runs rebuild(), which drops surplus cards, refills those
 * that stay and lets addCards() make the missing ones in batches. Input goes the other way: the
 * filter and refresh requests go to home_, while a tapped card goes to list_, whose signal leads
 * back to rebuild(). When the focusable widgets change, focusOrderChanged tells the owner to read
 * focusOrder() again. The button flows are detached coroutines, so those that touch the view after
 * a wait first check that it still lives.
 */
#include "home/wallet_list_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/log.h"
#include "frame/defines/translations.h"
#include "frame/defines/web_page_launch.h"
#include "frame/widget/busy_turn.h"
#include "frame/widget/detach.h"
#include "frame/widget/feedback.h"
#include "frame/widget/glyph.h"
#include "frame/widget/icon_label_widget.h"
#include "frame/widget/navigator.h"
#include "home/home_ports.h"
#include "home/home_style.h"
#include "home/qr_file_scan.h"
#include "home/wallet_list_controller.h"
#include "home/wallet_list_item_view.h"
#include "home/wallet_main_controller.h"

namespace zw::home {
namespace {

// Each symbol serves both as the text shown and as the value handed to the home controller as the
// filter. "All" is not among them because its value is null.
constexpr const char* kFilters[] = {"ZOR", "ETH", "BTC"};

}  // namespace

WalletListView::WalletListView(WalletMainController* home, QWidget* parent)
    : LifecycleState(parent), home_(home), list_(new WalletListController(this)) {
  setObjectName("walletListView");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* header = new ThemedBox(200, 900, this);
  header->setFixedHeight(64);
  auto* bar = new QHBoxLayout(header);
  bar->setContentsMargins(16, 0, 12, 0);
  auto* logo = new QLabel(header);
  logo->setPixmap(frame::glyphPixmap(frame::Glyph::Wallet, 24,
                                     palette().color(QPalette::WindowText), devicePixelRatioF()));
  bar->addWidget(logo);
  bar->addWidget(plainLabel(frame::tr_("wallet"), 20, true, header), 1);
  auto* refresh =
      headerButton(static_cast<int>(frame::Glyph::Refresh), "refreshButton", frame::tr_("refresh"));
  // Passing true has a failure shown to the person who clicked rather than only logged.
  connect(refresh, &QToolButton::clicked, this, [this, refresh] {
    frame::detach(frame::turnWhile(refresh, home_->refresh(true)), "wallet_list_view: refresh");
  });
  bar->addWidget(refresh);
  auto* scanButton = headerButton(static_cast<int>(frame::Glyph::QrScan), "scanButton",
                                  frame::tr_("wallet_list_scan"));
  connect(scanButton, &QToolButton::clicked, this,
          [this] { frame::detach(scan(), "wallet_list_view: scan"); });
  bar->addWidget(scanButton);
  auto* settings = headerButton(static_cast<int>(frame::Glyph::Settings), "settingsButton",
                                frame::tr_("wallet_list_settings"));
  connect(settings, &QToolButton::clicked, this, [this] {
    if (auto* navigator = frame::Navigator::of(this))
      frame::detach(navigator->push("/settings"), "wallet_list_view: push");
  });
  bar->addWidget(settings);
  auto* notices =
      headerButton(static_cast<int>(frame::Glyph::Bell), "noticeButton", frame::tr_("tab_notice"));
  connect(notices, &QToolButton::clicked, this,
          [this] { frame::detach(openNotices(), "wallet_list_view: openNotices"); });
  badge_ = plainLabel(WalletListController::badgeText(0), 10, true, notices);
  badge_->setObjectName("noticeBadge");
  badge_->setAlignment(Qt::AlignCenter);
  // No layout holds the badge: it is a child of the notice button, placed in that button's own
  // coordinates.
  badge_->setGeometry(16, 0, 20, 14);
  // Mouse events pass through to the button below, so the count takes nothing away from the area
  // to click.
  badge_->setAttribute(Qt::WA_TransparentForMouseEvents);
  bar->addWidget(notices);
  column->addWidget(header);
  // Same order as the widgets stand in the bar. The filter and the edit button are appended
  // further down, and focusOrder() begins with this list, so a new header button needs its place
  // here too.
  headerOrder_ = {refresh, scanButton, settings, notices};

  auto* strip = new ThemedBox(100, 800, this);
  strip->setFixedHeight(48);
  auto* stripRow = new QHBoxLayout(strip);
  stripRow->setContentsMargins(16, 0, 16, 0);
  filter_ = new QComboBox(strip);
  filter_->setObjectName("chainFilter");
  // The null value stands for no filter. This entry must stay first: rebuild() selects index 0
  // when the controller has no filter.
  filter_->addItem(frame::tr_("all"), QVariant());
  for (const char* symbol : kFilters) filter_->addItem(symbol, QString(symbol));
  // activated comes only from a choice by the person. The setCurrentIndex() call in rebuild() does
  // not raise it, so syncing the box cannot set the filter again.
  connect(filter_, &QComboBox::activated, this, [this](int index) {
    const QVariant value = filter_->itemData(index);
    logPrint(LogChannel::Main,
             "filter changed : " +
                 (value.isNull() ? std::string("null") : value.toString().toStdString()));
    std::optional<std::string> chosen;
    if (!value.isNull()) chosen = value.toString().toStdString();
    home_->setNetworkSymbolFilter(chosen);
  });
  stripRow->addWidget(filter_);
  stripRow->addStretch(1);
  frame::IconLabelWidget::Options edit;
  edit.label = frame::tr_("edit");
  edit.icon = std::make_shared<frame::IconContent>(frame::Glyph::Edit, std::nullopt, 12);
  edit.direction = Qt::Horizontal;
  edit.spacing = 4;
  edit.padding = QMargins(8, 4, 8, 4);
  edit.onTap = [this](const QVariant&) {
    frame::detach(editCoinOrder(), "wallet_list_view: editCoinOrder");
  };
  auto* editButton = new frame::IconLabelWidget(edit, strip);
  editButton->setObjectName("editButton");
  stripRow->addWidget(editButton);
  headerOrder_.push_back(filter_);
  headerOrder_.push_back(editButton);
  column->addWidget(strip);

  scroll_ = new QScrollArea(this);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  // Tab goes from card to card (the area follows the focus); the area
  // itself would be a stop with nothing to mark.
  scroll_->setFocusPolicy(Qt::NoFocus);
  cardsBox_ = new ThemedBox(50, 800, scroll_);
  cardsLayout_ = new QVBoxLayout(cardsBox_);
  cardsLayout_->setContentsMargins(12, 12, 12, 12);
  cardsLayout_->setSpacing(8);
  // The stretch stays the last item, since addCards() inserts each card at the position
  // cards_.size(), just in front of it. It keeps a short list at the top.
  cardsLayout_->addStretch(1);
  scroll_->setWidget(cardsBox_);
  column->addWidget(scroll_, 1);

  connect(home_, &WalletMainController::changed, this, &WalletListView::rebuild);
  connect(list_, &WalletListController::selectedIndexChanged, this, &WalletListView::rebuild);
  connect(list_, &WalletListController::notificationCountChanged, this,
          [this](int count) { showBadge(count); });
  rebuild();
}

// The button starts as a child of the view; adding it to the bar's layout moves it under the
// header. The caller does that, and also gives it its place in headerOrder_.
QToolButton* WalletListView::headerButton(int glyph, const QString& name, const QString& tip) {
  auto* button = new QToolButton(this);
  button->setObjectName(name);
  button->setToolTip(tip);
  button->setAutoRaise(true);
  // Clicked, it takes the keyboard, so what it opens gives it back there.
  button->setFocusPolicy(Qt::StrongFocus);
  button->setFixedSize(32, 32);
  button->setIconSize(QSize(24, 24));
  button->setIcon(
      frame::glyphIcon(static_cast<frame::Glyph>(glyph), palette().color(QPalette::WindowText)));
  return button;
}

void WalletListView::showBadge(int count) {
  badge_->setText(WalletListController::badgeText(count));
  // A count is a white number on the badge's disc (the look's style sheet);
  // no count, no disc.
  badge_->setProperty("count", count > 0);
  // A style sheet rule that depends on a property is matched when the widget is polished. Without
  // this pair of calls the badge would keep its former look after "count" changes.
  badge_->style()->unpolish(badge_);
  badge_->style()->polish(badge_);
}

// Only the bottom margin varies; the 12s repeat those of the constructor, so an inset of 0 gives
// back the first layout and an inset of 20 gives 32 at the bottom.
void WalletListView::setBottomInset(int inset) {
  cardsLayout_->setContentsMargins(12, 12, 12, 12 + inset);
}

// Starts the watch on the selected index and asks for the first notice count. onResume() asks for
// the count alone.
void WalletListView::initState() {
  LifecycleState::initState();
  list_->watchSelectedIndex();
  frame::detach(list_->updateNotificationCount(), "wallet_list_view: updateNotificationCount");
}

void WalletListView::onResume() {
  LifecycleState::onResume();
  frame::detach(list_->updateNotificationCount(), "wallet_list_view: updateNotificationCount");
}

namespace {

// New cards made in one turn of the event loop. Each is styled and laid out
// when it first shows, a few milliseconds apiece: a thousand coins made in
// one turn held the window for more than three seconds. More than this many
// are made in the turns that follow, the window taking clicks and keys
// between them; 24 fill the screen, and a turn stays near 50 ms.
constexpr size_t kCardsPerTurn = 24;

}  // namespace

// Matches cards to coins by position, so a card may come to show another coin than before. With 30
// cards and 10 coins, 20 cards are deleted and 10 refilled; with 10 cards and 100 coins, the 10
// are refilled and addCards() begins on the rest.
void WalletListView::rebuild() {
  const auto& coins = home_->coins();
  const size_t cardsBefore = cards_.size();
  // Surplus cards go first because showCoin() reads the coin at the card's index without a range
  // check. Deleting a widget also takes it out of its layout.
  while (cards_.size() > coins.size()) {
    delete cards_.back();
    cards_.pop_back();
  }
  for (size_t i = 0; i < cards_.size(); ++i) showCoin(i);
  addCards();
  const auto& filter = home_->networkSymbolFilter();
  // A symbol that the box does not list gives -1, and the box then keeps the entry it shows.
  const int at = filter ? filter_->findData(QString::fromStdString(*filter)) : 0;
  if (at >= 0 && filter_->currentIndex() != at) filter_->setCurrentIndex(at);
  // New cards join the focus chain at its end, behind the tabs. While more
  // are due the chain is put in order once, when the last has come.
  if (cards_.size() < cardsBefore) emit focusOrderChanged();
}

// Makes at most kCardsPerTurn cards and queues itself for the rest. For 60 coins and no cards the
// turns end at 24, 48 and 60 cards, and the focus signal comes once, after the third. The coins
// are read again each turn, so a list that shrank in between just lowers the goal.
void WalletListView::addCards() {
  const auto& coins = home_->coins();
  const size_t due = std::min(coins.size(), cards_.size() + kCardsPerTurn);
  const bool making = cards_.size() < due;
  while (cards_.size() < due) {
    auto* card = new WalletListItemView(cardsBox_);
    connect(card, &WalletListItemView::cardTapped, this,
            [this](int index, const data::CoinServiceInfo&) {
              frame::detach(list_->updateListState(index), "wallet_list_view: updateListState");
            });
    connect(card, &WalletListItemView::coinSelected, this, &WalletListView::coinSelected);
    connect(card, &WalletListItemView::rowsChanged, this, &WalletListView::focusOrderChanged);
    cardsLayout_->insertWidget(static_cast<int>(cards_.size()), card);
    // The card must be in cards_ before showCoin(), which finds it by index.
    cards_.push_back(card);
    showCoin(cards_.size() - 1);
  }
  if (due < coins.size()) {
    // Only the new cards are made then: the others show the data they have.
    focusOrderDue_ = true;
    // rebuild() can run several times before the queued turn does. The flag keeps those calls from
    // queuing a timer each.
    if (!moreCardsDue_) {
      moreCardsDue_ = true;
      QTimer::singleShot(0, this, [this] {
        // Cleared before the call, so that addCards() can queue the turn after this one.
        moreCardsDue_ = false;
        addCards();
      });
    }
    return;
  }
  // The last card has come, or the coins came down to the cards made.
  if (making || focusOrderDue_) {
    focusOrderDue_ = false;
    emit focusOrderChanged();
  }
}

// The index must lie within both cards_ and the controller's coins; neither access is checked.
void WalletListView::showCoin(size_t index) {
  const data::CoinServiceInfo& coin = home_->coins()[index];
  WalletCardData data;
  data.coin = coin;
  data.keystores = home_->keystores();
  // Only the address is passed, so the controller's map has to stay in place while cards hold it.
  data.balances = &home_->balances();
  data.exchangeRatio = home_->exchangeRatioOf(coin);
  data.index = static_cast<int>(index);
  data.selected = list_->selectedIndex() == static_cast<int>(index);
  cards_[index]->setData(std::move(data));
  // Comes after setData() because applyChosen() compares the selected coin with the one the card
  // now holds.
  applyChosen(cards_[index]);
}

// The flag is kept, not just applied, so cards made or refilled later get the right mark through
// showCoin().
void WalletListView::markChosen(bool shown) {
  chosenShown_ = shown;
  applyChosen();
}

void WalletListView::applyChosen() {
  for (WalletListItemView* card : cards_) applyChosen(card);
}

// Needs all three: marks switched on, a selected keystore, and this card's coin being the selected
// one. Otherwise the card is told to mark none, which also removes an earlier mark.
void WalletListView::applyChosen(WalletListItemView* card) {
  const auto& keystore = home_->selectedKeystore();
  const bool holds = chosenShown_ && keystore && home_->selectedCoin() == card->data().coin;
  card->setChosenKeystore(holds ? std::optional(keystore->pubHash) : std::nullopt);
}

// Covers just the cards made so far; while batches are due, the signal after the last one has the
// owner ask again.
std::vector<QWidget*> WalletListView::focusOrder() const {
  std::vector<QWidget*> order = headerOrder_;
  for (const WalletListItemView* card : cards_) {
    const std::vector<QWidget*> own = card->focusOrder();
    order.insert(order.end(), own.begin(), own.end());
  }
  return order;
}

// Fetches the notices, then opens the popup if there are popups and the port supplies one, or else
// the notice web page. Without a reply nothing opens.
QCoro::Task<void> WalletListView::openNotices() {
  QPointer<WalletListView> self(this);
  bool replied = false;
  {
    // The scope object ends with this block, before the popup or the page opens.
    frame::ProgressScope progress(frame::tr_("now_loading"));
    replied = co_await list_->updateNotificationCount(true);
  }
  if (!self || !replied) co_return;
  const auto& popups = list_->popups();
  if (HomePorts::NoticePopup popup = HomePorts::of(this).noticePopup; !popups.empty() && popup) {
    co_await popup(popups);
    co_return;
  }
  frame::webPageLaunch(this, WalletListController::noticeListUrl());
}

// Waits for the result of the edit page. Only a result of 1 starts a refresh; a page closed
// without a result leaves the list as it is.
QCoro::Task<void> WalletListView::editCoinOrder() {
  QPointer<WalletListView> self(this);
  auto* navigator = frame::Navigator::of(this);
  if (!navigator) co_return;
  const frame::RouteResult result = co_await navigator->push("/coin_list_edit");
  if (!self) co_return;
  if (result && result->toInt() == 1) frame::detach(home_->refresh(), "wallet_list_view: refresh");
}

QCoro::Task<void> WalletListView::scan() {
  // A desktop has no camera scanner here: the person hands over a picture
  // of the code instead, dropped on the dialog or picked from a folder.
  co_await QrFileScan::run(frame::Navigator::of(this));
}

}  // namespace zw::home
