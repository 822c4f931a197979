#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

// Whether a file name (or path) ends in one of the accepted extensions.
class EndWithChecker {
 public:
  // True when name is present, not empty, and ends with one of the
  // extensions, each taken without its leading "." and compared without
  // regard to letter case ("keys.ZORKEY" ends with ".zorkey"). An empty
  // extension matches nothing.
  static bool checkEndWith(const std::optional<std::string_view>& name,
                           const std::vector<std::string>& extensions);
};

}  // namespace zw
