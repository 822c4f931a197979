#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace zw::net {

// A few worker threads that run submitted jobs first come, first served, at
// most `workers` at a time. Threads start as jobs arrive, up to the bound.
// The destructor lets queued jobs run and joins every thread; cancel() drops
// the jobs that have not started (their futures then report
// std::future_errc::broken_promise).
class BoundedPool {
 public:
  explicit BoundedPool(std::size_t workers);
  ~BoundedPool();
  BoundedPool(const BoundedPool&) = delete;
  BoundedPool& operator=(const BoundedPool&) = delete;

  template <class F>
  auto submit(F job) -> std::future<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    auto task = std::make_shared<std::packaged_task<R()>>(std::move(job));
    std::future<R> future = task->get_future();
    enqueue([task] { (*task)(); });
    return future;
  }

  void cancel();

  std::size_t workers() const { return limit_; }

 private:
  void enqueue(std::function<void()> job);
  void workLoop();

  const std::size_t limit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace zw::net
