#include "frame/defines/background_support.h"

#include <QPointer>

#include "frame/defines/native_host.h"
#include "network/config/log_print.h"
#include "services/config_service.h"

namespace zw::frame {
namespace {

using namespace std::chrono_literals;

}  // namespace

BackgroundSupport& BackgroundSupport::instance() {
  static BackgroundSupport* support = new BackgroundSupport;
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
    if (event != FileWatcher::Event::Removed) takeAndDeliver();
  });
  co_await takeAndDeliver();
}

void BackgroundSupport::closeDeliverScheme() { watcher_.reset(); }

QCoro::Task<void> BackgroundSupport::startDeliverWatch() {
  deliverWatch_ = true;
  co_await watchDeliverScheme(handler_);
  co_await nativeHost()->pendingDeliverScheme();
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
    config::logPrint(e);
    emit deliveryFailed(QString::fromUtf8(e.what()));
    co_return;
  }
  if (!link) co_return;
  if (canDeliver()) {
    try {
      handler_(QString::fromStdString(*link));
    } catch (const std::exception& e) {
      // The link has been handed over; what the handler does with it is its own.
      config::logPrint(e);
    }
    co_return;
  }
  // Delivery went off while the link was being taken: it waits again.
  try {
    co_await services::ConfigService::restorePendingLink(*link);
  } catch (const std::exception& e) {
    config::logPrint(e);
    emit deliveryFailed(QString::fromUtf8(e.what()));
  }
}

}  // namespace zw::frame
