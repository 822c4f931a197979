/*
 * Measures the window a widget stands in and keeps the always-on-top choice in step between the
 * window and the preferences. Reading the stored choice happens directly, while writing it is a
 * task on the preferences lane that the coroutines wait for.
 */
#include "frame/defines/display_metric_utils.h"

#include <QString>
#include <QWidget>
#include <algorithm>

#include "bridge/tasks.h"
#include "common/log.h"
#include "frame/widget/ports.h"
#include "network/config/configuration.h"

namespace zw::frame {
namespace {

using bridge::Lane;
using bridge::Tasks;

double gStatusBarHeight = 0.0;

bool storedAlwaysOnTop() {
  return config::getSharedPreferences()
      ->getBool(DisplayMetricUtils::kPrefAlwaysOnTop)
      .value_or(false);
}

QCoro::Task<void> storeAlwaysOnTop(bool onTop) {
  auto prefs = config::getSharedPreferences();
  // The closure captures by value, so it does not depend on the locals of this coroutine while it
  // runs on the lane.
  auto store = [prefs, onTop] { prefs->setBool(DisplayMetricUtils::kPrefAlwaysOnTop, onTop); };
  co_await Tasks::run(Lane::Preferences, store);
}

}  // namespace

WindowControl* DisplayMetricUtils::windowControlOf(const QWidget* from) {
  // The window owns its control; the port only names it.
  return findPort<WindowControl>(from).get();
}

double DisplayMetricUtils::deviceStatusBarHeight() { return gStatusBarHeight; }

double DisplayMetricUtils::getShorterDisplayMetric(const QWidget& context) {
  const QSize size = context.window()->size();
  return std::min(size.width(), size.height());
}

double DisplayMetricUtils::getScaledSize(const QWidget& context, double size, double target) {
  // Scales by the shorter window side: in an 800 by 600 window, size 10 designed for a target of
  // 400 becomes 15.
  return getShorterDisplayMetric(context) / target * size;
}

QSizeF DisplayMetricUtils::deviceContentSize(const QWidget& context) {
  const QSize size = context.window()->size();
  return {static_cast<double>(size.width()), size.height() - gStatusBarHeight};
}

QCoro::Task<void> DisplayMetricUtils::initDeviceStatusBarHeight() {
  gStatusBarHeight = 0.0;
  QString height = QString::number(gStatusBarHeight, 'g', 17);
  // The 'g' format writes zero as "0", so ".0" is added to log it as "0.0".
  if (!height.contains(u'.')) height += QStringLiteral(".0");
  logPrint(LogChannel::Main, "DeviceStatusBarHeight : " + height.toStdString());
  co_return;
}

QCoro::Task<bool> DisplayMetricUtils::restoreAlwaysOnTop(WindowControl* window) {
  const bool onTop = storedAlwaysOnTop();
  if (window) window->setAlwaysOnTop(onTop);
  co_return onTop;
}

QCoro::Task<bool> DisplayMetricUtils::getAlwaysOnTop(WindowControl* window) {
  // Without a window there is no state to read, so the stored choice is left untouched. Otherwise
  // the window's state overwrites it.
  if (!window) co_return false;
  const bool onTop = window->isAlwaysOnTop();
  co_await storeAlwaysOnTop(onTop);
  co_return onTop;
}

QCoro::Task<bool> DisplayMetricUtils::setAlwaysOnTop(WindowControl* window, bool onTop) {
  // The window is changed before the first suspension and not used afterwards. The choice is
  // stored even when there is no window.
  if (window) window->setAlwaysOnTop(onTop);
  co_await storeAlwaysOnTop(onTop);
  co_return onTop;
}

QCoro::Task<bool> DisplayMetricUtils::toggleAlwaysOnTop(WindowControl* window) {
  // Flips the stored choice, not the window's present state, so it also works with a null window.
  co_return co_await setAlwaysOnTop(window, !storedAlwaysOnTop());
}

}  // namespace zw::frame
