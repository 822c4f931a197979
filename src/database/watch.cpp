/*
 * Runs the jobs of watched queries on one thread per hub. add() and notify() put watchers into a
 * pending queue under the core's mutex, and the loop takes them out one by one and runs each job
 * with the mutex released. Cancelling a subscription removes its watcher and then closes its gate,
 * which waits for gated work on other threads. The thread and the hub share ownership of the core,
 * so the loop can finish even when one of its own jobs ends the hub.
 */
#include "database/watch.h"

#include "common/log.h"

#include <algorithm>
#include <deque>
#include <thread>

namespace zw::db {
namespace {

// Gates whose delivery is running on this thread, innermost last.
thread_local std::vector<const DeliveryGate*> tlDelivering;

}  // namespace

Executor inlineExecutor() {
  return [](std::function<void()> task) { task(); };
}

bool DeliveryGate::run(const std::function<void()>& fn) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    ++inFlight_;
  }
  tlDelivering.push_back(this);
  // A destructor does the counting down, so a throwing fn cannot leave inFlight_ raised and a
  // later close() waiting forever.
  struct Done {
    DeliveryGate* gate;
    ~Done() {
      tlDelivering.pop_back();
      std::lock_guard lock(gate->mutex_);
      --gate->inFlight_;
      gate->idle_.notify_all();
    }
  } done{this};
  fn();
  return true;
}

void DeliveryGate::close() {
  // Deliveries of this gate already on the calling thread cannot end before this call returns, so
  // they are not waited for. A callback that cancels itself has inFlight_ 1 and own 1 and goes on
  // at once; with one more delivery on another thread, 2 is above 1 and it waits.
  const auto own = std::count(tlDelivering.begin(), tlDelivering.end(), this);
  std::unique_lock lock(mutex_);
  closed_ = true;
  idle_.wait(lock, [&] { return inFlight_ <= own; });
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  // Without this test, assigning a subscription to itself would cancel it.
  if (this != &other) {
    cancel();
    cancel_ = std::move(other.cancel_);
    other.cancel_ = nullptr;
  }
  return *this;
}

void Subscription::cancel() noexcept {
  // The function is moved out before it runs, so a repeated or nested cancel() finds nothing left
  // to do.
  if (auto cancel = std::move(cancel_)) {
    cancel_ = nullptr;
    cancel();
  }
}

struct WatchHub::Core {
  struct Watcher {
    std::vector<std::string> tables;
    std::function<void()> job;
    bool queued = false;
    bool active = true;
  };

  // Guards the fields below and the queued and active flags of the watchers.
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  std::thread thread;
  std::vector<std::shared_ptr<Watcher>> watchers;
  std::deque<std::shared_ptr<Watcher>> pending;

  // The caller must hold the mutex. The queued flag keeps a watcher in pending at most once, which
  // is what merges several writes into one re-run.
  void queue(const std::shared_ptr<Watcher>& w) {
    if (w->queued || !w->active) return;
    w->queued = true;
    pending.push_back(w);
  }

  static void loop(const std::shared_ptr<Core>& core) {
    std::unique_lock lock(core->mutex);
    for (;;) {
      core->wake.wait(lock, [&] { return core->stopping || !core->pending.empty(); });
      if (core->stopping) return;
      auto w = std::move(core->pending.front());
      core->pending.pop_front();
      // Cleared before the job starts, so a write committed during the run queues another one and
      // its result is not missed.
      w->queued = false;
      if (!w->active) continue;
      // The job runs unlocked because it may itself add, cancel or notify, each of which takes
      // this mutex.
      lock.unlock();
      try {
        w->job();
      } catch (...) {
        // A failing executor or callback must not end the other watches.
        logCaughtFailure(LogChannel::Main, "[Watch] a watcher's delivery failed: ");
      }
      w.reset();  // the job's captures may belong to a subscriber that is gone
      lock.lock();
    }
  }
};

WatchHub::WatchHub() : core_(std::make_shared<Core>()) {}

WatchHub::~WatchHub() { stop(); }

Subscription WatchHub::add(std::vector<std::string> tables, std::function<void()> job,
                           std::shared_ptr<DeliveryGate> gate) {
  auto watcher = std::make_shared<Core::Watcher>();
  watcher->tables = std::move(tables);
  watcher->job = std::move(job);
  {
    std::lock_guard lock(core_->mutex);
    if (core_->stopping) {
      gate->close();
      return Subscription();
    }
    core_->watchers.push_back(watcher);
    // Queued without waiting for a write, which gives the subscriber its first result.
    core_->queue(watcher);
    if (!core_->thread.joinable()) {
      core_->thread = std::thread([core = core_] { Core::loop(core); });
    }
  }
  core_->wake.notify_one();
  // Weak references keep a subscription from prolonging the life of the core or the watcher;
  // cancelling after the hub is gone just closes the gate.
  std::weak_ptr<Core> weakCore = core_;
  std::weak_ptr<Core::Watcher> weakWatcher = watcher;
  return Subscription([weakCore, weakWatcher, gate] {
    if (auto core = weakCore.lock()) {
      std::shared_ptr<Core::Watcher> removed;
      {
        std::lock_guard lock(core->mutex);
        if (auto w = weakWatcher.lock()) {
          // The watcher may still sit in pending; the loop skips it there by this flag.
          w->active = false;
          auto& list = core->watchers;
          auto it = std::find(list.begin(), list.end(), w);
          if (it != list.end()) {
            removed = std::move(*it);
            list.erase(it);
          }
        }
      }
      // `removed` is released here, outside the lock: its captures may run
      // destructors of the subscriber's own.
    }
    // Closed with the core's mutex released, since the work waited for may need that mutex to
    // finish.
    gate->close();
  });
}

void WatchHub::notify(const std::vector<std::string>& tables) {
  bool queued = false;
  {
    std::lock_guard lock(core_->mutex);
    for (const auto& w : core_->watchers) {
      const bool reads = std::any_of(w->tables.begin(), w->tables.end(), [&](const auto& t) {
        return std::find(tables.begin(), tables.end(), t) != tables.end();
      });
      if (reads && !w->queued) {
        core_->queue(w);
        queued = true;
      }
    }
  }
  if (queued) core_->wake.notify_one();
}

void WatchHub::stop() {
  std::thread thread;
  std::vector<std::shared_ptr<Core::Watcher>> dropped;
  {
    std::lock_guard lock(core_->mutex);
    core_->stopping = true;
    // Moved out under the lock, so a second stop() finds no thread to join.
    thread = std::move(core_->thread);
    for (auto& w : core_->watchers) w->active = false;
    // The watchers are released when this function returns, after the lock is gone and any join is
    // done.
    dropped.swap(core_->watchers);
    core_->pending.clear();
  }
  core_->wake.notify_all();
  if (thread.joinable()) {
    if (thread.get_id() == std::this_thread::get_id()) {
      thread.detach();  // a task of the thread ended the hub; the loop sees `stopping` next
    } else {
      thread.join();
    }
  }
}

}  // namespace zw::db
