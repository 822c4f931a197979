#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zw::keystore {

// The lock PIN as the preference "screen_lock" keeps it: a salted scrypt
// hash, "scrypt$<digits>$<n>$<r>$<p>$<salt hex>$<hash hex>", never the PIN
// itself. A value of digits alone is a clear PIN from an older preferences
// file; it still unlocks and is replaced by its hash on the first unlock.
// Hashing and checking take about a tenth of a second: run them on a worker.
class ScreenLockPin {
 public:
  static constexpr std::string_view kPrefScreenLock = "screen_lock";
  // 32 MiB, a tenth of a second or so: slow for a guesser with the file,
  // quick enough for a person at the lock.
  static constexpr int64_t kCostN = 32768;
  static constexpr int64_t kCostR = 8;
  static constexpr int64_t kCostP = 1;

  // The stored form of `pin` with a fresh salt.
  static std::string hash(const std::string& pin);
  // Whether `typed` is the PIN `stored` holds (hash or older clear PIN),
  // compared in constant time. A stored value of neither form matches nothing.
  static bool verify(const std::string& stored, const std::string& typed);
  static bool isHashed(const std::string& stored);
  // A clear PIN from an older file: one or more digits and nothing else.
  static bool isClear(const std::string& stored);
  // How many digits the PIN has; nothing for a value of neither form.
  static std::optional<int> length(const std::string& stored);

  // Equal bytes, in a time that depends on the lengths only.
  static bool constantTimeEquals(std::string_view a, std::string_view b);
};

}  // namespace zw::keystore
