#pragma once

#include <gtest/gtest.h>

#include "keystore/scrypt_kdf_params.h"

namespace zw::keystore {

// New keystores in tests derive with a small scrypt cost (1 KiB of memory)
// instead of the program's 256 MiB; tests about the real cost say so.
class CheapScrypt : public ::testing::Test {
 protected:
  static constexpr ScryptCost kCheap{1024, 1, 1};
  void SetUp() override { ScryptKdfParams::setFreshCost(kCheap); }
  void TearDown() override { ScryptKdfParams::setFreshCost(ScryptKdfParams::kStandardCost); }
};

}  // namespace zw::keystore
