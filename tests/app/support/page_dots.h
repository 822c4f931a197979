#pragma once

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QVector>

#include "support/app_test_support.h"

namespace zw::apptest {

// Which of the page dots drawn on `image` marks the page shown: the dot that
// stands out most from what lies just below it (-1 when none differs).
inline int markedDot(const QImage& image, const QVector<QRectF>& dots) {
  int marked = -1;
  double strongest = 0;
  for (int i = 0; i < dots.size(); ++i) {
    const QPoint centre = dots[i].center().toPoint();
    const QPoint below(centre.x(), static_cast<int>(dots[i].bottom()) + 3);
    const double c = contrastRatio(image.pixel(centre), image.pixel(below));
    if (c > strongest) {
      strongest = c;
      marked = i;
    }
  }
  return marked;
}

}  // namespace zw::apptest
