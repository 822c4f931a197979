// How much of a focus mark two pictures of one place show.
#pragma once

#include <QImage>

#include "support/app_test_support.h"

namespace zw::apptest {

// Pixels of `focused` that stand out at 3:1 or more (the least a mark of a
// control must) from the same pixel of `unfocused`; none when the sizes
// differ.
inline int markPixels(const QImage& unfocused, const QImage& focused) {
  if (unfocused.size() != focused.size()) return 0;
  int marked = 0;
  for (int y = 0; y < focused.height(); ++y) {
    for (int x = 0; x < focused.width(); ++x) {
      marked += contrastRatio(unfocused.pixel(x, y), focused.pixel(x, y)) >= 3.0;
    }
  }
  return marked;
}

}  // namespace zw::apptest
