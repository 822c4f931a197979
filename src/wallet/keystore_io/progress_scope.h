#pragma once

#include "wallet/keystore_io/flow_progress.h"

namespace zw::wallet {

// Shows a flow step for as long as it lives, and dismisses it however
// the scope ends (an early return, an exception). No progress: does nothing.
class ProgressScope {
 public:
  ProgressScope(FlowProgress* progress, FlowStep step) : progress_(progress) {
    if (progress_) progress_->show(step);
  }
  ~ProgressScope() { dismiss(); }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

  void dismiss() {
    if (progress_) progress_->dismiss();
    progress_ = nullptr;
  }

 private:
  FlowProgress* progress_;
};

}  // namespace zw::wallet
