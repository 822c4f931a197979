#include "frame/widget/variable_ink_splash.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "frame/defines/app_colors.h"

namespace zw::frame {
namespace {

std::atomic<int64_t> gSplashDurationMs{-1};  // -1: not set (1 s)

double farthestCorner(QPointF p, const QRectF& box) {
  double best = 0;
  for (const QPointF corner :
       {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
    best = std::max(best, std::hypot(corner.x() - p.x(), corner.y() - p.y()));
  }
  return best;
}

}  // namespace

InkSplashFactory VariableInkSplash::overrideSplashFactory(
    std::chrono::milliseconds splashDuration) {
  gSplashDurationMs = splashDuration.count();
  return InkSplashFactory();
}

InkSplashFactory VariableInkSplash::androidSplashFactory() {
  return overrideSplashFactory(std::chrono::milliseconds(150));
}

std::chrono::milliseconds VariableInkSplash::splashDuration() {
  const int64_t set = gSplashDurationMs;
  return std::chrono::milliseconds(set < 0 ? 1000 : set);
}

VariableInkSplash::VariableInkSplash(const Params& params, double nowMs)
    : position_(params.position),
      box_(params.box),
      repositions_(!params.containedInkWell),
      rect_(params.rect),
      color_(params.color),
      growStart_(nowMs),
      growDurationMs_(static_cast<double>(splashDuration().count())) {
  if (params.radius) {
    targetRadius_ = *params.radius;
  } else if (params.containedInkWell) {
    const QRectF box = rect_ ? *rect_ : QRectF(QPointF(0, 0), box_);
    targetRadius_ = std::ceil(farthestCorner(position_, box));
  } else {
    targetRadius_ = kUncontainedRadius;
  }
}

double VariableInkSplash::progress(double nowMs) const {
  const double at = frozenAt_ ? std::min(nowMs, *frozenAt_) : nowMs;
  if (growDurationMs_ <= 0) return 1.0;
  return std::clamp(growFrom_ + (at - growStart_) / growDurationMs_, 0.0, 1.0);
}

void VariableInkSplash::confirm(double nowMs) {
  // The rest of the way at one pixel per millisecond: a controller of
  // floor(radius) ms run forward from where it stands.
  growFrom_ = progress(nowMs);
  growStart_ = nowMs;
  growDurationMs_ = std::floor(targetRadius_);
  frozenAt_.reset();
  if (!fadeStart_) fadeStart_ = nowMs;
}

void VariableInkSplash::cancel(double nowMs) {
  if (!frozenAt_) frozenAt_ = nowMs;
  if (!fadeStart_) fadeStart_ = nowMs;
}

int VariableInkSplash::alpha(double nowMs) const {
  const int full = color_.alpha();
  if (!fadeStart_) return full;
  const double t = std::clamp((nowMs - *fadeStart_) / kFadeMs, 0.0, 1.0);
  return static_cast<int>(std::lround(full * (1.0 - t)));
}

QPointF VariableInkSplash::center(double nowMs) const {
  if (!repositions_) return position_;
  const QPointF middle(box_.width() / 2, box_.height() / 2);
  const double t = progress(nowMs);
  return position_ + (middle - position_) * t;
}

std::optional<QRectF> VariableInkSplash::clip() const {
  if (rect_) return rect_;
  if (!repositions_) return QRectF(QPointF(0, 0), box_);
  return std::nullopt;
}

namespace {

QElapsedTimer& clock() {
  static QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return timer;
}

double nowMs() { return static_cast<double>(clock().nsecsElapsed()) / 1e6; }

// Paints the splashes of one ink well on top of it; never takes a click.
// It covers the well as the well is now (a well that grows or shrinks
// takes its overlay along) and is hidden whenever no splash is left, so
// nothing of an old press stays on the well.
class InkOverlay : public QWidget {
 public:
  explicit InkOverlay(QWidget* well) : QWidget(well) {
    setObjectName(QStringLiteral("inkOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    well->installEventFilter(this);
    tick_.setInterval(16);
    QObject::connect(&tick_, &QTimer::timeout, this, [this] { advance(); });
  }

  static InkOverlay* of(QWidget* well) {
    for (QObject* child : well->children()) {
      if (auto* overlay = dynamic_cast<InkOverlay*>(child)) return overlay;
    }
    return new InkOverlay(well);
  }

  void press(QPointF at) {
    QWidget* well = parentWidget();
    VariableInkSplash::Params params;
    params.position = at;
    params.box = well->size();
    // A flat tool button (an icon without bounds) is not contained.
    auto* tool = qobject_cast<QToolButton*>(well);
    params.containedInkWell = !(tool && tool->autoRaise());
    const QVariant own = well->property("inkColor");
    params.color = own.canConvert<QColor>() && own.value<QColor>().isValid() ? own.value<QColor>()
                   : AppColors::brightnessOf(well->palette()) == Brightness::Dark
                       ? QColor::fromRgba(0x40CCCCCC)
                       : QColor::fromRgba(0x66C8C8C8);
    splashes_.push_back(InkSplashFactory().create(params, nowMs()));
    setGeometry(well->rect());
    raise();
    show();
    tick_.start();
  }
  // The press ended: on the well (confirmed) or elsewhere (cancelled).
  void release(bool confirmed) {
    const double now = nowMs();
    for (auto& splash : splashes_) confirmed ? splash.confirm(now) : splash.cancel(now);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parentWidget()) {
      if (event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
      } else if (event->type() == QEvent::Hide) {
        // A well that goes away mid-press never sees its release.
        release(false);
      }
    }
    return false;
  }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double now = nowMs();
    for (const auto& splash : splashes_) {
      p.save();
      if (const auto clip = splash.clip()) {
        QPainterPath path;
        path.addRoundedRect(*clip, 8, 8);
        p.setClipPath(path);
      }
      QColor color = splash.color();
      color.setAlpha(splash.alpha(now));
      p.setPen(Qt::NoPen);
      p.setBrush(color);
      const double r = splash.radius(now);
      p.drawEllipse(splash.center(now), r, r);
      p.restore();
    }
  }

