#include "frame/widget/feedback.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QtMath>
#include <utility>

#include "bridge/hand_over.h"
#include "frame/widget/glyph.h"
#include "frame/widget/sheet_host.h"

namespace zw::frame {
namespace {

// Opaque: a screen's own text showed through a translucent bubble and ran
// across the message's letters.
constexpr QRgb kBubble = 0xFF262626;
constexpr QRgb kVeil = 0x8A000000;
constexpr int kPadding = 16;
constexpr int kIconSize = 36;
constexpr int kMaxTextWidth = 260;
// An error is read, not glanced at: a short sentence in five seconds, and a
// longer text at about fifteen characters a second beyond it.
constexpr std::chrono::milliseconds kErrorLeast{5000};
constexpr int kErrorGlanceChars = 60;
constexpr std::chrono::milliseconds kErrorPerChar{65};
constexpr std::chrono::milliseconds kErrorMost{20000};

bool hasIcon(Feedback::Kind kind) { return kind != Feedback::Kind::Toast; }

Feedback::Message toastOf(Feedback::Kind kind, const QString& text,
                          std::chrono::milliseconds duration, bool dismissOnTap) {
  Feedback::Message m;
  m.kind = kind;
  m.text = text;
  m.duration = duration;
  m.dismissOnTap = dismissOnTap;
  return m;
}

// Lays `text` out in lines at most `width` wide, each centred: broken
// between words, and inside a word only when it is wider than a line. A
// transaction hash is one such word; with the word breaks alone it ran past
// both edges of the window. Returns the size the lines take.
QSizeF layOut(QTextLayout& layout, const QString& text, const QFont& font, qreal width) {
  QString lines = text;
  lines.replace(u'\n', QChar::LineSeparator);
  layout.setText(lines);
  layout.setFont(font);
  QTextOption option(Qt::AlignHCenter);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  qreal height = 0;
  qreal widest = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, height));
    height += line.height();
    widest = std::max(widest, line.naturalTextWidth());
  }
  layout.endLayout();
  return {widest, height};
}

}  // namespace

Feedback& Feedback::instance() {
  static Feedback* feedback = new Feedback;
  return *feedback;
}

Feedback::Feedback() {
  expiry_.setSingleShot(true);
  connect(&expiry_, &QTimer::timeout, this, [this] { end(); });
}

std::chrono::milliseconds Feedback::readingTime(const QString& text) {
  const int beyond = std::max(0, static_cast<int>(text.size()) - kErrorGlanceChars);
  return std::min(kErrorMost, kErrorLeast + beyond * kErrorPerChar);
}

int Feedback::show(Message message) {
  message.id = nextId_++;
  const int id = message.id;
  // A load's "Loaded." would otherwise take the place of the failure just
  // before it a moment after it showed.
  const bool quiet = !staysUntilRead(message.kind) && message.kind != Kind::Progress;
  if (quiet && current_ && staysUntilRead(current_->kind)) {
    waiting_ = std::move(message);
    return id;
  }
  waiting_.reset();
  put(std::move(message));
  return id;
}

void Feedback::put(Message message) {
  expiry_.stop();
  current_ = std::move(message);
  if (current_->kind != Kind::Progress) expiry_.start(current_->duration);
  emit changed();
}

void Feedback::end() {
  if (waiting_) {
    put(*std::exchange(waiting_, std::nullopt));
    return;
  }
  dismiss();
}

int Feedback::showToast(const QString& text, std::chrono::milliseconds duration,
                        bool dismissOnTap) {
  return show(toastOf(Kind::Toast, text, duration, dismissOnTap));
}

int Feedback::showSuccess(const QString& text, std::chrono::milliseconds duration,
                          bool dismissOnTap) {
  return show(toastOf(Kind::Success, text, duration, dismissOnTap));
}

// An error or a warning stays until it can have been read, and the person
// can put it away once read.
int Feedback::showError(const QString& text, std::chrono::milliseconds duration) {
  return show(toastOf(Kind::Error, text, std::max(duration, readingTime(text)), true));
}

int Feedback::showWarning(const QString& text, std::chrono::milliseconds duration) {
  return show(toastOf(Kind::Warning, text, std::max(duration, readingTime(text)), true));
}

