#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zw {

// Overwrites memory in a way the optimiser may not drop. For private keys,
// derived keys and passwords once they are no longer needed.
void secureWipe(void* data, std::size_t size);
void secureWipe(std::vector<uint8_t>& bytes);
void secureWipe(std::string& text);

// Holds a secret and wipes it when it goes out of scope.
template <typename T>
class WipeOnExit {
 public:
  explicit WipeOnExit(T& secret) : secret_(secret) {}
  ~WipeOnExit() { secureWipe(secret_); }
  WipeOnExit(const WipeOnExit&) = delete;
  WipeOnExit& operator=(const WipeOnExit&) = delete;

 private:
  T& secret_;
};

}  // namespace zw
