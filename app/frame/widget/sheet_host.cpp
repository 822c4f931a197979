#include "frame/widget/sheet_host.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "frame/widget/default_button.h"

namespace zw::frame {
namespace {

constexpr QRgb kBackdrop = 0x8A000000;
constexpr int kPadding = 16;
// Between a pinned notice's card and the top of a sheet kept below it.
constexpr int kCardGap = 12;

// The sheet's surface: the window colour with rounded top corners.
class SheetPanel : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = SheetHost::kCornerRadius;
    const QRectF box = rect();
    QPainterPath path;
    path.moveTo(box.left(), box.bottom() + 1);
    path.lineTo(box.left(), box.top() + r);
    path.arcTo(QRectF(box.left(), box.top(), 2 * r, 2 * r), 180, -90);
    path.lineTo(box.right() + 1 - r, box.top());
    path.arcTo(QRectF(box.right() + 1 - 2 * r, box.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(box.right() + 1, box.bottom() + 1);
    path.closeSubpath();
    p.fillPath(path, palette().color(QPalette::Window));
  }
};

QCoro::Task<RouteResult> dismissed() { co_return std::nullopt; }

SheetFrame* frameOf(const QWidget* inside) {
  for (const QWidget* w = inside; w; w = w->parentWidget()) {
    if (auto* frame = qobject_cast<SheetFrame*>(const_cast<QWidget*>(w))) return frame;
  }
  return nullptr;
}

}  // namespace

int SheetHost::sheetWidth(int available) {
  return std::min(available, std::clamp(available, kMinWidth, kMaxWidth));
}

QCoro::Task<RouteResult> SheetHost::open(QWidget* content, SheetOptions options,
                                         Navigator* navigator) {
  if (!navigator) navigator = appGlobalKey();
  const QString name = options.name;
  auto* frame = new SheetFrame(content, std::move(options));
  if (!navigator) {
    // No window to show it in: the sheet ends at once, as if dismissed.
    delete frame;
    return dismissed();
  }
  return navigator->pushOverlay(frame, name);
}

void SheetHost::guardInput(const QWidget* inside) {
  if (SheetFrame* frame = frameOf(inside)) frame->startGuard();
}

bool SheetHost::close(const QWidget* inside, RouteResult result) {
  SheetFrame* frame = frameOf(inside);
  if (!frame) return false;
  frame->closeWith(std::move(result));
  return true;
}

SheetFrame::SheetFrame(QWidget* content, SheetOptions options)
    : options_(std::move(options)),
      content_(content),
      panel_(new SheetPanel(this)),
      clearance_(this, [this] { placePanel(); }) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_NoSystemBackground);
  auto* column = new QVBoxLayout(panel_);
  column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  column->setSpacing(12);
  if (options_.titleRow) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    if (options_.icon) {
      icon_ = new QLabel(panel_);
      row->addWidget(icon_);
    }
    title_ = new QLabel(options_.title, panel_);
    title_->setTextFormat(Qt::PlainText);
    title_->setObjectName(QStringLiteral("sheetTitle"));
    title_->setWordWrap(true);
    row->addWidget(title_, 1);
    close_ = new QToolButton(panel_);
    close_->setObjectName(QStringLiteral("sheetClose"));
    close_->setAutoRaise(true);
    close_->setFocusPolicy(Qt::NoFocus);
    close_->setIconSize(QSize(20, 20));
    connect(close_, &QToolButton::clicked, this, [this] { leave(options_.closeResult); });
    row->addWidget(close_);
    column->addLayout(row);
  }
  scroll_ = new QScrollArea(panel_);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setFocusPolicy(Qt::NoFocus);  // the focus goes to the content
  scroll_->setBackgroundRole(QPalette::Window);
  scroll_->viewport()->setAutoFillBackground(false);
  content_->setParent(scroll_);
  scroll_->setWidget(content_);
  column->addWidget(scroll_, 1);
  content_->installEventFilter(this);
  applyColors();
}

void SheetFrame::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  watchCover();
  if (guardStarted_ || options_.guardWhenAsked) return;
  guardStarted_ = true;
  startGuard();
}

void SheetFrame::watchCover() {
  auto* navigator = qobject_cast<Navigator*>(parentWidget());
  if (watchingCover_ || !navigator || !options_.guardWhenUncovered) return;
  watchingCover_ = true;
  // What covers a sheet (a page's alert, a notice, another request's sheet)
  // goes when its own turn ends, not when the person chooses: the sheet
  // then comes up again under a click or an Enter meant for the cover, and
  // a confirmation must not take it any more than when it first showed.
  connect(navigator, &Navigator::routeChanged, this, [this, navigator] {
    if (closing_) return;
    if (navigator->currentWidget() != this) {
      covered_ = true;
      return;
    }
    if (!std::exchange(covered_, false)) return;
    // Only one guarded before (its timer is made by its first guard): one
    // that waits to be asked and was not yet will be once it can act.
    if (guardTimer_) startGuard();
  });
}

