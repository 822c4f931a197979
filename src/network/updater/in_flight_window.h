#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <limits>
#include <mutex>
#include <vector>

namespace zw::net {

// Starts jobs that end later on their own (a request whose reply arrives on
// another thread), in the order given, with at most `limit` of them under
// way at once. A job is under way from its start until it calls the
// `finished` it was handed, once, on any thread, possibly before its start
// returns; a job never throws. Nothing waits for a job but the destructor: it starts no more
// and waits for those under way, so what the jobs refer to may be destroyed
// after the window.
class InFlightWindow {
 public:
  using Finished = std::function<void()>;
  using Job = std::function<void(Finished finished)>;
  static constexpr std::size_t kUnbounded = std::numeric_limits<std::size_t>::max();

  explicit InFlightWindow(std::size_t limit);
  ~InFlightWindow();
  InFlightWindow(const InFlightWindow&) = delete;
  InFlightWindow& operator=(const InFlightWindow&) = delete;

  // Starts as many of `jobs` as the limit lets and returns; the rest start
  // as those under way finish. Called once.
  void start(std::vector<Job> jobs);
  // No job that has not started yet will.
  void stop();

 private:
  void startMore();
  void finishOne();
  // Starts jobs while there is room; the caller has claimed `starting_`.
  void startWhileRoom(std::unique_lock<std::mutex>& lock);

  const std::size_t limit_;
  std::mutex mutex_;
  std::condition_variable idle_;
  std::vector<Job> jobs_;
  std::size_t next_ = 0;
  std::size_t underWay_ = 0;
  bool stopped_ = false;
  // One thread at a time starts jobs; a job that finishes at once does not
  // start the next one inside itself, so thousands of such jobs cannot nest.
  bool starting_ = false;
};

}  // namespace zw::net
