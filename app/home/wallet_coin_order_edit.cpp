/*
 * Shows the coins in two grids, selected and unselected, and turns taps, keys and drags on their
 * cells into calls on one CoinOrderController, which holds the order. The controller's changed
 * signal leads back to rebuild(), which fits the cells to the entries by place. While a drag runs,
 * that signal only repaints, since the dragged cell is still on the stack. Loading starts in
 * initState(), and a successful save closes the page with the result 1.
 */
#include "home/wallet_coin_order_edit.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleOptionFocusRect>
#include <QTimer>
#include <QVBoxLayout>
#include <unordered_set>

#include "frame/defines/app_colors.h"
#include "frame/defines/translations.h"
#include "frame/widget/default_button.h"
#include "frame/widget/detach.h"
#include "frame/widget/error_feedback.h"
#include "frame/widget/feedback.h"
#include "frame/widget/focus_in_view.h"
#include "frame/widget/glyph.h"
#include "frame/widget/navigator.h"
#include "frame/widget/plain_tool_tip.h"
#include "home/coin_text.h"
#include "home/home_style.h"

namespace zw::home {
namespace {

using List = CoinOrderController::List;
// The side of a cell. The frame that paintEvent() draws is written out in its own numbers, 12.5 +
// 71 + 12.5 = 96, so the two must change together.
constexpr int kCell = 96;
constexpr int kPadding = 16;

}  // namespace

CoinOrderCell::CoinOrderCell(WalletCoinOrderEdit* editor, List list, int index,
                             const CoinOrderController::Entry& entry, QWidget* parent)
    : QWidget(parent),
      editor_(editor),
      list_(list),
      icon_(new CoinIcon(32, this)),
      label_(plainLabel(QString(), 10, false, this)),
      hold_(new QTimer(this)) {
  setObjectName("coinCell");
  setFixedSize(kCell, kCell);
  // Tab alone: a click stays the tap or the drag it was, without taking the
  // keyboard.
  setFocusPolicy(Qt::TabFocus);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 14, 14, 14);
  column->setSpacing(2);
  column->addWidget(icon_, 0, Qt::AlignHCenter);
  label_->setAlignment(Qt::AlignCenter);
  label_->setWordWrap(true);
  column->addWidget(label_);
  // Holding the button still for half a second starts the drag too, without the pointer having to
  // move.
  hold_->setSingleShot(true);
  hold_->setInterval(500);
  connect(hold_, &QTimer::timeout, this, &CoinOrderCell::beginDrag);
  setEntry(index, entry);
}

// The constructor and rebuild() both come through here. rebuild() reuses the cell at a place for
// whichever coin now stands there, so everything that depends on the coin must be set again below.
// The same id leaves the cell as it is, with a press under way on it.
void CoinOrderCell::setEntry(int index, const CoinOrderController::Entry& entry) {
  index_ = index;
  if (entry.id == id_) return;  // the coin it shows, moved along its grid
  // A press on the coin it showed is no press on the next one.
  pressed_ = false;
  hold_->stop();
  const data::CoinServiceInfo& coin = entry.coin;
  id_ = entry.id;
  fixed_ = CoinOrderController::isFixed(coin);
  icon_->setCoin(coin);
  label_->setText(coin_text::symbolLabel(coin));
  const QString name = QString::fromStdString(coin.name.value_or(""));
  setToolTip(frame::plainToolTip(name));
  setAccessibleName(name.isEmpty() ? coin_text::symbolLabel(coin) : name);
  setAccessibleDescription(frame::tr_(fixed_ ? "wallet_order_editing_cell_fixed"
                                      : list_ == List::Selected
                                          ? "wallet_order_editing_cell_shown"
                                          : "wallet_order_editing_cell_hidden"));
  if (fixed_) {
    unsetCursor();
  } else {
    setCursor(Qt::OpenHandCursor);
  }
  update();
}

