#include "bridge/tasks.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QPromise>
#include <algorithm>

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

QFuture<void> startOnLane(Lane lane, std::function<void()> job) {
  auto promise = std::make_shared<QPromise<void>>();
  QFuture<void> future = promise->future();
  promise->start();
  Tasks::pool(lane).start([lane, promise, job = std::move(job)] {
    if (lane == Lane::Keystore) yieldToTheGuiThread();
    job();
    promise->finish();
  });
  return future;
}

}  // namespace detail
}  // namespace zw::bridge
