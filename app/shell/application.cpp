#include "shell/application.h"

#include <QIcon>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "bridge/error_key.h"
#include "frame/defines/start_up.h"
#include "frame/defines/translations.h"
#include "frame/widget/detach.h"
#include "network/config/asset_bundle.h"
#include "shell/routes.h"
#include "shell/wiring.h"
#include "frame/widget/app_lifecycle.h"
#include "frame/widget/app_window.h"
#include "frame/widget/session_lock_watch.h"
#include "frame/widget/theme.h"
#include "frame/widget/variable_ink_splash.h"

namespace zw::shell {
namespace {

QCoro::Task<void> start(frame::AppWindow* window, QStringList arguments) {
  try {
    const frame::StartUpResult result =
        co_await frame::StartUp::run(frame::StartUpOptions(arguments, window));
    if (!result.run) {
      QCoreApplication::exit(result.exitCode);
      co_return;
    }
    window->start();
    // The desktop's services are asked only now: nothing may slow the first
    // window.
    frame::SystemColorScheme::instance().watchPortal();
    (new frame::SessionLockWatch(nullptr, window))->watchDesktop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zorwallet: start-up failed: %s\n", e.what());
    const QString message = frame::tr_("shell_start_failed") + QStringLiteral("\n\n") +
                            frame::tr_(bridge::errorKey(std::current_exception()));
    QMessageBox::critical(window, QString::fromLatin1(frame::AppWindow::kTitle), message);
    QCoreApplication::exit(1);
  }
}

}  // namespace

int runApplication(QApplication& app) {
  app.setApplicationName(QStringLiteral("zorwallet"));
  // The desktop entry's name, so the window is matched with its entry and icon.
  app.setDesktopFileName(QStringLiteral("zorwallet"));
  app.setWindowIcon(QIcon(QString::fromStdString(
      (config::assetRoot() / "resources/images/vector/vector_splash_logo_light.svg").string())));
  QThread::currentThread()->setObjectName(QStringLiteral("main"));
  app.setFont(frame::Theme::font());
  frame::VariableInkSplash::androidSplashFactory();
  frame::InkSplashFactory::install(app);
  frame::AppLifecycle::instance();

  auto window = std::make_unique<frame::AppWindow>(shellRoutes());
  wireScreens(*window);
  const QStringList arguments = app.arguments().mid(1);
  QTimer::singleShot(0, window.get(), [w = window.get(), arguments] {
    frame::detach(start(w, arguments), "application: start");
  });
  const int code = app.exec();
  window.reset();
  return code;
}

}  // namespace zw::shell
