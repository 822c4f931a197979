#include "frame/defines/start_up.h"

#include <QDateTime>
#include <cstdio>
#include <exception>
#include <memory>

#include "bridge/session.h"
#include "bridge/start_trace.h"
#include "bridge/tasks.h"
#include "common/log.h"
#include "common/private_folder.h"
#include "common/utf8_text.h"
#include "frame/defines/background_support.h"
#include "frame/defines/display_metric_utils.h"
#include "frame/defines/error_text.h"
#include "frame/defines/find_scheme.h"
#include "frame/defines/license_registry.h"
#include "frame/defines/single_instance_guard.h"
#include "frame/defines/translations.h"
#include "frame/widget/detach.h"
#include "network/config/asset_bundle.h"
#include "network/config/shared_preferences.h"
#include "services/app_updaters.h"
#include "services/config_service.h"

namespace zw::frame {
namespace {

using bridge::Lane;
using bridge::Tasks;

constexpr int kMinimumWidth = 400;
constexpr int kMinimumHeight = 600;

QString gInstanceId;

// What matters before the configuration (and so the debug log) exists goes
// to standard error.
void printLine(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

void deliverScheme(const QString& link) {
  // Not waited for: the link reaches the application through the store.
  frame::detach(BackgroundSupport::pendingScheme(link), "start_up: pendingScheme");
}

// Held for the whole run of the primary instance.
struct Primary {
  std::unique_ptr<InstanceLock> lock;
  std::unique_ptr<HandOverWatcher> watcher;
};
Primary& primary() {
  static Primary* held = new Primary;
  return *held;
}

}  // namespace

QString StartUp::instanceId() { return gInstanceId; }

QString startFailureText(const std::exception_ptr& error) {
  // What failed may be the texts themselves: the start reads them first, so
  // without them there are none to say it in, and the keys would show.
  // Then the program says it in English, in words of its own, naming the
  // file its own error names.
  if (Translations::text("shell_start_failed") == u"shell_start_failed") {
    QString text = QStringLiteral(
        "The wallet could not start: the texts of its screens could not be read. Install the "
        "wallet again with the system's package manager.");
    try {
      if (error) std::rethrow_exception(error);
    } catch (const TranslationError& e) {
      text += QStringLiteral("\n\n") + QString::fromStdString(Utf8Text::escaped(e.what()));
    } catch (const config::AssetError& e) {
      text += QStringLiteral("\n\n") + QString::fromStdString(Utf8Text::escaped(e.what()));
    } catch (...) {
    }
    return text;
  }
  QString text = tr_("shell_start_failed") + QStringLiteral("\n\n") + errorText(error);
  try {
    if (error) std::rethrow_exception(error);
  } catch (const PrivateFolderError& e) {
    // Which folder, so the person can find it.
    text += QStringLiteral("\n\n") + QString::fromStdString(e.folder().string());
  } catch (const config::PreferencesError& e) {
    // Which file, likewise.
    if (!e.file().empty())
      text += QStringLiteral("\n\n") + QString::fromStdString(e.file().string());
  } catch (...) {
  }
  return text;
}

QCoro::Task<StartUpResult> StartUp::run(StartUpOptions options) {
  // The texts are read on a worker while the rest of the start goes on;
  // they are waited for before the first screen.
  auto translations = [] { Translations::initialize(); };
  QCoro::Task<void> translated = Tasks::run(Lane::Pool, translations);
  BackgroundSupport::initializeLocalStoreDb();
  bridge::startMark("local store opened");
  gInstanceId = QString::number(QDateTime::currentMSecsSinceEpoch());

  // Links are recognised by the hosts of the selected network, which the
  // configuration folder names; read them before the guard looks at a link.
  // Before anything is read, both folders must be the person's own.
  std::exception_ptr failed;
  try {
    co_await services::ConfigService::checkFolders();
    co_await services::ConfigService::loadLinkHosts();
  } catch (...) {
    failed = std::current_exception();  // rethrown once the texts are in
  }
  co_await translated;
  Translations::applyToQt();
  bridge::startMark("texts and link hosts read");
  if (failed) std::rethrow_exception(failed);

  const std::filesystem::path dir = co_await services::ConfigService::supportFolder();
  std::unique_ptr<InstanceLock> lock;
  try {
    lock = SingleInstanceGuard::tryLock(dir);
  } catch (const GuardError&) {
    // Thrown on: the start fails as for any unusable folder, in a message
    // the person sees, not in a line only a terminal shows.
    logCaughtFailure(LogChannel::Main,
                     "zorwallet: the single-instance guard failed: ", std::current_exception(),
                     LogWhen::Always);
    throw;
  }

  if (!lock) {
    printLine("another instance is running");
    if (auto link = findScheme(options.arguments)) {
      printLine("scheme deliver");
      if (!SingleInstanceGuard::handOver(dir, gInstanceId, *link)) printLine("scheme refused");
    }
    printLine("[FileWatcher] before instance find >> exit");
    co_return StartUpResult{false, 0};
  }

  primary().lock = std::move(lock);
  primary().watcher = std::make_unique<HandOverWatcher>(dir, gInstanceId);
  QObject::connect(primary().watcher.get(), &HandOverWatcher::linkReceived, &deliverScheme);
  if (auto link = findScheme(options.arguments)) deliverScheme(*link);
  if (options.window) options.window->showWhenReady();
  bridge::startMark("window asked to show");

  if (options.window) options.window->setMinimumSize(kMinimumWidth, kMinimumHeight);

  co_await resetMainConfigs(options.window);
  registerFontLicense();
  co_return StartUpResult{};
}

QCoro::Task<void> resetMainConfigs(WindowControl* window) {
  // Made before the reset, so that it hears of it.
  bridge::Session::instance();
  co_await services::ConfigService::resetConfiguration();
  co_await BackgroundSupport::instance().stopDeliverWatch();
  co_await DisplayMetricUtils::initDeviceStatusBarHeight();
  co_await DisplayMetricUtils::restoreAlwaysOnTop(window);
}

}  // namespace zw::frame
