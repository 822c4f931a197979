#pragma once

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "common/secure_memory.h"

namespace zw::services {

// The lock PIN kept in the preferences as a salted scrypt hash. Hashing and
// checking take about a tenth of a second each, so they run on the pool
// lane. Typed PINs are handed over and wiped once used.
class LockPinService {
 public:
  // What a typed PIN did against the stored value.
  struct Check {
    Check() = default;
    bool matches = false;
    // The hash that replaces a clear PIN from an older file once it matched.
    std::optional<std::string> rehashed;
  };

  static QCoro::Task<Check> check(std::string stored, SecretBuffer typed);
  // Stores the hash of `pin`, or removes the PIN when there is none; on the
  // preferences' own lane, so a PIN set and removed at once ends removed.
  // The wrong attempts counted against the PIN before go with it.
  static QCoro::Task<void> store(std::optional<SecretBuffer> pin);

  // Wrong PINs in a row and the wall-clock time before which the pad takes
  // no other, kept beside the PIN's hash in the preferences (as
  // {"failures": n, "retry_at": milliseconds since the epoch}) so that a
  // restart gives no fresh guesses.
  struct Attempts {
    int failures = 0;
    std::optional<std::chrono::system_clock::time_point> retryAt;
    bool operator==(const Attempts&) const = default;
  };
  static constexpr std::string_view kPrefAttempts = "screen_lock_attempts";
  // The attempts stored; none when nothing is, or when what is stored does
  // not read (whoever can change the file can remove the PIN as well). The
  // preferences are held in memory: read on the calling thread.
  static Attempts attempts();
  // Keeps `attempts` (removes the entry for none) on the preferences' lane.
  static QCoro::Task<void> storeAttempts(Attempts attempts);

  // Three PINs are tried without a wait; the third wrong one in a row and
  // each after it are answered with a wait before the next try: 1 s, then
  // 2 s, 4 s and so on, at most five minutes.
  static constexpr int kFreeAttempts = 3;
  static constexpr std::chrono::seconds kLongestDelay{300};
  static std::chrono::milliseconds delayAfter(int failures);
  // The end of the wait `attempts` keep, as of `now`: one further away than
  // the longest wait (the clock set back, the file changed) is taken as the
  // wait the count earns from now.
  static std::optional<std::chrono::system_clock::time_point> retryAtAsOf(
      const Attempts& attempts, std::chrono::system_clock::time_point now);
  // The attempts once one more wrong PIN came at `now`.
  static Attempts afterWrong(Attempts attempts, std::chrono::system_clock::time_point now);

  // A PIN asked for beside the lock (to remove it): counted with the lock's
  // wrong PINs and refused unchecked while their wait runs, so that no pad
  // gives fresh guesses. `wait` is what is left of the wait when refused,
  // or the wait a wrong PIN has just earned (none for the first ones).
  struct Counted {
    enum class Verdict { Right, Wrong, Waiting };
    Verdict verdict = Verdict::Wrong;
    std::chrono::milliseconds wait{0};
  };
  static QCoro::Task<Counted> checkCounted(std::string stored, SecretBuffer typed);
};

}  // namespace zw::services