void CoinOrderCell::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Movable cells fade while a drag runs, and fixed ones stay solid. Only what this painter draws
  // is faded: the icon and the label are child widgets and paint themselves.
  if (editor_->controller()->isDragging() && !fixed_) painter.setOpacity(0.25);
  painter.setPen(QPen(themeShade(*this, 200, 600), 1));
  painter.setBrush(themeShade(*this, 50, 800));
  painter.drawRoundedRect(QRectF(12.5, 12.5, 71, 71), 8, 8);
  if (!hasFocus()) return;
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.state |= QStyle::State_HasFocus;
  option.rect = QRect(6, 6, kCell - 12, kCell - 12);
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void CoinOrderCell::keyPressEvent(QKeyEvent* event) {
  // Enter on the number pad carries the keypad modifier, as arrow keys do on some platforms. It is
  // masked out so that these keys match the plain tests below.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const bool tap = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                   event->key() == Qt::Key_Enter;
  const bool up = event->key() == Qt::Key_Up;
  const bool down = event->key() == Qt::Key_Down;
  if (tap && modifiers == Qt::NoModifier) {
    // A held key taps once: its repeats would send the coin back and forth.
    if (!frame::isKeyRepeat(event)) {
      auto* controller = editor_->controller();
      editor_->moveFromKeyboard(
          [=, list = list_, index = index_] { controller->tap(list, index); });
    }
    return;
  }
  // Ctrl or Alt with an arrow moves the coin one place: Up at index 3 calls step(list, 3, -1).
  // Repeats of a held arrow are let through, unlike those of a tap, and as rebuild() moves the
  // focus along with the coin, each one carries the same coin further.
  if ((up || down) && (modifiers == Qt::ControlModifier || modifiers == Qt::AltModifier)) {
    auto* controller = editor_->controller();
    editor_->moveFromKeyboard(
        [=, list = list_, index = index_] { controller->step(list, index, up ? -1 : 1); });
    return;
  }
  QWidget::keyPressEvent(event);
}

void CoinOrderCell::mousePressEvent(QMouseEvent* event) {
  // A press ignored here leaves pressed_ false, which makes the move, release and hold handlers do
  // nothing. That is how a fixed coin takes neither a tap nor a drag from the mouse.
  if (fixed_ || event->button() != Qt::LeftButton || editor_->controller()->isDragging()) return;
  pressed_ = true;
  pressedAt_ = event->position().toPoint();
  hold_->start();
}

void CoinOrderCell::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_) return;
  // The distance is the sum of both axes: with a start distance of 10, a move of 6 across and 4
  // down begins the drag. Shorter moves still count as a tap on release.
  if ((event->position().toPoint() - pressedAt_).manhattanLength() >=
      QApplication::startDragDistance()) {
    beginDrag();
  }
}

void CoinOrderCell::mouseReleaseEvent(QMouseEvent* event) {
  if (!pressed_) return;
  pressed_ = false;
  hold_->stop();
  // Letting go outside the cell cancels the tap.
  if (rect().contains(event->position().toPoint())) {
    // Deferred: the tap rebuilds the grids, this cell included.
    QPointer<WalletCoinOrderEdit> editor(editor_);
    // Copied now, because the cell may be gone or show another coin when the queued call runs.
    const List list = list_;
    const int index = index_;
    QMetaObject::invokeMethod(
        editor_,
        [editor, list, index] {
          if (editor) editor->controller()->tap(list, index);
        },
        Qt::QueuedConnection);
  }
}

// Reached from the hold timer or from the pointer's movement, whichever comes first. Clearing
// pressed_ and stopping the timer keep the other from starting a second drag, and keep a later
// release from counting as a tap.
void CoinOrderCell::beginDrag() {
  if (!pressed_) return;
  pressed_ = false;
  hold_->stop();
  editor_->runDrag(this);
}

CoinOrderGrid::CoinOrderGrid(WalletCoinOrderEdit* editor, List list, QWidget* parent)
    : QWidget(parent), editor_(editor), list_(list) {
  setObjectName(list == List::Selected ? "selectedGrid" : "unselectedGrid");
  setAcceptDrops(true);
}

