#pragma once

#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "database/services_records.h"
#include "keystore/keystore.h"

namespace zw::apptest {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The source tree (from $ZW_SOURCE_DIR, which CTest sets).
fs::path sourceDir();

// How long a wait for something that is bound to happen may take before
// the test gives up: long, as a fully busy machine may be many times slower
// than a quiet one; a wait that succeeds returns at once.
inline constexpr std::chrono::seconds kPatience{60};

// How many times longer a bound on the time some work takes may be in this
// build. A sanitizer makes every step several times slower, worse on a
// machine kept busy by other tests, and a bound set to catch work that grows
// out of hand would then fail on the instrumentation alone.
inline constexpr int kSlowBuild =
#if defined(__SANITIZE_THREAD__)
    5;
#elif defined(__SANITIZE_ADDRESS__)
    2;
#else
    1;
#endif

// The processor time this process has spent so far, all its threads
// together. A bound on how much work something takes holds on it however
// busy other processes keep the machine, where a bound on the wall clock
// would fail on the wait for a processor alone.
std::chrono::milliseconds processorTime();

// The contrast ratio of two opaque colours (0xAARRGGBB), as WCAG 2
// measures it from the relative luminance of each: 1:1 up to 21:1.
double contrastRatio(uint32_t a, uint32_t b);

// Runs the event loop until `done` holds or `timeout` passes; `done()` then.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = kPatience);
// Runs the event loop for `duration`. Only for showing that something does
// not happen: never as a wait for something that will.
void spin(std::chrono::milliseconds duration);

// Delivers what is queued on the event loop (resumed waits, queued calls,
// deferred deletions), and what that queues in turn, so that what one test
// left behind runs before the next test starts and before the program
// ends.
void settleEvents();
// Has settleEvents() run after every test (the test programs' main()).
void settleAfterEachTest();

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

// Owns the task and shares where its result goes: should the wait give up,
// a task that ends later writes into storage that still lives, not into
// the stack of a call that has returned.
template <class T>
QCoro::Task<void> finish(QCoro::Task<T> task, std::shared_ptr<Finished<T>> into) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await task;
    } else {
      T value = co_await task;
      into->value.emplace(std::move(value));
    }
  } catch (...) {
    into->error = std::current_exception();
  }
  into->done = true;
}

// Runs the event loop until `done`; throws when it has not happened within
// `timeout` (only a task that hangs gets there).
void runUntil(const bool& done, std::chrono::milliseconds timeout);
}  // namespace detail

// Runs the event loop until the task finishes; its value, or what it threw
// (QCoro::waitFor would wait for ever on a task that throws).
template <class T>
T await(QCoro::Task<T> task, std::chrono::milliseconds timeout = 4 * kPatience) {
  auto finished = std::make_shared<detail::Finished<T>>();
  auto runner = detail::finish(std::move(task), finished);
  detail::runUntil(finished->done, timeout);
  if (finished->error) std::rethrow_exception(finished->error);
  if constexpr (!std::is_void_v<T>) return std::move(*finished->value);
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

// Wallet `number` (1 to 255) as a stored keystore reads: its public-key hash, addresses and
// citizen identity from a fixed key; its crypto section holds no key. For tests that store,
// list and show wallets without sealing one.
keystore::Keystore walletOf(int number);

// The stored keystore of `pubHash` cut to half its length, as damage from
// outside the wallet leaves it, while the guard lives; stored back as it
// was when the guard goes.
class CutKeystore {
 public:
  explicit CutKeystore(const std::string& pubHash);
  ~CutKeystore();
  CutKeystore(const CutKeystore&) = delete;
  CutKeystore& operator=(const CutKeystore&) = delete;

 private:
  db::KeystoreData stored_;
};

}  // namespace zw::apptest
