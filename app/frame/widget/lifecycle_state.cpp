/*
 * Gives screens a common start, resume and end. The constructor queues initState(), which connects
 * the screen to the application lifecycle and asks for a coin list reload; each later resume asks
 * again through onResume(). Reloads and status-bar refreshes run as detached coroutines that may
 * outlive the screen, so they carry a copied name or a QPointer instead of a bare pointer.
 */
#include "frame/widget/lifecycle_state.h"

#include <cxxabi.h>

#include <QMetaObject>
#include <QPointer>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "common/log.h"
#include "services/app_updaters.h"
#include "frame/defines/display_metric_utils.h"
#include "frame/widget/detach.h"
#include "frame/widget/feedback.h"

namespace zw::frame {
namespace {

// Android and iOS load on resume only; this program runs on desktops.
constexpr bool kMobile = false;

// "zw::frame::WalletMain" becomes "WalletMain". The demangler allocates with malloc, hence
// std::free as the deleter; if it fails, the raw type name is used.
std::string demangled(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string text = status == 0 && name ? name.get() : type.name();
  if (const auto colon = text.rfind("::"); colon != std::string::npos) text.erase(0, colon + 2);
  return text;
}

// Dart's form of a double: "480.0", "0.75".
std::string number(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Seventeen significant digits are enough to restore any double exactly. 480 prints as "480" and
  // gains ".0"; 0.75 already has its point, and a form with an exponent is left alone.
  QString text = QString::number(value, 'g', 17);
  if (!text.contains(u'.') && !text.contains(u'e')) text += QStringLiteral(".0");
  return text.toStdString();
}

// "[name]", appended piece by piece: GCC 12 at -O3 takes `"[" + std::string&&`
// for an oversized copy and warns.
std::string lifecycleTag(const QString& name) {
  std::string tag = "[";
  tag += name.toStdString();
  tag += ']';
  return tag;
}

QCoro::Task<void> reloadCoinList(QString screen) {
  try {
    co_await services::updateCoinList();
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Main, "[" + screen.toStdString() + "] coin list reload failed : ");
  }
}

QCoro::Task<void> refreshStatusBar(QPointer<LifecycleState> screen, QString orientation) {
  co_await DisplayMetricUtils::initDeviceStatusBarHeight();
  // The screen may have been destroyed during the wait above.
  if (!screen) co_return;
  logPrint(LogChannel::Main,
           "deviceOrientation[" + orientation.toStdString() +
               "] statusBar height : " + number(DisplayMetricUtils::deviceStatusBarHeight()));
  screen->update();
}

}  // namespace

// Called directly from here, initState() would run the base version, since the derived part does
// not exist yet. Queued, it reaches the override, and it is dropped if the screen is destroyed
// first.
LifecycleState::LifecycleState(QWidget* parent) : QWidget(parent) {
  QMetaObject::invokeMethod(
      this, [this] { initState(); }, Qt::QueuedConnection);
}

// A screen destroyed before initState() ran logs nothing and leaves the overlay alone. The stored
// name is needed because typeid at this point yields LifecycleState, not the derived screen.
LifecycleState::~LifecycleState() {
  if (!started_) return;
  logPrint(LogChannel::Main, lifecycleTag(loggedName_) + " dispose");
  // A progress overlay the screen left up goes with it; a toast stays.
  if (Feedback::instance().isProgress()) Feedback::instance().dismiss();
}

QString LifecycleState::typeName() const {
  return QString::fromStdString(demangled(typeid(*this)));
}

void LifecycleState::initState() {
  if (started_) return;
  started_ = true;
  loggedName_ = typeName();
  connect(&AppLifecycle::instance(), &AppLifecycle::changed, this,
          &LifecycleState::didChangeAppLifecycleState);
  logPrint(LogChannel::Main, lifecycleTag(loggedName_) + " initState");
  if (!kMobile) reloadData();
}

// The lambda copies the name because the reload can still be running, and may log a failure, after
// the screen is gone.
void LifecycleState::reloadData() {
  // Deferred, not waited for: the screen goes on starting or resuming.
  QMetaObject::invokeMethod(
      this,
      [name = loggedName_] {
        frame::detach(reloadCoinList(name), "lifecycle_state: reloadCoinList");
      },
      Qt::QueuedConnection);
}

void LifecycleState::onResume() { reloadData(); }

void LifecycleState::didChangeAppLifecycleState(AppLifecycleState state) {
  logPrint(LogChannel::Main, lifecycleTag(loggedName_) + " didChangeAppLifecycleState : " +
                                 lifecycleText(state).toStdString());
  if (state == AppLifecycleState::Resumed) onResume();
}

bool LifecycleState::needLandscapeLayout() {
  const QSize size = window()->size();
  const Qt::ScreenOrientation orientation =
      size.width() > size.height() ? Qt::LandscapeOrientation : Qt::PortraitOrientation;
  // lastOrientation_ starts empty, so the first call always counts as a change. A square window
  // counts as portrait.
  if (orientation != lastOrientation_) {
    lastOrientation_ = orientation;
    const QString text = orientation == Qt::LandscapeOrientation
                             ? QStringLiteral("Orientation.landscape")
                             : QStringLiteral("Orientation.portrait");
    // Deferred: the caller is in the middle of laying the screen out.
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<LifecycleState>(this), text] {
          frame::detach(refreshStatusBar(self, text), "lifecycle_state: refreshStatusBar");
        },
        Qt::QueuedConnection);
  }
  // Held as a double so that the division keeps its fraction; in integers 480 / 640 would be 0.
  const double width = size.width();
  const double ratio = width / size.height();
  logPrint(LogChannel::Main, lifecycleTag(typeName() + "$" + typeName() + "State") +
                                 " display information => size : Size(" + number(width) +
                                 ", " + number(size.height()) + ") ratio : " + number(ratio));
  return width >= applyingLandscapeWidth() && ratio >= 0.75;
}

}  // namespace zw::frame