int Feedback::showInfo(const QString& text, std::chrono::milliseconds duration, bool dismissOnTap) {
  return show(toastOf(Kind::Info, text, duration, dismissOnTap));
}

int Feedback::showProgress(const QString& text, bool mask) {
  Message m;
  m.kind = Kind::Progress;
  m.text = text;
  m.mask = mask;
  return show(m);
}

bool Feedback::addToProgress(const QString& line) {
  if (!isProgress()) return false;
  if (!current_->text.endsWith(line)) current_->text += QStringLiteral("\n\n") + line;
  emit changed();
  return true;
}

void Feedback::dismiss() {
  waiting_.reset();
  expiry_.stop();
  if (!current_) return;
  current_.reset();
  emit changed();
}

bool Feedback::dismiss(int id) {
  if (waiting_ && waiting_->id == id) {
    waiting_.reset();
    return true;
  }
  if (!current_ || current_->id != id) return false;
  dismiss();
  return true;
}

void Feedback::tap() {
  if (current_ && current_->kind != Kind::Progress && current_->dismissOnTap) end();
}

ProgressScope::ProgressScope(const QString& text, bool mask) { show(text, mask); }

ProgressScope::~ProgressScope() {
  QObject::disconnect(ownerGone_);
  dismiss();
}

void ProgressScope::show(const QString& text, bool mask) {
  mask_ = mask;
  id_ = Feedback::instance().showProgress(text, mask);
}

void ProgressScope::update(const QString& text) {
  if (!isShown()) return;  // replaced or down: leave what shows
  show(text, mask_);
}

void ProgressScope::dismiss() {
  if (id_) Feedback::instance().dismiss(*id_);
  id_.reset();
}

void ProgressScope::endWith(const QObject* owner) {
  QObject::disconnect(ownerGone_);
  if (owner) ownerGone_ = QObject::connect(owner, &QObject::destroyed, [this] { dismiss(); });
}

bool ProgressScope::isShown() const {
  const auto& current = Feedback::instance().current();
  return id_ && current && current->id == *id_;
}

ProgressPort::ProgressPort(QObject* guiThreadObject)
    : receiver_(new QObject), scope_(std::make_shared<ProgressScope>()) {
  QObject* gui = guiThreadObject ? guiThreadObject : QCoreApplication::instance();
  if (gui) receiver_->moveToThread(gui->thread());
}

ProgressPort::~ProgressPort() {
  post([](ProgressScope& scope) { scope.dismiss(); });
  // Posted after the last step, so it runs after it.
  receiver_->deleteLater();
}

void ProgressPort::show(const QString& text, bool mask) {
  post([text, mask](ProgressScope& scope) { scope.show(text, mask); });
}

void ProgressPort::dismiss() {
  post([](ProgressScope& scope) { scope.dismiss(); });
}

void ProgressPort::post(std::function<void(ProgressScope&)> step) {
  // Through the one hand-over, so the thread sanitizer sees the order the
  // event queue gives.
  bridge::postTo(receiver_, [scope = scope_, step = std::move(step)] { step(*scope); });
}

FeedbackLayer::FeedbackLayer(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  spin_.setInterval(16);
  connect(&spin_, &QTimer::timeout, this, [this] {
    angle_ = (angle_ + 8) % 360;
    // Only the arc turns: the text and the bubble stay as painted.
    update(iconRect(bubbleRect()));
  });
  connect(&Feedback::instance(), &Feedback::changed, this, &FeedbackLayer::follow);
  follow();
}

QSize FeedbackLayer::bubbleSize() const { return bubbleSize_; }

QRect FeedbackLayer::iconRect(const QRect& bubble) {
  return {bubble.center().x() - kIconSize / 2, bubble.top() + kPadding, kIconSize, kIconSize};
}

void FeedbackLayer::measure() { bubbleSize_ = measured(); }

