#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace zw::net {

// Runs one call per key at a time: a call made while another with the same
// key is under way does not start a second one but waits for the running
// call and gets its result (or its exception). Calls with other keys run on
// their own. Once a call has finished, the next call with its key starts
// afresh. The work runs on the thread of the call that started it.
//
// run() suits work whose inputs are in its key. Work that reads its inputs
// itself (every wallet, the shown coins) takes runFresh(): a call made while
// one runs may have changed them, so it gets the result of one more run that
// starts when the running one ends, shared by every call made meanwhile.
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
        ++it->second.joined;
        shared = it->second.result;
      } else {
        shared = promise.get_future().share();
        inFlight_.emplace(key, Flight{shared, 0});
        leader = true;
      }
    }
    if (!leader) return shared.get();
    return lead(key, work, promise, shared);
  }

  Result runFresh(const Key& key, const std::function<Result()>& work) {
    std::shared_future<Result> shared;
    std::shared_future<Result> before;
    std::promise<Result> promise;
    bool leader = false;
    {
      std::lock_guard lock(mutex_);
      auto running = inFlight_.find(key);
      auto waiting = next_.find(key);
      if (running == inFlight_.end()) {
        shared = promise.get_future().share();
        inFlight_.emplace(key, Flight{shared, 0});
        leader = true;
      } else if (waiting == next_.end()) {
        shared = promise.get_future().share();
        next_.emplace(key, Flight{shared, 0});
        before = running->second.result;
        leader = true;
      } else {
        ++waiting->second.joined;
        shared = waiting->second.result;
      }
    }
    if (!leader) return shared.get();
    // The running call's outcome is not this one's; its end is this one's
    // start (it makes this run the running one as it ends).
    if (before.valid()) before.wait();
    return lead(key, work, promise, shared);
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
  // How many calls wait for the run that follows the running one (runFresh),
  // besides the one that will lead it; -1 when none follows.
  long following(const Key& key) const {
    std::lock_guard lock(mutex_);
    const auto it = next_.find(key);
    return it == next_.end() ? -1 : static_cast<long>(it->second.joined);
  }

 private:
  struct Flight {
    std::shared_future<Result> result;
    size_t joined = 0;
  };

  Result lead(const Key& key, const std::function<Result()>& work, std::promise<Result>& promise,
              const std::shared_future<Result>& shared) {
    std::exception_ptr failure;
    std::optional<std::conditional_t<std::is_void_v<Result>, bool, Result>> value;
    try {
      if constexpr (std::is_void_v<Result>) {
        work();
        value = true;
      } else {
        value.emplace(work());
      }
    } catch (...) {
      failure = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      inFlight_.erase(key);
      // The run that waits for this one is the running one before anyone
      // learns that this one ended: a call made from here on follows it
      // rather than starting beside it.
      auto waiting = next_.find(key);
      if (waiting != next_.end()) {
        inFlight_.emplace(key, waiting->second);
        next_.erase(waiting);
      }
    }
    if (failure) {
      promise.set_exception(failure);
    } else if constexpr (std::is_void_v<Result>) {
      promise.set_value();
    } else {
      promise.set_value(std::move(*value));
    }
    return shared.get();
  }

  mutable std::mutex mutex_;
  std::map<Key, Flight> inFlight_;
  std::map<Key, Flight> next_;  // runFresh: the run that starts when the running one ends
};

}  // namespace zw::net
