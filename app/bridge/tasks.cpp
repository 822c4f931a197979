#include "bridge/tasks.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "bridge/hand_over.h"

namespace zw::bridge {
namespace {

constexpr int kPoolThreads = 4;
// How much less CPU a key derivation gets than the GUI thread when both
// want it (the threads it starts inherit it).
constexpr int kKeystoreNice = 5;

// Key derivation is seconds of full CPU and 256 MiB of memory: it yields to
// the GUI thread, so the window stays smooth on a busy machine.
void yieldToTheGuiThread() {
  thread_local bool done = false;
  if (done) return;
  done = true;
  const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
  // Best effort: a refused change leaves the thread as it was.
  (void)::setpriority(PRIO_PROCESS, tid, kKeystoreNice);
}

// One job on a lane. A runnable of our own rather than one wrapping a
// function: the job must take the hand-over before anything of it is read
// on the worker, and a wrapper would read its function first.
class LaneJob : public QRunnable {
 public:
  LaneJob(Lane lane, std::function<void()> job, std::coroutine_handle<> awaiting, QObject* home)
      : lane_(lane), job_(std::move(job)), awaiting_(awaiting), home_(home) {
    setAutoDelete(false);
  }

  void run() override {
    HandOver::receive();
    // Freed here rather than by the pool: a free inside Qt is one the thread
    // sanitizer does not see, and it would take the next job built at the
    // same address for a race with this one. The pool no longer touches a
    // job that does not delete itself once it has run.
    const std::unique_ptr<LaneJob> ran(this);
    if (lane_ == Lane::Keystore) yieldToTheGuiThread();
    job_();
    postTo(home_, [awaiting = awaiting_] { awaiting.resume(); });
  }

 private:
  Lane lane_;
  std::function<void()> job_;
  std::coroutine_handle<> awaiting_;
  QObject* home_;
};

QThreadPool& makeLane(int threads) {
  // Never destroyed: worker threads may still finish jobs while the program
  // exits, and a pool's destructor would wait for them.
  auto* pool = new QThreadPool;
  pool->setMaxThreadCount(threads);
  return *pool;
}

}  // namespace

QThreadPool& Tasks::pool(Lane lane) {
  static QThreadPool& keystore = makeLane(1);
  static QThreadPool& shared =
      makeLane(std::max(2, std::min(kPoolThreads, QThread::idealThreadCount())));
  static QThreadPool& preferences = makeLane(1);
  switch (lane) {
    case Lane::Keystore:
      return keystore;
    case Lane::Preferences:
      return preferences;
    case Lane::Pool:
      break;
  }
  return shared;
}

void Tasks::waitForIdle() {
  pool(Lane::Keystore).waitForDone();
  pool(Lane::Pool).waitForDone();
  pool(Lane::Preferences).waitForDone();
}

namespace detail {

void LaneAwaiter::await_suspend(std::coroutine_handle<> awaiting) {
  // Deleted later: the coroutine ends (and this awaiter goes) inside the
  // receiver's own event.
  receiver_ = std::shared_ptr<QObject>(new QObject, [](QObject* o) { o->deleteLater(); });
  HandOver::send([&] {
    Tasks::pool(lane_).start(new LaneJob(lane_, std::move(job_), awaiting, receiver_.get()));
  });
}

}  // namespace detail
}  // namespace zw::bridge