QSize FeedbackLayer::measured() const {
  const auto& message = Feedback::instance().current();
  if (!message) return {};
  QTextLayout layout;
  const QSizeF text = layOut(layout, message->text, font(), kMaxTextWidth);
  int w = qCeil(text.width()) + 2 * kPadding;
  int h = qCeil(text.height()) + 2 * kPadding;
  if (hasIcon(message->kind)) {
    w = std::max(w, kIconSize + 2 * kPadding);
    h += kIconSize + 8;
  }
  return {std::max(w, 48), h};
}

std::optional<int> FeedbackLayer::sheetTop() const {
  const QWidget* host = parentWidget();
  if (!host) return std::nullopt;
  std::optional<int> top;
  for (const SheetFrame* sheet : host->findChildren<SheetFrame*>()) {
    if (!sheet->isVisible() || !sheet->panel()->isVisible()) continue;
    const int y = mapFrom(window(), sheet->panel()->mapTo(window(), QPoint(0, 0))).y();
    top = top ? std::min(*top, y) : y;
  }
  return top;
}

QRect FeedbackLayer::place() const {
  const auto& message = Feedback::instance().current();
  if (!message) return {};
  const QSize size = bubbleSize();
  const int x = (width() - size.width()) / 2;
  if (message->kind != Feedback::Kind::Toast) {
    return QRect(QPoint(x, (height() - size.height()) / 2), size);
  }
  // A plain toast sits low, like a snack bar. Over an open bottom sheet
  // that is where the person is typing (a send's amount and fee), so there
  // it rides just above the sheet, or at the top when the sheet leaves no
  // room above it.
  int y = height() - size.height() - height() / 8;
  if (const std::optional<int> top = sheetTop()) {
    y = std::max(kPadding, *top - kPadding - size.height());
  }
  return QRect(QPoint(x, y), size);
}

void FeedbackLayer::follow() {
  const QRect before = bubble_;
  measure();
  bubble_ = place();
  const auto& message = Feedback::instance().current();
  if (message && message->kind == Feedback::Kind::Progress) {
    spin_.start();
  } else {
    spin_.stop();
  }
  const bool blocks = Feedback::instance().isVeiled();
  const bool tappable =
      message && message->kind != Feedback::Kind::Progress && message->dismissOnTap;
  setAttribute(Qt::WA_TransparentForMouseEvents, !(blocks || tappable));
  if (blocks) {
    clearMask();
    letGoOfWhatIsHeld();
  } else if (tappable) {
    setMask(bubbleRect());
  } else {
    clearMask();
  }
  // Later, not now: a progress is also taken down from destructors, while
  // the widgets beneath are being deleted.
  if (veiled_ && !blocks) {
    QMetaObject::invokeMethod(
        this, [this] { redrawBeneath(rect()); }, Qt::QueuedConnection);
  } else if (!before.isEmpty() && !bubble_.contains(before)) {
    // An error's bubble that gave way to the low toast waiting for it
    // stayed drawn over a list beside that toast: when the mask that took
    // the error's taps went, Qt redrew nothing beneath its old place.
    QMetaObject::invokeMethod(
        this, [this, before] { redrawBeneath(before); }, Qt::QueuedConnection);
  }
  veiled_ = blocks;
  // It stays where its parent stacked it: raised here, it would cover the
  // screen lock.
  setVisible(message.has_value());
  const bool lasting = message && Feedback::staysUntilRead(message->kind);
  const bool watch = lasting || blocks;
  if (watch != watchingKeys_) {
    watchingKeys_ = watch;
    if (watch) {
      QCoreApplication::instance()->installEventFilter(this);
    } else {
      QCoreApplication::instance()->removeEventFilter(this);
    }
  }
  update();
}

void FeedbackLayer::redrawBeneath(const QRect& area) {
  QWidget* host = parentWidget();
  if (!host) return;
  // When the veil gives way to a toast, the layer's new mask has Qt redraw
  // the host beneath it, but that did not reach the widgets inside a scroll
  // area's viewport: a list stayed dimmed around the toast, and its rounded
  // corners showed the list bright. Each covered widget is asked.
  const QRect inHost = area.translated(pos());
  for (QWidget* child : host->findChildren<QWidget*>()) {
    if (!child->isVisible() || !covers(child)) continue;
    const QRect inChild =
        QRect(child->mapFrom(host, inHost.topLeft()), inHost.size()) & child->rect();
    if (!inChild.isEmpty()) child->update(inChild);
  }
}

