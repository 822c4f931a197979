#pragma once

#include <qcoro/qcorotask.h>

#include <QEasingCurve>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QVariantAnimation>
#include <QVector>
#include <QWidget>
#include <optional>
#include <vector>

namespace zw::frame {

// Pages side by side, one showing at a time, with page dots and (on a
// desktop) a back and a forward arrow button that move to the neighbouring
// page in 150 ms with the fast-out-slow-in curve; the Left and Right keys do
// the same. For the introduction and the notice pop-ups.
//
// The dots: one per page, each a circle of diameter 2u with a gap of u on
// each side (u = 2.5 × the window's shorter side / 400), centred at
// `dotsAlignmentY` of the height (0 the middle, 1 the bottom edge). The
// active one stands out from the others on the surface behind them: on the
// look's window, the light look's primary colour among colorAliceBlue dots
// and the dark look's accent among dots of its divider colour (the dark
// primary is a grey duller than colorAliceBlue, which marked the other
// pages instead); over pictures, the colours the owner gives. The
// arrows: boxes with corner radius 5 in whiteColorA85, `arrowInset` from
// the outer edge, 8 inside horizontally and 24 vertically around a 24-unit
// arrow in colorBermudaGrey.
class PagedView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPageMs = 150;

  struct Options {
    Options() = default;
    int arrowInset = 16;
    double dotsAlignmentY = 0.75;
    bool arrows = true;
    // Dots drawn over pictures rather than the window: these colours, each
    // dot with a thin dark rim so that it shows on light pictures too.
    std::optional<QColor> activeDot;
    std::optional<QColor> inactiveDot;
  };

  explicit PagedView(Options options, QWidget* parent = nullptr);

  // Owned from now on.
  void addPage(QWidget* page);
  int count() const { return static_cast<int>(pages_.size()); }
  int currentIndex() const;
  // The page position while moving (1.5: halfway from the second to the third).
  double position() const { return position_; }

  // Moves to `index` (kept within the pages); resolves when it is there.
  QCoro::Task<void> animateToPage(int index);
  void next();
  void previous();

  static QEasingCurve fastOutSlowIn();
  QVector<QRectF> dotRects() const;
  // The colour the dot of page `index` is drawn in.
  QColor dotColor(int index) const;
  // Whether the dots lie over pictures (drawn with a rim).
  bool dotsHaveRims() const { return options_.activeDot || options_.inactiveDot; }
  QToolButton* backButton() const { return back_; }
  QToolButton* forwardButton() const { return forward_; }

 signals:
  void currentChanged(int index);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void place();
  void setPosition(double position);
  QToolButton* makeArrow(bool forward);

  Options options_;
  std::vector<QWidget*> pages_;
  double position_ = 0.0;
  int target_ = 0;
  QVariantAnimation move_;
  QWidget* dots_ = nullptr;
  QToolButton* back_ = nullptr;
  QToolButton* forward_ = nullptr;
};

}  // namespace zw::frame
