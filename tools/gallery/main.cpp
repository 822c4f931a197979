// The program's window with one of the shared widgets up, for pictures of
// them (scripts/screenshots) and for looking at them by hand:
//
//   zw_gallery sheet|toast|progress|lock|signing|session|asker|file_drop
//
// It runs the program's own start-up (so it wants the same environment:
// ZW_DATA_DIR, XDG_CONFIG_HOME) and logs "[Gallery] ready" once the widget
// shows.
#include <qcoro/qcorotimer.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "defines/screen_lock_pin.h"
#include "defines/start_up.h"
#include "defines/translations.h"
#include "network/config/configuration.h"
#include "screen/wallet/sheets/partner_signing_sheet.h"
#include "screen/wallet/sheets/sheets.h"
#include "screen/wallet/qr_file_scan.h"
#include "shell/routes.h"
#include "widget/app_window.h"
#include "widget/feedback.h"
#include "widget/file_drop_widget_window.h"
#include "widget/password_field_ex.h"
#include "widget/sheet_host.h"
#include "widget/theme.h"
#include "widget/variable_ink_splash.h"

namespace {

using namespace zw;

void ready() {
  std::printf("[Gallery] ready\n");
  std::fflush(stdout);
}

QWidget* passwordForm() {
  auto* form = new QWidget;
  auto* column = new QVBoxLayout(form);
  auto* message = new QLabel(frame::tr_("wallet_send_input_password_subtitle"));
  message->setWordWrap(true);
  message->setTextFormat(Qt::PlainText);
  column->addWidget(message);
  frame::PasswordFieldEx::Options options;
  options.showVisibilityToggle = true;
  options.pattern = QString();
  options.labelText = frame::tr_("wallet_send_input_password_title");
  auto* field = new frame::PasswordFieldEx(options);
  column->addWidget(field);
  field->lineEdit()->setText(QStringLiteral("short"));
  auto* ok = new QPushButton(frame::tr_("ok"));
  ok->setDefault(true);
  column->addWidget(ok);
  return form;
}

QCoro::Task<void> show(frame::AppWindow* window, QString scene) {
  const auto result = co_await frame::StartUp::run(frame::StartUpOptions({}, window));
  if (!result.run) {
    QCoreApplication::exit(result.exitCode);
    co_return;
  }
  window->start();
  // The splash leaves "/" for the screen it chooses, which would take a
  // sheet opened before down with it.
  for (int i = 0; i < 200 && window->navigator().currentName() == u"/"; ++i) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(50));
  }
  co_await QCoro::sleepFor(std::chrono::milliseconds(100));
  if (scene == u"sheet") {
    frame::SheetOptions options(frame::tr_("wallet_send_input_password_title"));
    options.icon = frame::Glyph::Lock;
    frame::SheetHost::open(passwordForm(), options);
  } else if (scene == u"toast") {
    frame::Feedback::instance().showSuccess(frame::tr_("load_complete"), std::chrono::hours(1));
  } else if (scene == u"progress") {
    frame::Feedback::instance().showProgress(frame::tr_("processing"));
  } else if (scene == u"signing") {
    wallet::SigningSummary summary;
    summary.origin = "https://shop.example:443";
    summary.items = {{"0x0000000000000b0b0001", chain::BigInt("1500000000000000000"), "", {}},
                     {"0x0000000000000b0b0002", chain::BigInt("20000000000000000000"), "", {}}};
    summary.fee = chain::BigInt("9800000000000000");
    sheets::PartnerSigningSheet::ask(summary);
  } else if (scene == u"session") {
    sheets::PartnerSigningSheet::ask(wallet::AuthenticationSummary{
        "https://shop.example:443", "0x00000000000000a2b3c4", "Demo", "0x0000000000000a11ce01"});
  } else if (scene == u"asker") {
    sheets::chooseKeystore(nullptr, QStringLiteral("https://shop.example:443"));
  } else if (scene == u"file_drop") {
    frame::FileDropWidgetWindow::open(home::QrFileScan::imageExtensions(),
                                      frame::tr_("file_drop_dialog_message"),
                                      frame::tr_("file_picker_image_title"));
  } else if (scene == u"lock") {
    config::getSharedPreferences()->setString(frame::ScreenLockPin::kPrefScreenLock,
                                              frame::ScreenLockPin::hash("135790"));
    co_await frame::ScreenLockWidget::setLaunchState(true);
  }
  co_await QCoro::sleepFor(std::chrono::milliseconds(400));
  ready();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setFont(frame::Theme::font());
  frame::VariableInkSplash::androidSplashFactory();
  frame::InkSplashFactory::install(app);
  const QString scene = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("sheet");
  frame::AppWindow window(shell::shellRoutes());
  QTimer::singleShot(0, &window, [&window, scene] { show(&window, scene); });
  return app.exec();
}
