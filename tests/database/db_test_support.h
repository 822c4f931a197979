#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "database/watch.h"

namespace zw::db::testing {

namespace fs = std::filesystem;

// Each test gets its own application-support folder (not created yet) and
// the main network.
class DbTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  fs::path appDir() const { return root_ / "app"; }
  fs::path root() const { return root_; }

 private:
  fs::path root_;
};

// A plain SQLite connection of the test's own, to make and inspect files the
// way another program (or an older version of ours) would.
class RawDb {
 public:
  explicit RawDb(const fs::path& path);
  ~RawDb();
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;
  void exec(const std::string& sql);
  // The first column of every row, as text ("NULL" for null).
  std::vector<std::string> column(const std::string& sql);
  int userVersion();
  // Tables in creation order.
  std::vector<std::string> tables();

 private:
  sqlite3* db_ = nullptr;
};

std::string fileBytes(const fs::path& path);
unsigned fileMode(const fs::path& path);

// What a watch has delivered, in order; values and errors alike.
template <class R>
class Recorder {
 public:
  struct Event {
    std::optional<R> value;
    std::string error;  // set for an error event
    std::thread::id thread;
  };

  std::function<void(const R&)> onData() {
    return [this](const R& v) { push({v, {}, std::this_thread::get_id()}); };
  }
  ErrorHandler onError() {
    return [this](std::exception_ptr e) {
      std::string what = "unknown";
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& ex) {
        what = ex.what();
      }
      push({std::nullopt, what.empty() ? "error" : what, std::this_thread::get_id()});
    };
  }

  // Waits until at least `count` events have arrived.
  bool waitFor(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, timeout, [&] { return events_.size() >= count; });
  }
  // Waits until the newest event satisfies `done`.
  bool waitUntil(const std::function<bool(const Event&)>& done,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, timeout, [&] { return !events_.empty() && done(events_.back()); });
  }
  std::vector<Event> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  size_t count() const {
    std::lock_guard lock(mutex_);
    return events_.size();
  }
  Event last() const {
    std::lock_guard lock(mutex_);
    return events_.back();
  }

 private:
  void push(Event e) {
    {
      std::lock_guard lock(mutex_);
      events_.push_back(std::move(e));
    }
    cv_.notify_all();
  }
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<Event> events_;
};

// Holds delivered tasks until the test runs them on its own thread, the
// way a GUI event loop would.
class QueueExecutor {
 public:
  Executor executor() {
    return [this](std::function<void()> task) {
      {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
      }
      cv_.notify_all();
    };
  }
  bool waitForTasks(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, timeout, [&] { return tasks_.size() >= count; });
  }
  size_t runAll() {
    std::vector<std::function<void()>> tasks;
    {
      std::lock_guard lock(mutex_);
      tasks.swap(tasks_);
    }
    for (auto& t : tasks) t();
    return tasks.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<std::function<void()>> tasks_;
};

}  // namespace zw::db::testing
