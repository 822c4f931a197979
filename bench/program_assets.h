#pragma once

#include "frame/defines/translations.h"
#include "network/config/asset_bundle.h"

namespace zw::bench {

// The program's own texts and images, read from the source tree: a
// benchmark's screens draw what the program's draw, not translation keys
// and empty icons.
inline void useProgramAssets() {
  config::setAssetRoot(ZW_BENCH_ASSET_ROOT);
  frame::Translations::initialize();
}

}  // namespace zw::bench