// Takes the grid's full new list in order. Cells missing from it are hidden at once but deleted
// from the event loop, because one of them may be the cell whose handler led here.
void CoinOrderGrid::setCells(std::vector<CoinOrderCell*> cells) {
  const std::unordered_set<CoinOrderCell*> kept(cells.begin(), cells.end());
  for (auto* cell : cells_) {
    if (kept.count(cell)) continue;
    cell->hide();
    cell->deleteLater();
  }
  cells_ = std::move(cells);
  // A child made after its parent is on screen stays hidden until it is shown.
  for (auto* cell : cells_) cell->show();
  place();
  updateGeometry();
}

// At a width of 420, (420 - 32) / 96 gives 4 columns. A width too small for one cell still gives
// 1, which keeps the divisions by this number valid.
int CoinOrderGrid::columns(int width) const { return std::max(1, (width - 2 * kPadding) / kCell); }

int CoinOrderGrid::heightForWidth(int width) const {
  const int count = static_cast<int>(cells_.size());
  // Rounds up: 9 cells in 4 columns make (9 + 3) / 4 = 3 rows, so 32 + 3 * 96 = 320 pixels. An
  // empty grid keeps the height of one row, which leaves room to drop a coin on it.
  const int rows = (count + columns(width) - 1) / columns(width);
  return 2 * kPadding + std::max(1, rows) * kCell;
}

QSize CoinOrderGrid::sizeHint() const { return {4 * kCell, heightForWidth(4 * kCell + 32)}; }

void CoinOrderGrid::resizeEvent(QResizeEvent*) { place(); }

void CoinOrderGrid::place() {
  const int perRow = columns(width());
  for (size_t i = 0; i < cells_.size(); ++i) {
    // With 4 cells to a row, index 5 falls in row 1, column 1, and so at (112, 112).
    const int row = static_cast<int>(i) / perRow;
    const int column = static_cast<int>(i) % perRow;
    cells_[i]->move(kPadding + column * kCell, kPadding + row * kCell);
  }
  // The scroll area stretches the grid to its viewport but not below this minimum, which is what
  // makes a long grid scroll. It depends on the width alone, so the resize it causes settles.
  setMinimumHeight(heightForWidth(width()));
}

void CoinOrderGrid::dragEnterEvent(QDragEnterEvent* event) {
  // Only drags that carry the editor's own format are taken; other text or files dragged over the
  // grid are not.
  if (event->mimeData()->hasFormat(WalletCoinOrderEdit::kDragMime)) event->acceptProposedAction();
}

void CoinOrderGrid::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasFormat(WalletCoinOrderEdit::kDragMime)) event->acceptProposedAction();
}

void CoinOrderGrid::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasFormat(WalletCoinOrderEdit::kDragMime)) return;
  event->acceptProposedAction();
  dropAt(event->position().toPoint());
}

// A drop on a movable cell goes to that cell's place. A fixed cell is no target: a drop on it
// counts as one on the grid's free area, like a drop on the padding. The dragged coin is not
// passed along, since the controller was told of it in startDrag().
void CoinOrderGrid::dropAt(const QPoint& position) {
  for (auto* cell : cells_) {
    if (cell->geometry().contains(position) && !cell->isFixed()) {
      editor_->controller()->dropOnEntry(list_, cell->index());
      return;
    }
  }
  editor_->controller()->dropOnArea(list_);
}

