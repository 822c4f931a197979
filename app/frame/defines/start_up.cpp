#include "frame/defines/start_up.h"

#include <QDateTime>
#include <QThread>
#include <cstdio>
#include <memory>

#include "bridge/session.h"
#include "bridge/tasks.h"
#include "database/app_support_dir.h"
#include "frame/defines/app_updaters.h"
#include "frame/defines/background_support.h"
#include "frame/defines/display_metric_utils.h"
#include "frame/defines/find_scheme.h"
#include "frame/defines/license_registry.h"
#include "frame/defines/single_instance_guard.h"
#include "frame/defines/translations.h"
#include "frame/widget/detach.h"
#include "network/config/configuration.h"
#include "network/config/log_print.h"
#include "network/config/origin_table.h"
#include "network/initialize/api_list.h"
#include "network/initialize/user_agent.h"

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

QCoro::Task<StartUpResult> StartUp::run(StartUpOptions options) {
  const QThread* thread = QThread::currentThread();
  printLine("[main] thread : [" + thread->objectName().toStdString() + ":" +
            std::to_string(reinterpret_cast<quintptr>(thread)) + "]");

  BackgroundSupport::initializeLocalStoreDb();
  auto translations = [] { Translations::initialize(); };
  co_await Tasks::run(Lane::Pool, translations);
  gInstanceId = QString::number(QDateTime::currentMSecsSinceEpoch());

  // Links are recognised by the hosts of the selected network, which the
  // configuration folder names; read them before the guard looks at a link.
  auto linkHosts = [] {
    config::loadOrigins();
    config::setNetwork(config::networkFromPreference(
        config::SharedPreferences::getInstance()->getString(config::kPrefNetwork)));
  };
  co_await Tasks::run(Lane::Pool, linkHosts);

  auto supportFolder = [] { return db::applicationSupportDirectory(); };
  const std::filesystem::path dir = co_await Tasks::run(Lane::Pool, supportFolder);
  std::unique_ptr<InstanceLock> lock;
  try {
    lock = SingleInstanceGuard::tryLock(dir);
  } catch (const GuardError& e) {
    printLine(std::string("zorwallet: the single-instance guard failed: ") + e.what());
    co_return StartUpResult{false, 1};
  }

  if (!lock) {
    printLine("another instance is running");
    if (auto link = findScheme(options.arguments)) {
      printLine("scheme deliver");
      SingleInstanceGuard::handOver(dir, gInstanceId, *link);
    }
    printLine("[FileWatcher] before instance find >> exit");
    co_return StartUpResult{false, 0};
  }

  primary().lock = std::move(lock);
  primary().watcher = std::make_unique<HandOverWatcher>(dir, gInstanceId);
  QObject::connect(primary().watcher.get(), &HandOverWatcher::linkReceived, &deliverScheme);
  if (auto link = findScheme(options.arguments)) deliverScheme(*link);
  if (options.window) options.window->showWhenReady();

  DisplayMetricUtils::setWindowControl(options.window);
  if (options.window) options.window->setMinimumSize(kMinimumWidth, kMinimumHeight);

  co_await resetMainConfigs();
  registerFontLicense();
  co_return StartUpResult{};
}

QCoro::Task<void> resetMainConfigs() {
  // Made before the reset, so that it hears of it.
  bridge::Session::instance();
  auto configure = [] {
    config::initConfig();
    net::initUserAgent();
    net::loadApiList();
  };
  co_await Tasks::run(Lane::Pool, configure);
  co_await BackgroundSupport::instance().stopDeliverWatch();
  co_await DisplayMetricUtils::initDeviceStatusBarHeight();
  co_await DisplayMetricUtils::restoreAlwaysOnTop();
}

}  // namespace zw::frame
