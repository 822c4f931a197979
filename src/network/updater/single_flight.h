#pragma once

#include <cstddef>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace zw::net {

// Runs one call per key at a time: a call made while another with the same
// key is under way does not start a second one but waits for the running
// call and gets its result (or its exception). Calls with other keys run on
// their own. Once a call has finished, the next call with its key starts
// afresh. The work runs on the thread of the call that started it.
template <class Key, class Result>
class SingleFlight {
 public:
  Result run(const Key& key, const std::function<Result()>& work) {
    std::shared_future<Result> shared;
    std::promise<Result> promise;
    bool leader = false;
    {
      std::lock_guard lock(mutex_);
      auto it = inFlight_.find(key);
      if (it != inFlight_.end()) {
        shared = it->second.result;
        ++it->second.joined;
      } else {
        shared = promise.get_future().share();
        inFlight_.emplace(key, Flight{shared, 0});
        leader = true;
      }
    }
    if (!leader) return shared.get();

    try {
      if constexpr (std::is_void_v<Result>) {
        work();
        promise.set_value();
      } else {
        promise.set_value(work());
      }
    } catch (...) {
      promise.set_exception(std::current_exception());
    }
    {
      std::lock_guard lock(mutex_);
      inFlight_.erase(key);
    }
    return shared.get();
  }

  // Whether a call with this key is running now.
  bool isRunning(const Key& key) const {
    std::lock_guard lock(mutex_);
    return inFlight_.count(key) != 0;
  }
  // How many calls have joined the running call with this key (0 when none
  // runs).
  size_t joined(const Key& key) const {
    std::lock_guard lock(mutex_);
    const auto it = inFlight_.find(key);
    return it == inFlight_.end() ? 0 : it->second.joined;
  }

 private:
  struct Flight {
    std::shared_future<Result> result;
    size_t joined = 0;
  };
  mutable std::mutex mutex_;
  std::map<Key, Flight> inFlight_;
};

}  // namespace zw::net
