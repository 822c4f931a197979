/*
 * turnWhile() keeps a Turn in its coroutine frame for as long as the work runs. What overlapping
 * turns share lives on the button itself: a count and the still icon as dynamic properties, and
 * the animation as a named child. The first Turn sets these up and the last one takes them away.
 */
#include "frame/widget/busy_turn.h"

#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>

namespace zw::frame {
namespace {

constexpr char kTurnName[] = "zwIconTurn";
constexpr char kStillIcon[] = "zwStillIcon";
constexpr char kTurners[] = "zwIconTurners";

QIcon turned(const QIcon& still, QSize size, qreal ratio, qreal degrees) {
  const QPixmap upright = still.pixmap(size, ratio);
  QPixmap out(upright.size());
  out.setDevicePixelRatio(upright.devicePixelRatio());
  out.fill(Qt::transparent);
  QPainter painter(&out);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // The pixmap's size is in device pixels while the painter works in logical ones: 40 by 40 pixels
  // at ratio 2 are drawn as 20 by 20, so the turn is about (10, 10).
  const QSizeF drawn = QSizeF(upright.size()) / upright.devicePixelRatio();
  painter.translate(drawn.width() / 2, drawn.height() / 2);
  painter.rotate(degrees);
  painter.translate(-drawn.width() / 2, -drawn.height() / 2);
  painter.drawPixmap(QPointF(0, 0), upright);
  return QIcon(out);
}

// Turns the button's icon from construction to destruction; turns that
// overlap share one animation.
class Turn {
 public:
  explicit Turn(QToolButton* button) : button_(button) {
    const int turners = button->property(kTurners).toInt();
    button->setProperty(kTurners, turners + 1);
    if (turners > 0) return;
    const QIcon still = button->icon();
    button->setProperty(kStillIcon, QVariant::fromValue(still));
    auto* animation = new QVariantAnimation(button);
    animation->setObjectName(QString::fromLatin1(kTurnName));
    animation->setStartValue(0.0);
    animation->setEndValue(360.0);
    animation->setDuration(1000);
    animation->setLoopCount(-1);
    // Each step turns the captured still icon, not the one now shown, so angles and smoothing
    // losses don't add up.
    QObject::connect(animation, &QVariantAnimation::valueChanged, button,
                     [button, still](const QVariant& degrees) {
                       button->setIcon(turned(still, button->iconSize(),
                                              button->devicePixelRatioF(), degrees.toReal()));
                     });
    animation->start();
  }
  ~Turn() {
    // The button was deleted first, and its animation, a child, went with it.
    if (!button_) return;
    const int turners = button_->property(kTurners).toInt() - 1;
    // An invalid QVariant removes a dynamic property, so nothing stays on the button after the
    // last turn.
    button_->setProperty(kTurners, turners > 0 ? QVariant(turners) : QVariant());
    if (turners > 0) return;
    // The animation goes before the icon is put back, so no further step can replace it.
    delete button_->findChild<QVariantAnimation*>(QString::fromLatin1(kTurnName),
                                                  Qt::FindDirectChildrenOnly);
    button_->setIcon(button_->property(kStillIcon).value<QIcon>());
    button_->setProperty(kStillIcon, QVariant());
  }
  Turn(const Turn&) = delete;
  Turn& operator=(const Turn&) = delete;

 private:
  QPointer<QToolButton> button_;
};

}  // namespace

QCoro::Task<void> turnWhile(QToolButton* button, QCoro::Task<void> work) {
  if (!button) {
    co_await std::move(work);
    co_return;
  }
  // Named so that it lives until the coroutine ends; its destructor also runs when the work
  // throws.
  const Turn turn(button);
  co_await std::move(work);
}

bool isTurning(const QToolButton* button) {
  return button && button->property(kTurners).toInt() > 0;
}

}  // namespace zw::frame
