#pragma once

#include <qcoro/qcorotask.h>

#include <QSizeF>
#include <string_view>

#include "frame/defines/window_control.h"

class QWidget;

namespace zw::frame {

// The window state kept across runs: the status-bar height (none on a
// desktop) and whether the window stays above the others, remembered in the
// preference "desktop_always_on_top". The preferences must be loaded (the
// configuration reset does it). Use from the GUI thread.
class DisplayMetricUtils {
 public:
  static constexpr std::string_view kPrefAlwaysOnTop = "desktop_always_on_top";

  // The window control provided on `from`'s window (nullptr: none).
  static WindowControl* windowControlOf(const QWidget* from);

  static double deviceStatusBarHeight();

  // The shorter side of the window `context` shows in, in logical pixels.
  static double getShorterDisplayMetric(const QWidget& context);
  // getShorterDisplayMetric / target * size.
  static double getScaledSize(const QWidget& context, double size, double target = 1.0);
  // The window's size less the status-bar height.
  static QSizeF deviceContentSize(const QWidget& context);
  // A desktop has no status bar: the height becomes 0.0.
  static QCoro::Task<void> initDeviceStatusBarHeight();

  // Each acts on `window`, or on the stored state alone when it is nullptr;
  // the window is used before the first wait only.
  // Applies the stored state to the window (when there is one) and returns it.
  static QCoro::Task<bool> restoreAlwaysOnTop(WindowControl* window);
  // The window's state, stored and returned; false without a window.
  static QCoro::Task<bool> getAlwaysOnTop(WindowControl* window);
  // Applies `onTop`, then stores it; a failure to store propagates.
  static QCoro::Task<bool> setAlwaysOnTop(WindowControl* window, bool onTop);
  // Applies and stores the opposite of the stored state.
  static QCoro::Task<bool> toggleAlwaysOnTop(WindowControl* window);
};

}  // namespace zw::frame
