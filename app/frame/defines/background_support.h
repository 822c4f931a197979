#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "frame/defines/file_watcher.h"

namespace zw::db {
class LocalStoreDb;
}

namespace zw::frame {

class NativeHost;

// Where every deep link ends up before a screen acts on it: the pending link
// of the local channel store ("local_channel.db"), one row that a later link
// replaces. While delivery is on (a screen that can act on links is built)
// and a handler is registered (the deep-link dispatcher), each pending link
// is taken from the store and handed to the handler; the store's file is
// looked at every 100 ms, since another process may write it. Every
// configuration reset switches delivery off; links then wait in the store.
//
// Taking a link removes it in the same statement that reads it, so a link
// stored in between is never deleted unseen; a link taken just as delivery
// was switched off goes back to the store unless a newer one is there.
//
// Use from the GUI thread; the store is read and written on a worker.
class BackgroundSupport : public QObject {
  Q_OBJECT

 public:
  using Handler = std::function<void(const QString& link)>;

  // The process's own, asking the platform's native host (on desktops, one
  // that holds nothing).
  static BackgroundSupport& instance();

  // One that asks `host` for held links: the process's own is made with
  // the platform's host, a test makes one with a fake.
  explicit BackgroundSupport(std::shared_ptr<NativeHost> host);
  ~BackgroundSupport() override;

  // Makes this process's local channel store object when there is none (the
  // file opens on first use).
  static void initializeLocalStoreDb();
  static std::shared_ptr<db::LocalStoreDb> localStoreDb();

  // Stores `link` as the pending link. The row id the store reports, or 0
  // when there is no link or no store.
  static QCoro::Task<int64_t> pendingScheme(std::optional<QString> link);

  // Registers `handler` (replacing the previous one; an empty one
  // unregisters) and, while delivery is on, hands it the pending link now
  // and whenever the store changes. The handler is called on the GUI thread
  // and is not waited for.
  QCoro::Task<void> watchDeliverScheme(Handler handler);
  // Stops watching the store; the handler stays registered.
  void closeDeliverScheme();
  // Switches delivery on, watches again and asks the native host for a link
  // it holds.
  QCoro::Task<void> startDeliverWatch();
  // Switches delivery off.
  QCoro::Task<void> stopDeliverWatch();

  bool isDeliverWatch() const { return deliverWatch_; }
  bool isWatching() const { return watcher_ != nullptr; }

 signals:
  // A take from the store failed; the link stays there for the next look.
  void deliveryFailed(const QString& message);

 private:
  bool canDeliver() const { return watcher_ && deliverWatch_ && handler_; }
  QCoro::Task<void> takeAndDeliver();

  std::shared_ptr<NativeHost> host_;
  Handler handler_;
  bool deliverWatch_ = false;
  std::unique_ptr<FileWatcher> watcher_;
};

}  // namespace zw::frame
