#include "shell/application.h"

#include <QEvent>
#include <QIcon>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <memory>
#include <string_view>

#include "bridge/start_trace.h"
#include "common/log.h"
#include "frame/defines/error_text.h"
#include "frame/defines/start_up.h"
#include "frame/defines/translations.h"
#include "frame/widget/app_lifecycle.h"
#include "frame/widget/app_window.h"
#include "frame/widget/detach.h"
#include "frame/widget/session_lock_watch.h"
#include "frame/widget/theme.h"
#include "frame/widget/variable_ink_splash.h"
#include "network/config/asset_bundle.h"
#include "network/initialize/package_info.h"
#include "shell/routes.h"
#include "shell/wiring.h"

namespace zw::shell {
namespace {

// The program's icon, for the window list and the task bar. Rendering it
// from its SVG at every size the window system keeps, and sending those,
// took as long as the rest of the window's first show: it is set once the
// first frame is on the screen (or the first screen is up, for a window the
// display has not painted yet).
void setProgramIcon() {
  if (!QGuiApplication::windowIcon().isNull()) return;
  QGuiApplication::setWindowIcon(QIcon(QString::fromStdString(
      (config::assetRoot() / "resources/images/vector/vector_splash_logo_light.svg").string())));
  bridge::startMark("icon set");
}

// Ends the program once its event loop turns: the start-up begins before
// the loop does, and an exit asked for before it would be lost.
void exitWhenRunning(int code) {
  QMetaObject::invokeMethod(
      qApp, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

QCoro::Task<void> start(frame::AppWindow* window, QStringList arguments) {
  bridge::startMark("start-up begun");
  try {
    const frame::StartUpResult result =
        co_await frame::StartUp::run(frame::StartUpOptions(arguments, window));
    if (!result.run) {
      exitWhenRunning(result.exitCode);
      co_return;
    }
    bridge::startMark("start-up done");
    window->start();
    bridge::startMark("first screen pushed");
    setProgramIcon();
    // The desktop's services are asked only now: nothing may slow the first
    // window.
    frame::SystemColorScheme::instance().watchPortal();
    (new frame::SessionLockWatch(nullptr, window))->watchDesktop();
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Main, "zorwallet: start-up failed: ", std::current_exception(),
                     LogWhen::Always);
    QMessageBox::critical(window, QString::fromLatin1(frame::AppWindow::kTitle),
                          frame::startFailureText(std::current_exception()));
    exitWhenRunning(1);
  }
}

// Marks the window's first show and first paint for the start trace; after
// that paint has reached the display, sets the program's icon and leaves.
class FirstPaintMark : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) bridge::startMark("window shown");
    if (event->type() == QEvent::Paint) {
      bridge::startMark("window painted");
      watched->removeEventFilter(this);
      QTimer::singleShot(0, this, [this] {
        setProgramIcon();
        deleteLater();
      });
    }
    return false;
  }
};

}  // namespace

std::optional<int> answerOwnOptions(int argc, const char* const* argv, std::ostream& out) {
  if (argc < 2 || argv[1] == nullptr) return std::nullopt;
  const std::string_view first = argv[1];
  if (first == "--help" || first == "-h") {
    out << "Usage: zorwallet [link]\n"
           "The desktop wallet of the zorvane chain, Ethereum and Bitcoin.\n"
           "A link (zorvane:..., a partner service's request) is opened in the\n"
           "running wallet, or in the one this starts.\n"
           "  -h, --help     show this text and exit\n"
           "  --version      show the version and exit\n"
           "See zorwallet(1).\n";
    return 0;
  }
  if (first == "--version") {
    out << "zorwallet " << net::PackageInfo::current().version << '\n';
    return 0;
  }
  return std::nullopt;
}

int runApplication(QApplication& app) {
  app.setApplicationName(QStringLiteral("zorwallet"));
  // The desktop entry's name, so the window is matched with its entry and icon.
  app.setDesktopFileName(QStringLiteral("zorwallet"));
  QThread::currentThread()->setObjectName(QStringLiteral("main"));
  app.setFont(frame::Theme::font());
  bridge::startMark("font set");
  frame::VariableInkSplash::androidSplashFactory();
  frame::InkSplashFactory::install(app);
  frame::AppLifecycle::instance();
  bridge::startMark("ink splash and lifecycle");

  auto window = std::make_unique<frame::AppWindow>(shellRoutes());
  window->installEventFilter(new FirstPaintMark(window.get()));
  bridge::startMark("window made");
  wireScreens(*window);
  bridge::startMark("screens wired");
  // Begun before the event loop, so that the texts and the link hosts are
  // read on workers while the loop's own set-up (the accessibility bridge,
  // which waits for the session bus) runs.
  frame::detach(start(window.get(), app.arguments().mid(1)), "application: start");
  const int code = app.exec();
  window.reset();
  return code;
}

}  // namespace zw::shell
