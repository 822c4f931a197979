/*
 * Draws a keypad and collects digits until a PIN is complete. Clicks and keyboard keys both end in
 * press(), which edits typed_ and has the marks repainted; the marks hold no state and read length
 * and count from the pad as they paint. On the last digit the PIN moves to entered_ and entered()
 * is emitted. The receiver must call takeEntered() inside a directly connected slot, because
 * entered_ is cleared as soon as the emit returns. While busy_ is set, press() drops whatever
 * comes in.
 */
#include "frame/widget/pin_pad.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include "frame/defines/app_colors.h"
#include "frame/defines/translations.h"
#include "frame/widget/glyph.h"

namespace zw::frame {
namespace {

constexpr int kMarkSize = 14;
constexpr int kMarkGap = 14;
constexpr int kKeySize = 64;

// One circle per digit, filled for each digit typed.
class Marks : public QWidget {
 public:
  // Only stores the pointer: the pad is still being constructed here and its length_ is not set
  // yet.
  Marks(const PinPad* pad, QWidget* parent) : QWidget(parent), pad_(pad) {
    // 22 pixels: the circles fill 4 to 18, and the focus line takes the last two, 20 to 22.
    setFixedHeight(kMarkSize + 8);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int n = pad_->length();
    // Four digits take 4 * 14 + 3 * 14 = 98 pixels; max() keeps a length of 0 from giving a
    // negative gap.
    const int total = n * kMarkSize + std::max(0, n - 1) * kMarkGap;
    int x = (width() - total) / 2;
    const QColor color = QColor::fromRgba(AppColors::whiteColor);
    for (int i = 0; i < n; ++i) {
      p.setPen(QPen(color, 1.5));
      p.setBrush(i < pad_->typedCount() ? QBrush(color) : Qt::NoBrush);
      // Inset by half the pen's 1.5, so the outline's outer edge stays within the 14 pixels of the
      // mark.
      p.drawEllipse(QRectF(x + 0.75, 4.75, kMarkSize - 1.5, kMarkSize - 1.5));
      x += kMarkSize + kMarkGap;
    }
    // Typed digits go to the pad while it holds the keyboard: a line under
    // the marks, as under a text field, says that it does.
    if (pad_->hasFocus()) {
      // The line reaches half a gap past the marks on either side: 112 pixels wide under four of
      // them.
      const int left = (width() - total) / 2 - kMarkGap / 2;
      p.fillRect(QRect(left, height() - 2, total + kMarkGap, 2), color);
    }
  }

 private:
  const PinPad* pad_;
};

}  // namespace

PinPad::PinPad(QString title, int length, QWidget* parent)
    : QWidget(parent),
      title_(new QLabel(std::move(title), this)),
      marks_(new Marks(this, this)),
      message_(new QLabel(this)),
      back_(new QToolButton(this)),
      length_(length) {
  setObjectName(QStringLiteral("pinPad"));
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_NoSystemBackground);
  // The veil is dark in both looks. A palette would not hold here: the
  // application's style sheet repolishes the labels with its own palette
  // whenever the look changes.
  setStyleSheet(QStringLiteral("QLabel { color: %1; }")
                    .arg(QColor::fromRgba(AppColors::whiteColor).name(QColor::HexArgb)));
  title_->setTextFormat(Qt::PlainText);
  title_->setObjectName(QStringLiteral("pinPadTitle"));
  title_->setAlignment(Qt::AlignCenter);
  QFont big = title_->font();
  big.setPixelSize(20);
  big.setWeight(QFont::Bold);
  title_->setFont(big);
  message_->setTextFormat(Qt::PlainText);
  message_->setAlignment(Qt::AlignCenter);
  message_->setObjectName(QStringLiteral("pinPadMessage"));
  message_->setMinimumHeight(20);

  auto* grid = new QGridLayout;
  grid->setSpacing(14);
  for (int digit = 0; digit <= 9; ++digit) {
    auto* key = new QPushButton(QString::number(digit), this);
    key->setObjectName(QStringLiteral("pinKey%1").arg(digit));
    key->setFixedSize(kKeySize, kKeySize);
    key->setFocusPolicy(Qt::NoFocus);
    // A radius of half the key, 32 of 64, makes the square button a circle.
    key->setStyleSheet(
        QStringLiteral(
            "QPushButton { background: rgba(255,255,255,0.10); color: white; border-radius: %1px;"
            " font-size: 24px; font-weight: 400; padding: 0; }"
            "QPushButton:hover { background: rgba(255,255,255,0.20); }"
            "QPushButton:disabled { color: rgba(255,255,255,0.35); }")
            .arg(kKeySize / 2));
    connect(key, &QPushButton::clicked, this, [this, digit] { press(QString::number(digit)); });
    keys_.push_back(key);
    if (digit == 0) {
      grid->addWidget(key, 3, 1);
    } else {
      // Rows of three from the top: 5 gives row 1, column 1, and 9 gives row 2, column 2. The 0
      // stands alone below, in the middle of row 3.
      grid->addWidget(key, (digit - 1) / 3, (digit - 1) % 3);
    }
  }
  back_->setObjectName(QStringLiteral("pinKeyBack"));
  back_->setFixedSize(kKeySize, kKeySize);
  back_->setFocusPolicy(Qt::NoFocus);
  back_->setIconSize(QSize(28, 28));
  // Dimmed with the digits while the pad waits, as their labels are.
  QIcon backIcon = glyphIcon(Glyph::Backspace, Qt::white, 28);
  for (const qreal ratio : {1.0, 2.0}) {
    // Alpha 89 of 255 is the 0.35 of the disabled digits; one pixmap for each pixel ratio.
    backIcon.addPixmap(glyphPixmap(Glyph::Backspace, 28, QColor(255, 255, 255, 89), ratio),
                       QIcon::Disabled);
  }
  back_->setIcon(backIcon);
  connect(back_, &QToolButton::clicked, this, [this] { press(QStringLiteral("back")); });
  grid->addWidget(back_, 3, 2);

