#include "frame/defines/background_support.h"

#include <QPointer>
#include <mutex>

#include "bridge/tasks.h"
#include "database/app_support_dir.h"
#include "frame/defines/native_host.h"
#include "frame/widget/detach.h"
#include "network/config/log_print.h"

namespace zw::frame {
namespace {

using namespace std::chrono_literals;
using bridge::Lane;
using bridge::Tasks;

std::mutex& storeMutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<db::LocalStoreDb>& storeSlot() {
  static std::shared_ptr<db::LocalStoreDb> store;
  return store;
}

}  // namespace

BackgroundSupport& BackgroundSupport::instance() {
  static BackgroundSupport* support = new BackgroundSupport;
  return *support;
}

void BackgroundSupport::initializeLocalStoreDb() {
  std::lock_guard lock(storeMutex());
  if (!storeSlot()) storeSlot() = std::make_shared<db::LocalStoreDb>();
}

std::shared_ptr<db::LocalStoreDb> BackgroundSupport::localStoreDb() {
  std::lock_guard lock(storeMutex());
  return storeSlot();
}

QCoro::Task<int64_t> BackgroundSupport::pendingScheme(std::optional<QString> link) {
  auto store = localStoreDb();
  if (!link || !store) co_return 0;
  auto write = [store, text = link->toStdString()] { return store->setDeliverScheme(text); };
  co_return co_await Tasks::run(Lane::Pool, write);
}

QCoro::Task<void> BackgroundSupport::watchDeliverScheme(Handler handler) {
  closeDeliverScheme();
  handler_ = std::move(handler);
  if (!handler_ || !deliverWatch_) co_return;
  watcher_ = std::make_unique<FileWatcher>(db::getLocalStoreFile(), 100ms);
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
  co_await nativeHost()->pendingDeliverScheme();
}

QCoro::Task<void> BackgroundSupport::stopDeliverWatch() {
  deliverWatch_ = false;
  co_await watchDeliverScheme(handler_);
}

QCoro::Task<void> BackgroundSupport::takeAndDeliver() {
  auto store = localStoreDb();
  if (!store) co_return;
  std::optional<std::string> link;
  try {
    auto take = [store] { return store->takeDeliverScheme(); };
    link = co_await Tasks::run(Lane::Pool, take);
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
    auto restore = [store, text = *link] { return store->restoreDeliverScheme(text); };
    co_await Tasks::run(Lane::Pool, restore);
  } catch (const std::exception& e) {
    config::logPrint(e);
    emit deliveryFailed(QString::fromUtf8(e.what()));
  }
}

}  // namespace zw::frame
