/*
 * Checks typed PINs against the stored value and slows down repeated wrong ones. A counted check
 * reads the attempts from the preferences, refuses while their wait still runs, otherwise verifies
 * on the pool lane, then writes the new count or clears it. The wait is worked out by delayAfter,
 * retryAtAsOf and afterWrong, which touch no stored state and take the time as an argument where
 * they need it. Writes to the preferences go through their own lane, while attempts reads them on
 * the calling thread.
 */
#include "services/lock_pin_service.h"

#include <algorithm>

#include "bridge/tasks.h"
#include "common/json_reader.h"
#include "common/log.h"
#include "common/secure_memory.h"
#include "keystore/screen_lock_pin.h"
#include "network/config/configuration.h"

namespace zw::services {

using keystore::ScreenLockPin;

QCoro::Task<LockPinService::Check> LockPinService::check(std::string stored, SecretBuffer typed) {
  // Held by a shared pointer so that copies of the closure refer to one buffer and the secret
  // itself is not duplicated.
  auto pin = std::make_shared<const SecretBuffer>(std::move(typed));
  auto verify = [stored = std::move(stored), pin] {
    return pin->withString([&](const std::string& text) {
      Check check;
      check.matches = ScreenLockPin::verify(stored, text);
      // Filled only when a stored clear PIN matched. Nothing is written here: the caller has to
      // store the new hash.
      if (check.matches && ScreenLockPin::isClear(stored)) check.rehashed = ScreenLockPin::hash(text);
      return check;
    });
  };
  co_return co_await bridge::Tasks::run(bridge::Lane::Pool, verify);
}

QCoro::Task<void> LockPinService::store(std::optional<SecretBuffer> pin) {
  std::shared_ptr<const SecretBuffer> typed;
  if (pin) typed = std::make_shared<const SecretBuffer>(std::move(*pin));
  // An optional that was moved from still holds its emptied buffer. Resetting it ends that buffer
  // now, not when the coroutine finishes after the write.
  pin.reset();
  auto write = [typed] {
    const auto preferences = config::getSharedPreferences();
    // Removed for a new PIN as well as for none, so wrong tries against the former PIN do not
    // count against the next.
    preferences->remove(kPrefAttempts);
    if (!typed) {
      preferences->remove(ScreenLockPin::kPrefScreenLock);
      return;
    }
    // Hashed inside the write, on the preferences lane, so a removal queued after this one cannot
    // be overtaken while the hash is still being computed.
    std::string hashed =
        typed->withString([](const std::string& text) { return ScreenLockPin::hash(text); });
    preferences->setString(ScreenLockPin::kPrefScreenLock, std::move(hashed));
  };
  co_await bridge::Tasks::run(bridge::Lane::Preferences, write);
}

LockPinService::Attempts LockPinService::attempts() {
  using std::chrono::milliseconds;
  try {
    const auto text = config::getSharedPreferences()->getString(kPrefAttempts);
    if (!text) return {};
    const auto doc = json::parse(*text);
    json::requireObject(doc, "screen lock attempts");
    Attempts read;
    const int64_t failures = json::readInteger(doc, "failures", 0);
    // A missing, zero or negative count means no attempts, and a stored retry time is then dropped
    // with it.
    if (failures <= 0) return {};
    // More than a person could type in years: a count that only grows.
    read.failures = static_cast<int>(std::min<int64_t>(failures, 1'000'000));
    if (const auto at = json::readInteger(doc, "retry_at")) {
      read.retryAt = std::chrono::system_clock::time_point(milliseconds(*at));
    }
    return read;
  } catch (const std::exception&) {
    return {};  // no preferences yet, or nothing readable stored
  }
}

QCoro::Task<void> LockPinService::storeAttempts(Attempts attempts) {
  using std::chrono::milliseconds;
  std::optional<std::string> text;
  // Without failures the text stays empty and the write below removes the entry, so a retry time
  // is never stored without a count.
  if (attempts.failures > 0) {
    nlohmann::json doc = {{"failures", attempts.failures}};
    if (attempts.retryAt) {
      // Rounded up: a restart never shortens the wait.
      doc["retry_at"] =
          std::chrono::ceil<milliseconds>(attempts.retryAt->time_since_epoch()).count();
    }
    text = doc.dump();
  }
  auto write = [text = std::move(text)] {
    const auto preferences = config::getSharedPreferences();
    if (text) {
      preferences->setString(kPrefAttempts, *text);
    } else {
      preferences->remove(kPrefAttempts);
    }
  };
  co_await bridge::Tasks::run(bridge::Lane::Preferences, write);
}

std::chrono::milliseconds LockPinService::delayAfter(int failures) {
  if (failures < kFreeAttempts) return std::chrono::milliseconds(0);
  // The third wrong PIN gives 0 doublings and 1 s, the fourth 2 s, the eleventh 256 s; the twelfth
  // would give 512 s and is cut to 300 s. Stopping at 16 doublings keeps the shift in range for
  // counts as high as the 1,000,000 that attempts lets through.
  const int doublings = std::min(failures - kFreeAttempts, 16);
  const std::chrono::milliseconds delay = std::chrono::seconds(1) * (int64_t{1} << doublings);
  return std::min<std::chrono::milliseconds>(delay, kLongestDelay);
}

std::optional<std::chrono::system_clock::time_point> LockPinService::retryAtAsOf(
    const Attempts& attempts, std::chrono::system_clock::time_point now) {
  // A time already past, or at most 300 s ahead, is returned unchanged, so the caller must still
  // compare it with the clock. One stored an hour ahead with 5 failures becomes now + 4 s; with 2
  // failures, which earn no wait, it becomes none.
  if (!attempts.retryAt || *attempts.retryAt - now <= kLongestDelay) return attempts.retryAt;
  const auto earned = delayAfter(attempts.failures);
  if (earned.count() <= 0) return std::nullopt;
  return now + earned;
}

LockPinService::Attempts LockPinService::afterWrong(Attempts attempts,
                                                    std::chrono::system_clock::time_point now) {
  ++attempts.failures;
  const auto delay = delayAfter(attempts.failures);
  // Cleared first so that an earlier time does not outlive a count that earns no wait. Going from
  // 2 failures to 3 sets now + 1 s.
  attempts.retryAt.reset();
  if (delay.count() > 0) attempts.retryAt = now + delay;
  return attempts;
}

QCoro::Task<LockPinService::Counted> LockPinService::checkCounted(std::string stored,
                                                                  SecretBuffer typed) {
  using std::chrono::system_clock;
  Attempts counted = attempts();
  const auto retryAt = retryAtAsOf(counted, system_clock::now());
  // A try during the wait is neither verified nor counted, so it does not lengthen the wait
  // either.
  if (retryAt && *retryAt > system_clock::now()) {
    Counted refused;
    refused.verdict = Counted::Verdict::Waiting;
    // Rounded up, so 0.4 ms left is reported as 1 ms and not as no wait.
    refused.wait = std::chrono::ceil<std::chrono::milliseconds>(*retryAt - system_clock::now());
    co_return refused;
  }
  // Starts as no match, and that is what remains if the check throws.
  Check check;
  try {
    check = co_await LockPinService::check(std::move(stored), std::move(typed));
  } catch (...) {
    // Not known to be right: counted as wrong, as the lock counts it.
    logCaughtFailure(LogChannel::Main, "[LockPinService] checking the PIN failed: ");
  }
  Counted outcome;
  if (check.matches) {
    outcome.verdict = Counted::Verdict::Right;
  } else {
    // One reading of the clock serves both the stored time and the reported wait, so the third
    // wrong PIN reports exactly 1000 ms. The verdict needs no assignment, since it starts as
    // Wrong.
    const auto now = system_clock::now();
    counted = afterWrong(counted, now);
    if (counted.retryAt) {
      outcome.wait = std::chrono::ceil<std::chrono::milliseconds>(*counted.retryAt - now);
    }
  }
  // A right PIN clears a count there is; a wrong one is counted.
  if (!check.matches || counted.failures > 0) {
    // Kept before the pad says "wrong": ending the program then gains no
    // guess. A count that cannot be written leaves the answer as it is.
    try {
      // An empty Attempts removes the stored entry, which is how a right PIN ends the count.
      co_await storeAttempts(check.matches ? Attempts{} : counted);
    } catch (...) {
      logCaughtFailure(LogChannel::Main, "[LockPinService] storing the attempts failed: ");
    }
  }
  co_return outcome;
}

}  // namespace zw::services
