// How well something drawn reads on the ground it is drawn on.
#pragma once

#include <QImage>
#include <QRect>
#include <algorithm>

#include "support/app_test_support.h"

namespace zw::apptest {

// The contrast of the pixel of `area` (in `image`) that stands out most
// from `ground`: a text or a mark reads when this reaches 4.5 (3 for large
// bold text), however thin its strokes and however smoothed their edges.
inline double strongestContrast(const QImage& image, const QRect& area, QRgb ground) {
  double strongest = 1.0;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      strongest = std::max(strongest, contrastRatio(image.pixel(x, y), ground));
    }
  }
  return strongest;
}

}  // namespace zw::apptest
