#include "frame/defines/background_support.h"

#include <QPointer>

#include "common/log.h"
#include "frame/defines/native_host.h"
#include "frame/widget/detach.h"
#include "services/config_service.h"

namespace zw::frame {
namespace {

using namespace std::chrono_literals;

}  // namespace

BackgroundSupport::BackgroundSupport(std::shared_ptr<NativeHost> host) : host_(std::move(host)) {}

BackgroundSupport::~BackgroundSupport() = default;

BackgroundSupport& BackgroundSupport::instance() {
  // Never destroyed: screens may still switch delivery off while the
  // program ends.
  static BackgroundSupport* support = new BackgroundSupport(std::make_shared<DesktopNativeHost>());
  return *support;
}

void BackgroundSupport::initializeLocalStoreDb() { services::ConfigService::initializeLocalStore(); }

std::shared_ptr<db::LocalStoreDb> BackgroundSupport::localStoreDb() {
  return services::ConfigService::localStore();
}

QCoro::Task<int64_t> BackgroundSupport::pendingScheme(std::optional<QString> link) {
  if (!link) co_return 0;
  co_return co_await services::ConfigService::storePendingLink(link->toStdString());
}

QCoro::Task<void> BackgroundSupport::watchDeliverScheme(Handler handler) {
  closeDeliverScheme();
  handler_ = std::move(handler);
  if (!handler_ || !deliverWatch_) co_return;
  watcher_ = std::make_unique<FileWatcher>(services::ConfigService::localStoreFile(), 100ms);
  // A file made by the other process may already hold a link: creation
  // counts as a change too.
  connect(watcher_.get(), &FileWatcher::changed, this, [this](FileWatcher::Event event) {
    if (event != FileWatcher::Event::Removed)
      frame::detach(takeAndDeliver(), "background_support: takeAndDeliver");
  });
  co_await takeAndDeliver();
}

void BackgroundSupport::closeDeliverScheme() { watcher_.reset(); }

QCoro::Task<void> BackgroundSupport::startDeliverWatch() {
  deliverWatch_ = true;
  co_await watchDeliverScheme(handler_);
  co_await host_->pendingDeliverScheme();
}

QCoro::Task<void> BackgroundSupport::stopDeliverWatch() {
  deliverWatch_ = false;
  co_await watchDeliverScheme(handler_);
}

QCoro::Task<void> BackgroundSupport::takeAndDeliver() {
  std::optional<std::string> link;
  try {
    link = co_await services::ConfigService::takePendingLink();
  } catch (const std::exception& e) {
    logCaughtFailure(LogChannel::Main, "");
    emit deliveryFailed(QString::fromUtf8(e.what()));
    co_return;
  }
  if (!link) co_return;
  if (canDeliver()) {
    try {
      handler_(QString::fromStdString(*link));
    } catch (const std::exception&) {
      // The link has been handed over; what the handler does with it is its own.
      logCaughtFailure(LogChannel::Main, "");
    }
    co_return;
  }
  // Delivery went off while the link was being taken: it waits again.
  try {
    co_await services::ConfigService::restorePendingLink(*link);
  } catch (const std::exception& e) {
    logCaughtFailure(LogChannel::Main, "");
    emit deliveryFailed(QString::fromUtf8(e.what()));
  }
}

}  // namespace zw::frame
