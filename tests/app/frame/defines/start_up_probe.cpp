// The start-up of the program without a window, for the tests that run
// several instances side by side.
//
//   zw_start_up_probe --app-dir D --config-dir C --assets A [--deliver] [-- args...]
//
// Prints "ready <tag>" once it runs as the primary instance and, with
// --deliver, "delivered <link>" for each deep link handed to the screens.
// Exits with the start-up's code when it is not the primary.
#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include "database/app_support_dir.h"
#include "frame/defines/background_support.h"
#include "frame/defines/start_up.h"
#include "network/config/asset_bundle.h"
#include "network/config/config_dir.h"

namespace {

void say(const QString& line) {
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

QCoro::Task<void> runProbe(QStringList arguments, bool deliver) {
  using zw::frame::BackgroundSupport;
  try {
    const auto result = co_await zw::frame::StartUp::run(zw::frame::StartUpOptions(arguments));
    if (!result.run) {
      QCoreApplication::exit(result.exitCode);
      co_return;
    }
    if (deliver) {
      co_await BackgroundSupport::instance().watchDeliverScheme(
          [](const QString& link) { say(QStringLiteral("delivered ") + link); });
      co_await BackgroundSupport::instance().startDeliverWatch();
    }
    say(QStringLiteral("ready ") + zw::frame::StartUp::instanceId());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "start-up failed: %s\n", e.what());
    QCoreApplication::exit(2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  bool deliver = false;
  QStringList passed;
  while (!args.isEmpty()) {
    const QString arg = args.takeFirst();
    if (arg == u"--") {
      passed = args;
      break;
    }
    if (arg == u"--deliver") {
      deliver = true;
    } else if (arg == u"--app-dir" && !args.isEmpty()) {
      zw::db::setApplicationSupportDirectory(args.takeFirst().toStdString());
    } else if (arg == u"--config-dir" && !args.isEmpty()) {
      zw::config::setConfigDir(args.takeFirst().toStdString());
    } else if (arg == u"--assets" && !args.isEmpty()) {
      zw::config::setAssetRoot(args.takeFirst().toStdString());
    }
  }
  QTimer::singleShot(0, [passed, deliver] { runProbe(passed, deliver); });
  return app.exec();
}
