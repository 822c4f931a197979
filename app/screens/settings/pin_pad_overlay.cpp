/*
 * Asks for a PIN on a pad, by one of two paths, and ends its own route with the result. A request
 * with a confirm title wants the same PIN typed twice; another has the typed PIN judged by the
 * request's check, if it has one. Both paths meet in finishWith, which runs the follow-up, fills
 * the answer slot and only then finishes the route. The check and the follow-up are awaited, and
 * the overlay may be deleted meanwhile, so a QPointer is tested before its members are touched
 * again.
 */
#include "screens/settings/pin_pad_overlay.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "frame/defines/app_colors.h"
#include "frame/defines/translations.h"
#include "frame/widget/detach.h"
#include "frame/widget/navigator.h"

namespace zw::settings {

PinPadOverlay::PinPadOverlay(PinRequest request, QWidget* parent)
    : QWidget(parent),
      request_(std::move(request)),
      pad_(new frame::PinPad(request_.title, request_.digits, this)),
      cancel_(new QPushButton(frame::tr_("cancel"), this)) {
  setObjectName(QStringLiteral("settingsPinPad"));
  setFocusPolicy(Qt::StrongFocus);
  cancel_->setObjectName(QStringLiteral("pinPadCancel"));
  auto* keys = new QHBoxLayout;
  keys->addStretch();
  if (request_.extraKey) {
    // Its face stays empty: only those who know of it press it.
    extraKey_ = new QPushButton(this);
    extraKey_->setObjectName(QStringLiteral("pinPadExtraKey"));
    extraKey_->setFlat(true);
    extraKey_->setFixedSize(64, 40);
    // Presses are only counted here; the number travels in the answer, and whoever asked decides
    // what it means.
    connect(extraKey_, &QPushButton::clicked, this, [this] { ++extraKeyPresses_; });
    keys->addWidget(extraKey_);
  }
  keys->addWidget(cancel_);
  if (extraKey_) {
    // As wide on the other side, so that Cancel stands under the pad's middle.
    auto* balance = new QWidget(this);
    balance->setFixedSize(extraKey_->size());
    keys->addWidget(balance);
  }
  keys->addStretch();
  auto* column = new QVBoxLayout(this);
  column->addStretch();
  column->addWidget(pad_, 0, Qt::AlignHCenter);
  column->addLayout(keys);
  column->addStretch();
  connect(cancel_, &QPushButton::clicked, this,
          [this] { frame::Navigator::of(this)->finish(this); });
  // Four looks a second keep the shown time at most about a quarter of a second behind, which a
  // one-second tick could not.
  countdown_.setInterval(std::chrono::milliseconds(250));
  connect(&countdown_, &QTimer::timeout, this, &PinPadOverlay::showWait);
  connect(pad_, &frame::PinPad::entered, this, [this] {
    frame::detach(onEntered(pad_->takeEntered()), "pin_pad_overlay: onEntered");
  });
}

QCoro::Task<void> PinPadOverlay::finishWith(SecretBuffer pin) {
  if (request_.whileOpen) {
    QPointer<PinPadOverlay> self(this);
    pad_->setBusy(true);
    // The copy lives in this coroutine's frame, so the callable and what it captured outlast the
    // overlay and its request if the route goes away during the wait.
    auto follow = request_.whileOpen;
    // The follow-up gets a clone, because the PIN itself is still needed for the answer slot
    // afterwards.
    PinAnswer answer{pin.clone(), extraKeyPresses_};
    co_await follow(std::move(answer));
    if (!self) co_return;
    pad_->setBusy(false);
  }
  *answer_ = PinAnswer{std::move(pin), extraKeyPresses_};
  // The slot is filled before this call, so whoever the finished route wakes finds the answer in
  // place.
  frame::Navigator::of(this)->finish(this, QVariant(true));
}

QCoro::Task<void> PinPadOverlay::onEntered(SecretBuffer pin) {
  // A new PIN is compared with its repetition only; the request's check is not asked on this path.
  if (!request_.confirmTitle.isEmpty()) {
    if (first_.empty()) {
      first_ = std::move(pin);
      pad_->setTitle(request_.confirmTitle);
      pad_->setMessage(QString());
      co_return;
    }
    const bool same = first_.equals(pin);
    // Emptied whether or not the two match: an empty first_ is what marks the next entry as a
    // first one. After 1234 and then 1235, the person starts over with both entries under the
    // first title.
    first_.clear();
    pad_->setTitle(request_.title);
    if (!same) {
      pad_->setMessage(frame::tr_("settings_lock_mismatch"));
      pad_->shake();
      co_return;
    }
    co_await finishWith(std::move(pin));
    co_return;
  }
  QPointer<PinPadOverlay> self(this);
  pad_->setBusy(true);
  // A request without a check accepts what was typed.
  PinCheck verdict{.accepted = true, .refusal = {}, .wait = {}};
  if (request_.accepts) {
    auto check = request_.accepts;
    SecretBuffer offered = pin.clone();
    verdict = co_await check(std::move(offered));
  }
  if (!self) co_return;
  pad_->setBusy(false);
  if (!verdict.accepted) {
    pad_->setMessage(verdict.refusal.isEmpty() ? frame::tr_("settings_unlock_wrong")
                                               : verdict.refusal);
    pad_->shake();
    if (verdict.wait.count() > 0) {
      // The end is kept as a point on the steady clock, so setting the system time neither
      // shortens nor lengthens the wait. The direct call to showWait below turns the keys off at
      // once and not only at the first tick.
      waitEnds_ = std::chrono::steady_clock::now() + verdict.wait;
      countdown_.start();
      showWait();
    }
    co_return;
  }
  co_await finishWith(std::move(pin));
}

// Runs on each tick and works out the remainder afresh from waitEnds_, so late or missed ticks do
// not add up.
void PinPadOverlay::showWait() {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      waitEnds_ - std::chrono::steady_clock::now());
  if (left.count() <= 0) {
    countdown_.stop();
    pad_->setBusy(false);
    pad_->setMessage(QString());
    return;
  }
  // As the lock's own pad: the keys are off, so no PIN is typed only to be
  // refused unchecked.
  pad_->showWait(left);
}

void PinPadOverlay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The window colour goes down first, and the veil's colour is then laid over it.
  p.fillRect(rect(), palette().color(QPalette::Window));
  p.fillRect(rect(), QColor::fromRgba(frame::AppColors::colorNeroA85));
}

void PinPadOverlay::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    frame::Navigator::of(this)->finish(this);
    return;
  }
  // Reached by what Cancel (or the key beside it) leaves: a digit or a
  // Backspace typed after Tab took the keyboard off the pad is still the PIN,
  // and would otherwise go without a mark to show it.
  if (pad_->typeKey(*event)) return;
  QWidget::keyPressEvent(event);
}

void PinPadOverlay::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Without the focus, digits typed on the keyboard would not go to the pad when the overlay
  // appears.
  pad_->setFocus();
}

}  // namespace zw::settings