void FeedbackLayer::letGoOfWhatIsHeld() {
  QWidget* host = parentWidget();
  if (!host) return;
  // A button pressed just before the veil came would be clicked by its
  // release, which goes to it under the veil, and would stay drawn pressed.
  // Letting go of it is not a click.
  for (QAbstractButton* button : host->findChildren<QAbstractButton*>()) {
    if (button->isDown() && covers(button)) button->setDown(false);
  }
  // A list or menu opened from beneath is a window of its own, which the
  // veil does not cover and whose keys and clicks it never sees.
  QWidget* closed = nullptr;
  while (QWidget* popup = QApplication::activePopupWidget()) {
    if (popup == closed || !covers(popup->parentWidget())) break;
    popup->close();
    closed = popup;
  }
}

bool FeedbackLayer::covers(const QWidget* target) const {
  const QWidget* host = parentWidget();
  if (!host) return false;
  const QWidget* branch = target;
  while (branch && branch->parentWidget() != host) branch = branch->parentWidget();
  if (!branch || branch == this) return false;
  // A parent's children are kept in stacking order, bottom first.
  const QObjectList& stacked = host->children();
  return stacked.indexOf(branch) < stacked.indexOf(this);
}

bool FeedbackLayer::eventFilter(QObject* watched, QEvent* event) {
  // A shortcut that claims a key is asked first (ShortcutOverride): taking
  // that too keeps the key from any shortcut.
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) {
    return false;
  }
  const auto* target = qobject_cast<QWidget*>(watched);
  const auto& message = Feedback::instance().current();
  if (!target || !isVisible() || !message) return false;
  const bool escape = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
  if (Feedback::staysUntilRead(message->kind)) {
    if (!escape || type == QEvent::KeyRelease || target->window() != window()) return false;
    event->accept();
    if (type == QEvent::KeyPress) Feedback::instance().tap();
    return true;
  }
  if (Feedback::instance().isVeiled() && !escape && covers(target)) {
    event->accept();
    return true;
  }
  return false;
}

void FeedbackLayer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  follow();
}

void FeedbackLayer::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) follow();
}

void FeedbackLayer::mousePressEvent(QMouseEvent* event) {
  if (bubbleRect().contains(event->position().toPoint())) Feedback::instance().tap();
  event->accept();
}

void FeedbackLayer::paintEvent(QPaintEvent*) {
  const auto& message = Feedback::instance().current();
  if (!message) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (Feedback::instance().isVeiled()) {
    p.fillRect(rect(), QColor::fromRgba(kVeil));
  }
  const QRect bubble = bubbleRect();
  QPainterPath path;
  path.addRoundedRect(bubble, 10, 10);
  p.fillPath(path, QColor::fromRgba(kBubble));
  QRect textArea = bubble.adjusted(kPadding, kPadding, -kPadding, -kPadding);
  const QColor white(Qt::white);
  if (hasIcon(message->kind)) {
    const QRect icon = iconRect(bubble);
    if (message->kind == Feedback::Kind::Progress) {
      p.setPen(QPen(white, 3.5, Qt::SolidLine, Qt::RoundCap));
      p.drawArc(icon.adjusted(4, 4, -4, -4), -angle_ * 16, 270 * 16);
    } else {
      const Glyph glyph = message->kind == Feedback::Kind::Success   ? Glyph::Check
                          : message->kind == Feedback::Kind::Error   ? Glyph::Error
                          : message->kind == Feedback::Kind::Warning ? Glyph::Warning
                                                                     : Glyph::Info;
      p.drawPixmap(icon, glyphPixmap(glyph, kIconSize, white, devicePixelRatioF()));
    }
    textArea.setTop(icon.bottom() + 1 + 8);
  }
  p.setPen(white);
  QTextLayout layout;
  const QSizeF text = layOut(layout, message->text, font(), textArea.width());
  layout.draw(&p,
              QPointF(textArea.left(), textArea.top() + (textArea.height() - text.height()) / 2));
}

}  // namespace zw::frame