  auto* column = new QVBoxLayout(this);
  // Stretches of 2 above and 3 below set the pad a little over the middle: of 100 spare pixels, 40
  // go above.
  column->addStretch(2);
  column->addWidget(title_);
  column->addSpacing(20);
  column->addWidget(marks_);
  column->addSpacing(6);
  column->addWidget(message_);
  column->addSpacing(20);
  column->addLayout(grid);
  column->setAlignment(grid, Qt::AlignHCenter);
  column->addStretch(3);
}

// The line under the marks depends on the focus, so gaining or losing it needs a repaint.
void PinPad::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  marks_->update();
}

void PinPad::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  marks_->update();
}

// Drops what was typed: with five digits held and a new length of 4, the equality test in press()
// would not be met.
void PinPad::setLength(int length) {
  length_ = length;
  typed_.clear();
  refreshMarks();
}

// Disabling the buttons stops the mouse; busy_ stops the keyboard and direct calls of press().
// Digits already typed stay.
void PinPad::setBusy(bool busy) {
  busy_ = busy;
  for (QPushButton* key : keys_) key->setEnabled(!busy);
  back_->setEnabled(!busy);
}

void PinPad::showWait(std::chrono::milliseconds left) {
  // Rounded up, so 2100 ms reads 3 and the last 1 ms still reads 1, not 0. Nothing here counts
  // down or turns the keys on again: the caller repeats the call and ends with setBusy(false).
  const auto seconds = std::chrono::ceil<std::chrono::seconds>(left).count();
  setBusy(true);
  setMessage(tr_("screen_lock_wait", {{"seconds", QString::number(seconds)}}));
}

void PinPad::setTitle(const QString& title) { title_->setText(title); }

void PinPad::setMessage(const QString& message) { message_->setText(message); }

void PinPad::press(const QString& key) {
  if (busy_) return;
  if (key == QLatin1String("back")) {
    typed_.removeLast();
  } else if (key.size() == 1 && key[0] >= u'0' && key[0] <= u'9' && typedCount() < length_) {
    const char digit = key[0].toLatin1();
    typed_.append(std::string_view(&digit, 1));
  }
  refreshMarks();
  // Without the test for 0, a pad of length 0 would emit an empty PIN at any key.
  if (length_ > 0 && typedCount() == length_) {
    // typed_ is emptied before the emit, so a slot that calls back into the pad finds it ready for
    // a new PIN.
    entered_ = std::move(typed_);
    typed_.clear();
    refreshMarks();
    emit entered();
    // Whatever the receiver did not take goes now.
    entered_.clear();
  }
}

void PinPad::shake() {
  auto* move = new QPropertyAnimation(marks_, "pos", marks_);
  const QPoint at = marks_->pos();
  move->setDuration(300);
  move->setKeyValueAt(0, at);
  // Five swings at 50 ms steps, +10, -10, +10, -10, +10 pixels, before the return to the starting
  // place.
  for (int i = 1; i < 6; ++i) move->setKeyValueAt(i / 6.0, at + QPoint(i % 2 ? 10 : -10, 0));
  move->setKeyValueAt(1, at);
  move->start(QAbstractAnimation::DeleteWhenStopped);
}

// update() only schedules a paint, so several calls within one press end in one repaint with the
// count as it then is.
void PinPad::refreshMarks() { marks_->update(); }

bool PinPad::typeKey(const QKeyEvent& event) {
  const QString text = event.text();
  const bool digit = text.size() == 1 && text[0] >= u'0' && text[0] <= u'9';
  // Judged by the text, so digits of the number pad count as well. A key the pad has returns true
  // even while busy, when press() ignores it.
  if (!digit && event.key() != Qt::Key_Backspace) return false;
  // The keyboard comes back to the pad, where the next key is seen typed.
  setFocus(Qt::OtherFocusReason);
  press(digit ? text : QStringLiteral("back"));
  return true;
}

void PinPad::keyPressEvent(QKeyEvent* event) {
  if (typeKey(*event)) return;
  // Esc goes on to what holds the pad (an overlay that it closes); nothing
  // else reaches the screens beneath.
  if (event->key() == Qt::Key_Escape) {
    event->ignore();
    return;
  }
  // QWidget's own handler would ignore the key and let it climb to the parent.
  event->accept();
}

}  // namespace zw::frame
