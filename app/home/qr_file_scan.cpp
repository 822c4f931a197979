#include "home/qr_file_scan.h"

#include "common/log.h"
#include "frame/defines/background_support.h"
#include "frame/defines/find_scheme.h"
#include "frame/defines/translations.h"
#include "frame/widget/feedback.h"
#include "frame/widget/file_drop_widget_window.h"
#include "home/qr_file_reader.h"

namespace zw::home {

using namespace std::chrono_literals;

const QStringList& QrFileScan::imageExtensions() {
  static const QStringList extensions{QStringLiteral(".jpg"), QStringLiteral(".jpe"),
                                      QStringLiteral(".jpeg"), QStringLiteral(".png"),
                                      QStringLiteral(".gif")};
  return extensions;
}

QCoro::Task<QrFileScan::Outcome> QrFileScan::run(frame::Navigator* navigator) {
  // Every argument is a named value before the co_await: GCC 12 loses a
  // reference of a temporary made inside one.
  QStringList extensions = imageExtensions();
  std::optional<QString> message = frame::tr_("file_drop_dialog_message");
  std::optional<QString> title = frame::tr_("file_picker_image_title");
  auto opening = frame::FileDropWidgetWindow::open(std::move(extensions), std::move(message),
                                                   std::move(title), navigator);
  std::optional<QString> path = co_await std::move(opening);
  co_return co_await fromPath(std::move(path));
}

QCoro::Task<QrFileScan::Outcome> QrFileScan::fromPath(std::optional<QString> path) {
  const QString chosen = path.value_or(QString());
  if (!frame::FileDropWidgetWindow::accepts(chosen, imageExtensions())) co_return Outcome::Closed;
  std::optional<QString> text;
  {
    frame::ProgressScope progress(frame::tr_("processing"));
    text = co_await QrFileReader::readFile(chosen);
  }
  // What the code held is never logged: it may be a private key.
  if (!text || !frame::isSchemeLink(*text)) {
    // The end of a scan the person waited for: shown long enough to read.
    const QString nothing = frame::tr_("file_picker_no_information");
    frame::Feedback::instance().showInfo(nothing, frame::Feedback::readingTime(nothing));
    co_return Outcome::NoInformation;
  }
  logPrint(LogChannel::Main,
           "qr file scan : a link of " + std::to_string(text->size()) + " characters");
  bool stored = false;
  try {
    stored = co_await frame::BackgroundSupport::pendingScheme(*text) != 0;
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Main, "");
  }
  if (!stored) {
    frame::Feedback::instance().showError(frame::tr_("unknown_error"), 2s);
    co_return Outcome::Failed;
  }
  co_return Outcome::Delivered;
}

}  // namespace zw::home