void SheetFrame::startGuard() {
  if (options_.inputGuard.count() <= 0) return;
  if (!guardTimer_) {
    guardTimer_ = new QTimer(this);
    guardTimer_->setSingleShot(true);
    // A coarse timer may end it a twentieth early.
    guardTimer_->setTimerType(Qt::PreciseTimer);
    connect(guardTimer_, &QTimer::timeout, this, &SheetFrame::endGuard);
  }
  guardTimer_->start(options_.inputGuard);
  if (guarding_) return;
  guarding_ = true;
  // Every click and key on its way to the sheet, wherever in it, passes here
  // first while the guard holds.
  qApp->installEventFilter(this);
  auto* faded = new QGraphicsOpacityEffect(content_);
  faded->setOpacity(0.5);
  content_->setGraphicsEffect(faded);
}

bool SheetFrame::isGuarded() const { return guarding_; }

void SheetFrame::endGuard() {
  if (!guarding_) return;
  guarding_ = false;
  qApp->removeEventFilter(this);
  content_->setGraphicsEffect(nullptr);
}

bool SheetFrame::eventFilter(QObject* watched, QEvent* event) {
  // A click is refused at the window, before Qt hands it to the widget under
  // it: Qt gives that widget the focus before any filter of the widget sees
  // the click, so a click refused there still moved the keyboard's mark onto
  // the button it hit, and the Enter after it pressed that button.
  if (guarding_ && watched == window()->windowHandle()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick: {
        const QPoint at = mapFrom(window(), static_cast<QMouseEvent*>(event)->position().toPoint());
        if (rect().contains(at)) return true;
        break;
      }
      default:
        break;
    }
  }
  if (guarding_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride: {
        auto* target = qobject_cast<QWidget*>(watched);
        if (target && (target == this || isAncestorOf(target))) return true;
        break;
      }
      default:
        break;
    }
  }
  // The content grew or shrank (an error line, a field shown): the panel
  // follows, once the content has laid itself out again (this filter sees
  // the request before the content does, when its sizes are still old).
  if (watched == content_ && event->type() == QEvent::LayoutRequest) {
    QMetaObject::invokeMethod(this, &SheetFrame::placePanel, Qt::QueuedConnection);
  }
  return QWidget::eventFilter(watched, event);
}

void SheetFrame::applyColors() {
  const QColor text = palette().color(QPalette::WindowText);
  if (icon_ && options_.icon)
    icon_->setPixmap(glyphPixmap(*options_.icon, 22, text, devicePixelRatioF()));
  if (close_) close_->setIcon(glyphIcon(Glyph::Close, text, 20));
}

void SheetFrame::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) applyColors();
}

void SheetFrame::closeWith(RouteResult result) {
  if (closing_) return;
  closing_ = true;
  if (Navigator* navigator = qobject_cast<Navigator*>(parentWidget())) {
    navigator->finish(this, std::move(result));
  }
}

bool SheetFrame::leave(RouteResult result) {
  if (options_.holdOpen && options_.holdOpen()) return false;
  closeWith(std::move(result));
  return true;
}

bool SheetFrame::triggerDefault() {
  // A button the keyboard's mark is on answers Enter before the sheet's own
  // default does.
  if (options_.defaultAction && !focusedButtonIn(content_)) {
    options_.defaultAction();
    return true;
  }
  return pressFocusedOrDefaultButton(content_);
}

void SheetFrame::placePanel() {
  const int width = SheetHost::sheetWidth(this->width());
  const int room =
      std::max(0, height() - std::max(SheetHost::kTopGap, clearance_.top() + kCardGap));
  auto* column = static_cast<QVBoxLayout*>(panel_->layout());
  const QMargins margins = column->contentsMargins();
  const int inner = width - margins.left() - margins.right();
  int wanted = content_->hasHeightForWidth() ? content_->heightForWidth(inner)
                                             : content_->sizeHint().height();
  wanted = std::max({wanted, content_->minimumHeight(), content_->minimumSizeHint().height()});
  wanted += margins.top() + margins.bottom();
  if (column->count() > 1) {
    // A long title wraps: its row is as tall as its lines at this width.
    QLayoutItem* titleRow = column->itemAt(0);
    wanted += (titleRow->hasHeightForWidth() ? titleRow->heightForWidth(inner)
                                             : titleRow->sizeHint().height()) +
              column->spacing();
  }
  const int height = std::min(room, wanted);
  // Content that fits never scrolls. Left to itself the scroll area keeps a
  // bar it showed while the content grew: it measures the content at the
  // width the bar left, where lines wrap sooner and it is taller than the
  // panel just made for it.
  scroll_->setVerticalScrollBarPolicy(wanted <= room ? Qt::ScrollBarAlwaysOff
                                                     : Qt::ScrollBarAsNeeded);
  panel_->setGeometry((this->width() - width) / 2, this->height() - height, width, height);
}

void SheetFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placePanel();
}

void SheetFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor::fromRgba(kBackdrop));
}

void SheetFrame::mousePressEvent(QMouseEvent* event) {
  // The backdrop: the sheet is dismissed, as when dragged away.
  if (!panel_->geometry().contains(event->position().toPoint())) {
    leave(std::nullopt);
    return;
  }
  QWidget::mousePressEvent(event);
}

void SheetFrame::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      leave(std::nullopt);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (triggerDefault()) return;
      break;
    default:
      break;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace zw::frame