WalletCoinOrderEdit::WalletCoinOrderEdit(QWidget* parent)
    : LifecycleState(parent), controller_(new CoinOrderController(this)) {
  setObjectName("walletCoinOrderEdit");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const auto [header, row] = pageHeader(this, 8);
  // The name must match the one pageHeader() gives its button. rebuild() starts the Tab order from
  // it.
  back_ = header->findChild<QWidget*>("backButton");
  row->addWidget(plainLabel(frame::tr_("wallet_order_editing_title"), 18, true, header), 1);
  column->addWidget(header);

  const auto scrolled = [this](CoinOrderGrid* grid) {
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // No Tab stop of its own: it drew no mark, and Tab seemed to stop on
    // nothing between the back button and the save button.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(grid);
    return scroll;
  };
  selected_ = new CoinOrderGrid(this, List::Selected, this);
  unselected_ = new CoinOrderGrid(this, List::Unselected, this);
  column->addWidget(scrolled(selected_), 1);
  auto* warning = new ThemedBox(100, 800, this);
  auto* warningRow = new QHBoxLayout(warning);
  warningRow->setContentsMargins(16, 8, 16, 8);
  auto* info = new QLabel(warning);
  info->setPixmap(frame::glyphPixmap(frame::Glyph::Info, 16, palette().color(QPalette::WindowText),
                                     devicePixelRatioF()));
  info->setFixedSize(24, 24);
  warningRow->addWidget(info);
  auto* text = plainLabel(frame::tr_("wallet_order_editing_warning"), 11, false, warning);
  text->setWordWrap(true);
  warningRow->addWidget(text, 1);
  column->addWidget(warning);
  column->addWidget(scrolled(unselected_), 1);
  save_ = new QPushButton(frame::tr_("save"), this);
  save_->setObjectName("saveButton");
  save_->setFixedHeight(48);
  save_->setDefault(true);
  connect(save_, &QPushButton::clicked, this,
          [this] { frame::detach(saveCoinList(), "wallet_coin_order_edit: saveCoinList"); });
  column->addWidget(save_);

  connect(controller_, &CoinOrderController::changed, this, [this] {
    // A drop changes the lists while QDrag::exec() is still running. The cells only repaint here,
    // which also brings the fading up to date, and runDrag() queues the rebuild for afterwards.
    if (inDrag_) {
      for (auto* grid : {selected_, unselected_}) {
        for (auto* cell : grid->cells()) cell->update();
      }
      return;
    }
    rebuild();
  });
}

CoinOrderGrid* WalletCoinOrderEdit::grid(List list) const {
  return list == List::Selected ? selected_ : unselected_;
}

void WalletCoinOrderEdit::initState() {
  LifecycleState::initState();
  frame::detach(loadCoinInfoData(), "wallet_coin_order_edit: loadCoinInfoData");
}

void WalletCoinOrderEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Leaves without saving and without a result; only a successful save gives one.
    if (auto* navigator = frame::Navigator::of(this)) navigator->finish(this);
    return;
  }
  LifecycleState::keyPressEvent(event);
}

void WalletCoinOrderEdit::rebuild() {
  // The coin that holds the keyboard keeps it in its new cell. Meanwhile the
  // editor holds it: a hidden cell would hand it on down the grids, each
  // scrolling to the cell it reached.
  std::optional<int> keep;
  auto* focused = qobject_cast<CoinOrderCell*>(QApplication::focusWidget());
  if (focused && isAncestorOf(focused)) {
    // The id is kept, not the cell: cells stay at their places and the coins move between them, so
    // the coin may be shown by another cell afterwards, even in the other grid.
    keep = focused->id();
    setFocus(Qt::OtherFocusReason);
  }
  // New cells join the window's Tab chain after the save button: they are
  // put back in reading order, from the back button on.
  QWidget* before = back_;
  CoinOrderCell* kept = nullptr;
  for (const List list : {List::Selected, List::Unselected}) {
    std::vector<CoinOrderCell*> cells;
    const auto& entries = controller_->entries(list);
    // A move changes one or two places: the grid's cells show the coins now
    // in their places, and only a grid that grew makes a cell. Making every
    // cell again on each move held the window for half a second at a
    // thousand coins.
    const std::vector<CoinOrderCell*> had = grid(list)->cells();
    // With 5 cells and 6 entries, five are reused and one is made. With 4 entries the fifth cell
    // is left out of the new list, and setCells() removes it.
    for (size_t i = 0; i < entries.size(); ++i) {
      CoinOrderCell* cell = nullptr;
      if (i < had.size()) {
        cell = had[i];
        cell->setEntry(static_cast<int>(i), entries[i]);
      } else {
        cell = new CoinOrderCell(this, list, static_cast<int>(i), entries[i], grid(list));
      }
      // Cheap where the chain has the cell there already.
      setTabOrder(before, cell);
      before = cell;
      if (keep == entries[i].id) kept = cell;
      cells.push_back(cell);
    }
    grid(list)->setCells(std::move(cells));
  }
  setTabOrder(before, save_);
  if (!kept) return;
  kept->setFocus(Qt::OtherFocusReason);
  // Only a move by key scrolls to the coin. After one by mouse the view is left where the person
  // was pointing.
  if (fromKeyboard_) {
    // Once the grids have taken their new heights.
    QPointer<CoinOrderCell> cell(kept);
    QMetaObject::invokeMethod(
        this,
        [cell] {
          if (cell) frame::bringIntoView(cell);
        },
        Qt::QueuedConnection);
  }
}

