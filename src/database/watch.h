#pragma once

// Watched queries. A watch re-runs its query on the database object's watch
// thread after every committed write through that object to a table it
// reads, and hands each result to the subscriber through the subscriber's
// executor. Writes that arrive while a re-run is still pending are merged
// into that one re-run, so the newest committed state is always delivered
// last. Nothing polls: the thread sleeps until a write reports.

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zw::db {

// Where a subscriber wants its results: it is given a task and runs it, now
// or later, on whatever thread it chooses (the GUI posts it to its own).
using Executor = std::function<void(std::function<void()>)>;
using ErrorHandler = std::function<void(std::exception_ptr)>;

// Runs the task at once on the calling thread.
Executor inlineExecutor();

// Lets the work for one subscriber through (running its query and handing
// the result to its executor, then its callback) until closed. Closing waits
// for such work running on another thread to finish, so that once a
// subscription is gone neither its executor nor its callback runs or is
// still running (a callback may end its own subscription without waiting
// for itself).
class DeliveryGate {
 public:
  // Runs fn unless closed; false when closed.
  bool run(const std::function<void()>& fn);
  void close();

 private:
  mutable std::mutex mutex_;
  std::condition_variable idle_;
  bool closed_ = false;
  int inFlight_ = 0;
};

// One subscription to a watched query; destroying it (or cancel) ends it.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : cancel_(std::move(other.cancel_)) {
    other.cancel_ = nullptr;
  }
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { cancel(); }

  void cancel() noexcept;
  bool active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

// The watchers of one database object and the thread that re-runs them.
// The thread starts with the first watch and ends with the hub.
class WatchHub {
 public:
  WatchHub();
  ~WatchHub();
  WatchHub(const WatchHub&) = delete;
  WatchHub& operator=(const WatchHub&) = delete;

  // job runs the query and hands its result on; it runs once soon and then
  // after each notify() naming one of `tables`.
  Subscription add(std::vector<std::string> tables, std::function<void()> job,
                   std::shared_ptr<DeliveryGate> gate);
  // A write to these tables has been committed.
  void notify(const std::vector<std::string>& tables);
  // Ends the thread; watchers get nothing more. Safe to call from a task on
  // the thread itself.
  void stop();

 private:
  struct Core;
  std::shared_ptr<Core> core_;
};

}  // namespace zw::db
