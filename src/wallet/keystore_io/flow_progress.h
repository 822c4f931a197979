#pragma once

#include <string>

namespace zw::wallet {

// Progress the flows report while they work: a translation key while busy,
// nothing when done. The application turns it into its overlay.
class FlowProgress {
 public:
  virtual ~FlowProgress() = default;
  virtual void show(const std::string& messageKey) = 0;
  virtual void dismiss() = 0;
};

}  // namespace zw::wallet
