#include "bridge/tasks.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "bridge/hand_over.h"

namespace zw::bridge {
namespace {

constexpr int kPoolThreads = 4;
// Network threads mostly wait, so their number is not the processor's: enough
// that a few hung services leave room for the requests a person makes.
constexpr int kNetworkThreads = 8;
// How much less CPU a key derivation gets than the GUI thread when both
// want it (the threads it starts inherit it): nice steps above the nice
// value the program was started with.
constexpr int kKeystoreNiceSteps = 5;
constexpr int kLowestNice = 19;


// A lane: threads of our own taking jobs from one queue in order. Not a Qt
// pool: a Qt pool hands a job to its thread through atomics inside Qt, and
// starts its threads from inside Qt, both out of a thread sanitizer's sight,
// so every job would read as a race with the code that queued it. Here the
// queue's lock orders both, in code the sanitizer sees.
class LanePool {
 public:
  LanePool(int threads, bool yields) : maxThreads_(threads), yields_(yields) {}

  void post(std::function<void()> job) {
    {
      const std::lock_guard lock(mutex_);
      queue_.push_back(std::move(job));
      // A thread is started only when every started one is taken.
      if (static_cast<int>(queue_.size()) > idle_ && started_ < maxThreads_) {
        ++started_;
        std::thread([this] { work(); }).detach();
      }
    }
    wake_.notify_one();
  }

  void waitForIdle() {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
  }

 private:
  void work() {
    if (yields_) detail::yieldToTheGuiThread();
    std::unique_lock lock(mutex_);
    for (;;) {
      ++idle_;
      wake_.wait(lock, [this] { return !queue_.empty(); });
      --idle_;
      std::function<void()> job = std::move(queue_.front());
      queue_.pop_front();
      ++busy_;
      lock.unlock();
      job();
      // What the job holds goes here, on its own thread, before the lane
      // counts as idle.
      job = nullptr;
      lock.lock();
      --busy_;
      if (queue_.empty() && busy_ == 0) settled_.notify_all();
    }
  }

  const int maxThreads_;
  const bool yields_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable settled_;
  std::deque<std::function<void()>> queue_;
  int started_ = 0;
  int idle_ = 0;
  int busy_ = 0;
};

LanePool& makeLane(int threads, bool yields = false) {
  // Never destroyed: its threads may still finish jobs while the program
  // exits, and they wait on its queue for the rest of the process.
  return *new LanePool(threads, yields);
}

LanePool& lanePool(Lane lane) {
  static LanePool& keystore = makeLane(1, true);
  static LanePool& shared = makeLane(
      std::max(2, std::min<int>(kPoolThreads, static_cast<int>(std::thread::hardware_concurrency()))));
  static LanePool& network = makeLane(kNetworkThreads);
  static LanePool& preferences = makeLane(1);
  switch (lane) {
    case Lane::Keystore:
      return keystore;
    case Lane::Network:
      return network;
    case Lane::Preferences:
      return preferences;
    case Lane::Pool:
      break;
  }
  return shared;
}

}  // namespace

// Key derivation is seconds of full CPU and 256 MiB of memory: it yields to
// the GUI thread, so the window stays smooth on a busy machine. Relative to
// the thread's own value, which it inherits from the program: a program
// started with `nice` must not see its key derivation raised above its
// window.
void detail::yieldToTheGuiThread() {
  const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
  errno = 0;
  const int started = ::getpriority(PRIO_PROCESS, tid);
  if (started == -1 && errno != 0) return;
  // Best effort: a refused change leaves the thread as it was.
  (void)::setpriority(PRIO_PROCESS, tid, std::min(started + kKeystoreNiceSteps, kLowestNice));
}

void Tasks::post(Lane lane, std::function<void()> job) { lanePool(lane).post(std::move(job)); }

void Tasks::waitForIdle() {
  lanePool(Lane::Keystore).waitForIdle();
  lanePool(Lane::Pool).waitForIdle();
  lanePool(Lane::Network).waitForIdle();
  lanePool(Lane::Preferences).waitForIdle();
}

namespace detail {

void LaneAwaiter::await_suspend(std::coroutine_handle<> awaiting) {
  // Deleted later: the coroutine ends (and this awaiter goes) inside the
  // receiver's own event.
  receiver_ = std::shared_ptr<QObject>(new QObject, [](QObject* o) { o->deleteLater(); });
  Tasks::post(lane_, [job = std::move(job_), awaiting, home = receiver_.get()]() mutable {
    job();
    // The job's hold on its outcome goes before the awaiting side reads
    // the outcome, so the reader is the last to touch it.
    job = nullptr;
    postTo(home, [awaiting] { awaiting.resume(); });
  });
}

}  // namespace detail
}  // namespace zw::bridge