// rebuild() reads the flag, so it works only for a change the controller signals before move()
// returns. A rebuild queued for later finds it false again.
void WalletCoinOrderEdit::moveFromKeyboard(const std::function<void()>& move) {
  fromKeyboard_ = true;
  move();
  fromKeyboard_ = false;
}

void WalletCoinOrderEdit::runDrag(CoinOrderCell* cell) {
  // The controller may refuse the drag, and then nothing has been set that would need undoing.
  if (!controller_->startDrag(cell->list(), cell->index())) return;
  inDrag_ = true;
  auto* drag = new QDrag(cell);
  auto* mime = new QMimeData();
  // The format is what the grids check. The number itself is not read back by them.
  mime->setData(kDragMime, QByteArray::number(cell->index()));
  drag->setMimeData(mime);
  drag->setPixmap(cell->grab().scaled(78, 78, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  drag->setHotSpot(QPoint(39, 39));
  // Runs its own event loop until the drop or the cancel, so dropEvent() and the changed signal
  // come in during this call. inDrag_ must therefore be set before it, and endDrag() must follow
  // it whichever way it ended.
  drag->exec(Qt::MoveAction);
  inDrag_ = false;
  controller_->endDrag();
  // The grids are redrawn from the event loop: the cell that ran the drag
  // is still on the stack.
  QMetaObject::invokeMethod(this, &WalletCoinOrderEdit::rebuild, Qt::QueuedConnection);
}

QCoro::Task<void> WalletCoinOrderEdit::loadCoinInfoData() {
  QPointer<WalletCoinOrderEdit> self(this);
  bool loaded = false;
  {
    // The braces end the progress display before the closing message is shown.
    frame::ProgressScope progress(frame::tr_("now_loading"));
    try {
      co_await controller_->load();
      loaded = true;
    } catch (...) {
      frame::showFailure("[CoinOrderEdit] loading the coins", std::current_exception(),
                         std::chrono::seconds(2));
    }
  }
  // When the page was closed during the load there is nobody to tell, so the message is left out.
  if (self && loaded) {
    frame::Feedback::instance().showSuccess(frame::tr_("load_complete"),
                                            std::chrono::milliseconds(500));
  }
}

QCoro::Task<void> WalletCoinOrderEdit::saveCoinList() {
  // A second click during a save is dropped, and so is one before the coins are loaded, when there
  // is no order of the person's to store yet.
  if (saving_ || !controller_->loaded()) co_return;
  QPointer<WalletCoinOrderEdit> self(this);
  saving_ = true;
  bool saved = false;
  {
    frame::ProgressScope progress(frame::tr_("now_updating"));
    try {
      co_await controller_->save();
      saved = true;
    } catch (...) {
      // The screen stays with the person's order, so saving can be tried again.
      frame::showFailure("[CoinOrderEdit] saving the order", std::current_exception(),
                         std::chrono::seconds(2));
    }
  }
  // The page may have been closed during the save, so no member is touched before this test.
  // saving_ is then cleared after a failure too, or the button would stay dead.
  if (!self) co_return;
  saving_ = false;
  if (!saved) co_return;
  if (auto* navigator = frame::Navigator::of(this)) navigator->finish(this, QVariant(1));
  // Shown through the application-wide feedback, so it does not need the page that was just
  // finished.
  frame::Feedback::instance().showSuccess(frame::tr_("update_complete"),
                                          std::chrono::milliseconds(500));
}

}  // namespace zw::home
