#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <chrono>
#include <optional>

class QApplication;

namespace zw::frame {

class InkSplashFactory;

// The touch feedback of a press: a circle that grows from the press point
// and fades once the press is confirmed (released on the control) or
// cancelled. Like the standard splash, except that the time the circle takes
// to reach its full radius before the press is confirmed is one
// process-wide setting (1 s unless set; the application sets 150 ms). After
// confirm() it grows at one pixel per millisecond; the fade takes 200 ms.
// Times are milliseconds on any steady clock, so the shape at any instant
// can be computed (and tested) without waiting.
class VariableInkSplash {
 public:
  static constexpr double kFadeMs = 200.0;
  static constexpr double kUncontainedRadius = 35.0;

  struct Params {
    Params() = default;
    QPointF position;  // the press, in the box's coordinates
    QSizeF box;        // the ink well's box
    bool containedInkWell = true;
    std::optional<double> radius;
    std::optional<QRectF> rect;  // the rectangle callback's rectangle
    QColor color;
  };

  // Stores the growth time for every splash made afterwards, by any factory.
  static InkSplashFactory overrideSplashFactory(std::chrono::milliseconds splashDuration);
  // overrideSplashFactory(150 ms).
  static InkSplashFactory androidSplashFactory();
  static std::chrono::milliseconds splashDuration();

  VariableInkSplash(const Params& params, double nowMs);

  void confirm(double nowMs);
  void cancel(double nowMs);

  double targetRadius() const { return targetRadius_; }
  // Where the growth stands, 0..1.
  double progress(double nowMs) const;
  double radius(double nowMs) const { return targetRadius_ * progress(nowMs); }
  int alpha(double nowMs) const;
  QPointF center(double nowMs) const;
  // The clip: the rectangle callback's, else the box when contained, else none.
  std::optional<QRectF> clip() const;
  bool isDone(double nowMs) const { return alpha(nowMs) == 0 && fadeStart_.has_value(); }
  const QColor& color() const { return color_; }

 private:
  QPointF position_;
  QSizeF box_;
  bool repositions_;
  std::optional<QRectF> rect_;
  QColor color_;
  double targetRadius_;
  // The growth: `from` at `start`, then linear over `durationMs`.
  double growStart_;
  double growFrom_ = 0.0;
  double growDurationMs_;
  std::optional<double> frozenAt_;  // cancelled: no further growth
  std::optional<double> fadeStart_;
};

// Makes splashes; holds nothing. install() puts splashes on every button
// and on widgets with the property "inkWell" set to true.
class InkSplashFactory {
 public:
  VariableInkSplash create(const VariableInkSplash::Params& params, double nowMs) const {
    return VariableInkSplash(params, nowMs);
  }
  static void install(QApplication& app);
};

}  // namespace zw::frame
