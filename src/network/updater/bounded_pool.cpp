#include "network/updater/bounded_pool.h"

#include <algorithm>

namespace zw::net {

BoundedPool::BoundedPool(std::size_t workers) : limit_(std::max<std::size_t>(1, workers)) {}

BoundedPool::~BoundedPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void BoundedPool::enqueue(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(job));
  // Idle threads take what they can; start another only for the rest.
  if (queue_.size() > idle_ && threads_.size() < limit_) {
    threads_.emplace_back([this] { workLoop(); });
  }
  wake_.notify_one();
}

void BoundedPool::cancel() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(queue_);
  }
  // Destroying the packaged tasks outside the lock breaks their promises.
}

void BoundedPool::workLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!queue_.empty()) {
      auto job = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      job();  // a packaged task keeps any exception for its future
      job = nullptr;
      lock.lock();
      continue;
    }
    if (stopping_) return;
    ++idle_;
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    --idle_;
  }
}

}  // namespace zw::net
