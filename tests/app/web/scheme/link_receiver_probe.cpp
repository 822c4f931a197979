// The program's start-up and its link receiver without the window: the
// real single-instance guard, hand-over, pending-link delivery, receiver and
// dispatcher, with the shell and the sheets replaced by lines on standard
// output, for the tests that hand links between real processes.
//
//   zw_link_receiver_probe --app-dir D --config-dir C --assets A [-- args...]
//
// Prints "ready <tag>" once it runs as the primary instance, then for every
// send sheet opened "send-sheet <coin> <recipient> <whole coins>", and for
// every toast "toast <text>". Exits with the start-up's code when it is not
// the primary.
#include <qcoro/qcorotask.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "database/app_support_dir.h"
#include "frame/defines/background_support.h"
#include "frame/defines/start_up.h"
#include "network/config/asset_bundle.h"
#include "network/config/config_dir.h"
#include "web/scheme/scheme_handleable_widget.h"
#include "frame/widget/ports.h"
#include "web/webview/web_ports.h"

namespace {

using namespace zw::web;

void say(const QString& line) {
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

class PrintingShell : public WebShell {
 public:
  QCoro::Task<void> pushPage(QWidget* page) override {
    delete page;
    co_return;
  }
  void popTop() override {}
  QCoro::Task<void> openSheet(QWidget* sheet) override {
    delete sheet;
    co_return;
  }
  void toast(const QString& text, ToastKind, std::optional<std::chrono::milliseconds>) override {
    say(QStringLiteral("toast ") + text);
  }
  void showProgress(const std::optional<QString>&, const QObject*) override {}
  void dismissProgress() override {}
};

class PrintingSheets : public SheetOpener {
 public:
  QCoro::Task<void> openSendSheet(SendSheetRequest request) override {
    say(QStringLiteral("send-sheet %1 %2 %3")
            .arg(QString::fromStdString(request.coin.currencyId.value_or("")),
                 QString::fromStdString(request.recipient), QString::number(request.value)));
    co_return;
  }
  QCoro::Task<std::optional<zw::keystore::Keystore>> selectKeystore() override {
    co_return std::nullopt;
  }
};

QCoro::Task<void> runProbe(QStringList arguments) {
  using zw::frame::BackgroundSupport;
  try {
    const auto result = co_await zw::frame::StartUp::run(zw::frame::StartUpOptions(arguments));
    if (!result.run) {
      QCoreApplication::exit(result.exitCode);
      co_return;
    }
    // Wraps the application, as the program's shell does, and stands for
    // the window the ports are provided on.
    auto* receiver = new SchemeHandleableWidget(new QWidget);
    zw::frame::provide<WebShell>(*receiver, std::make_shared<PrintingShell>());
    zw::frame::provide<SheetOpener>(*receiver, std::make_shared<PrintingSheets>());
    co_await BackgroundSupport::instance().startDeliverWatch();
    say(QStringLiteral("ready ") + zw::frame::StartUp::instanceId());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "start-up failed: %s\n", e.what());
    QCoreApplication::exit(2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  QStringList passed;
  while (!args.isEmpty()) {
    const QString arg = args.takeFirst();
    if (arg == u"--") {
      passed = args;
      break;
    }
    if (arg == u"--app-dir" && !args.isEmpty()) {
      zw::db::setApplicationSupportDirectory(args.takeFirst().toStdString());
    } else if (arg == u"--config-dir" && !args.isEmpty()) {
      zw::config::setConfigDir(args.takeFirst().toStdString());
    } else if (arg == u"--assets" && !args.isEmpty()) {
      zw::config::setAssetRoot(args.takeFirst().toStdString());
    }
  }
  QTimer::singleShot(0, [passed] { runProbe(passed); });
  return app.exec();
}
