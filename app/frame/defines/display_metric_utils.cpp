#include "frame/defines/display_metric_utils.h"

#include <QString>
#include <QWidget>
#include <algorithm>

#include "bridge/tasks.h"
#include "common/log.h"
#include "network/config/configuration.h"

namespace zw::frame {
namespace {

using bridge::Lane;
using bridge::Tasks;

WindowControl* gWindow = nullptr;
double gStatusBarHeight = 0.0;

bool storedAlwaysOnTop() {
  return config::getSharedPreferences()
      ->getBool(DisplayMetricUtils::kPrefAlwaysOnTop)
      .value_or(false);
}

QCoro::Task<void> storeAlwaysOnTop(bool onTop) {
  auto prefs = config::getSharedPreferences();
  auto store = [prefs, onTop] { prefs->setBool(DisplayMetricUtils::kPrefAlwaysOnTop, onTop); };
  co_await Tasks::run(Lane::Preferences, store);
}

}  // namespace

void DisplayMetricUtils::setWindowControl(WindowControl* window) { gWindow = window; }
WindowControl* DisplayMetricUtils::windowControl() { return gWindow; }

double DisplayMetricUtils::deviceStatusBarHeight() { return gStatusBarHeight; }

double DisplayMetricUtils::getShorterDisplayMetric(const QWidget& context) {
  const QSize size = context.window()->size();
  return std::min(size.width(), size.height());
}

double DisplayMetricUtils::getScaledSize(const QWidget& context, double size, double target) {
  return getShorterDisplayMetric(context) / target * size;
}

QSizeF DisplayMetricUtils::deviceContentSize(const QWidget& context) {
  const QSize size = context.window()->size();
  return {static_cast<double>(size.width()), size.height() - gStatusBarHeight};
}

QCoro::Task<void> DisplayMetricUtils::initDeviceStatusBarHeight() {
  gStatusBarHeight = 0.0;
  QString height = QString::number(gStatusBarHeight, 'g', 17);
  if (!height.contains(u'.')) height += QStringLiteral(".0");
  logPrint(LogChannel::Main, "DeviceStatusBarHeight : " + height.toStdString());
  co_return;
}

QCoro::Task<bool> DisplayMetricUtils::restoreAlwaysOnTop() {
  const bool onTop = storedAlwaysOnTop();
  if (gWindow) gWindow->setAlwaysOnTop(onTop);
  co_return onTop;
}

QCoro::Task<bool> DisplayMetricUtils::getAlwaysOnTop() {
  if (!gWindow) co_return false;
  const bool onTop = gWindow->isAlwaysOnTop();
  co_await storeAlwaysOnTop(onTop);
  co_return onTop;
}

QCoro::Task<bool> DisplayMetricUtils::setAlwaysOnTop(bool onTop) {
  if (gWindow) gWindow->setAlwaysOnTop(onTop);
  co_await storeAlwaysOnTop(onTop);
  co_return onTop;
}

QCoro::Task<bool> DisplayMetricUtils::toggleAlwaysOnTop() {
  co_return co_await setAlwaysOnTop(!storedAlwaysOnTop());
}

}  // namespace zw::frame
