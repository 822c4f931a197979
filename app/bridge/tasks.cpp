#include "bridge/tasks.h"

#include <QPromise>
#include <algorithm>

namespace zw::bridge {
namespace {

constexpr int kPoolThreads = 4;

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
  return lane == Lane::Keystore ? keystore : shared;
}

void Tasks::waitForIdle() {
  pool(Lane::Keystore).waitForDone();
  pool(Lane::Pool).waitForDone();
}

namespace detail {

QFuture<void> startOnLane(Lane lane, std::function<void()> job) {
  auto promise = std::make_shared<QPromise<void>>();
  QFuture<void> future = promise->future();
  promise->start();
  Tasks::pool(lane).start([promise, job = std::move(job)] {
    job();
    promise->finish();
  });
  return future;
}

}  // namespace detail
}  // namespace zw::bridge
