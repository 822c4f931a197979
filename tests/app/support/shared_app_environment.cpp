// One AppEnvironment for the whole test binary: the process-wide stores
// (local channel store, preferences) are made once per process, so every
// test of the binary shares one set of temporary folders.
#include <gtest/gtest.h>

#include <memory>

#include "support/app_test_support.h"

namespace zw::apptest {
namespace {

class SharedAppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { env_ = std::make_unique<AppEnvironment>(); }
  void TearDown() override { env_.reset(); }

 private:
  std::unique_ptr<AppEnvironment> env_;
};

[[maybe_unused]] auto* const registered =
    ::testing::AddGlobalTestEnvironment(new SharedAppEnvironment);

}  // namespace
}  // namespace zw::apptest