 private:
  void advance() {
    const double now = nowMs();
    std::erase_if(splashes_, [now](const VariableInkSplash& s) { return s.isDone(now); });
    update();
    if (splashes_.empty()) {
      tick_.stop();
      hide();
    }
  }

  std::vector<VariableInkSplash> splashes_;
  QTimer tick_;
};

bool isInkWell(QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget || !widget->isEnabled()) return false;
  return qobject_cast<QAbstractButton*>(widget) || widget->property("inkWell").toBool();
}

// Starts a splash on the innermost ink well under a press and ends it with
// the press's release, wherever that release is delivered.
class InkWellFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !isInkWell(watched)) break;
        auto* well = static_cast<QWidget*>(watched);
        // A press a well inside this one ignored travels on to its parents:
        // the inner well has its splash already.
        if (pressed_ && pressTime_ == mouse->timestamp() && well->isAncestorOf(pressed_)) break;
        end(false);
        pressed_ = well;
        pressTime_ = mouse->timestamp();
        InkOverlay::of(well)->press(mouse->position());
        break;
      }
      case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !pressed_) break;
        // The release goes to whichever widget took the press, which may be
        // one inside the well or around it; where it happened decides.
        const QPoint at = pressed_->mapFromGlobal(mouse->globalPosition().toPoint());
        end(pressed_->rect().contains(at));
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  void end(bool confirmed) {
    if (pressed_) InkOverlay::of(pressed_)->release(confirmed);
    pressed_ = nullptr;
  }

  QPointer<QWidget> pressed_;
  quint64 pressTime_ = 0;
};

}  // namespace

void InkSplashFactory::install(QApplication& app) {
  static InkWellFilter* filter = nullptr;
  if (filter) return;
  filter = new InkWellFilter(&app);
  app.installEventFilter(filter);
}

}  // namespace zw::frame
