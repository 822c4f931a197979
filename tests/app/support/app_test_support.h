#pragma once

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace zw::apptest {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The source tree (from $ZW_SOURCE_DIR, which CTest sets).
fs::path sourceDir();

// Runs the event loop until `done` holds or `timeout` passes; `done()` then.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s);
// Runs the event loop for `duration`.
void spin(std::chrono::milliseconds duration);

namespace detail {
template <class T>
struct Finished {
  std::optional<T> value;
  std::exception_ptr error;
  bool done = false;
};
template <>
struct Finished<void> {
  std::exception_ptr error;
  bool done = false;
};

template <class T>
QCoro::Task<void> finish(QCoro::Task<T>& task, Finished<T>& into) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await task;
    } else {
      into.value.emplace(co_await task);
    }
  } catch (...) {
    into.error = std::current_exception();
  }
  into.done = true;
}

// Runs the event loop until `done` or a minute has passed (then throws).
void runUntil(const bool& done);
}  // namespace detail

// Runs the event loop until the task finishes; its value, or what it threw
// (QCoro::waitFor would wait for ever on a task that throws).
template <class T>
T await(QCoro::Task<T> task) {
  detail::Finished<T> finished;
  auto runner = detail::finish(task, finished);
  detail::runUntil(finished.done);
  if (finished.error) std::rethrow_exception(finished.error);
  if constexpr (!std::is_void_v<T>) return std::move(*finished.value);
}

// The process's time zone (TZ) for the length of a scope, e.g. "Asia/Seoul".
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone);
  ~ScopedTimeZone();
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> previous_;
};

// The device locale the program reads (LANG, with LC_ALL and LC_MESSAGES
// cleared) for the length of a scope, e.g. "ko_KR.UTF-8": the display
// currency follows it.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* lang);
  ~ScopedLocale();
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

 private:
  std::vector<std::optional<std::string>> previous_;
};

// What the application reads and writes, moved to a fresh temporary folder
// for one test: the application-support folder ("app", not created yet),
// the configuration folder ("config") and the asset folder (the source
// tree's resources). The process-wide configuration is reset afterwards.
class AppEnvironment {
 public:
  AppEnvironment();
  ~AppEnvironment();
  AppEnvironment(const AppEnvironment&) = delete;
  AppEnvironment& operator=(const AppEnvironment&) = delete;

  const fs::path& root() const { return root_; }
  fs::path appDir() const { return root_ / "app"; }
  fs::path configDir() const { return root_ / "config"; }

 private:
  void install() const;

  fs::path root_;
  // A test's own environment may nest inside the program's shared one; the
  // shared one applies again when the test's goes.
  AppEnvironment* outer_;
};

std::string readText(const fs::path& path);

}  // namespace zw::apptest
