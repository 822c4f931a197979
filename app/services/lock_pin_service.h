#pragma once

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>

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

  static QCoro::Task<Check> check(std::string stored, std::string typed);
  // Stores the hash of `pin`, or removes the PIN when there is none.
  static QCoro::Task<void> store(std::optional<std::string> pin);
};

}  // namespace zw::services
