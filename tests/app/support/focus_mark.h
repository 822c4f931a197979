// How much of a focus mark two pictures of one place show, and a walk with
// Tab that checks every stop's mark.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <functional>
#include <vector>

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

// Tab, as a person presses it, from `start` (which holds the keyboard) round
// to it again, at most `most` stops; the stops in the order reached. Each
// stop must stand out from itself without the focus, as `window` shows it,
// by at least its width and height in pixels; `markedArea` names where a
// stop draws its mark when that is around it (the row it stands in).
inline std::vector<QWidget*> tabRound(
    QWidget& window, QWidget* start, size_t most = 40,
    const std::function<QWidget*(QWidget*)>& markedArea = nullptr) {
  std::vector<QWidget*> stops;
  QWidget* at = start;
  while (at && stops.size() < most) {
    stops.push_back(at);
    QWidget* area = markedArea ? markedArea(at) : at;
    const auto seen = [&] {
      return window.grab(QRect(area->mapTo(&window, QPoint()), area->size())).toImage();
    };
    const QImage marked = seen();
    at->clearFocus();
    EXPECT_GE(markPixels(seen(), marked), area->width() + area->height())
        << at->metaObject()->className() << " \"" << at->objectName().toStdString() << "\", stop "
        << stops.size() << ", shows no mark of its focus";
    at->setFocus(Qt::TabFocusReason);
    QTest::keyClick(at, Qt::Key_Tab);
    at = QApplication::focusWidget();
    if (at == start) break;
  }
  EXPECT_EQ(at, start) << "Tab came round to where it began";
  return stops;
}

}  // namespace zw::apptest
