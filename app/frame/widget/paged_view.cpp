/*
 * Slides a row of pages sideways and paints the dots and focus ring over them. position_ is the
 * fractional page now showing and target_ the page being headed for. Arrow buttons and keys go
 * through animateToPage(), which sets target_ and runs move_; each value of the animation reaches
 * setPosition(), which lays the pages out again, repaints the dots and reports a change of the
 * rounded index. The dots widget keeps no state of its own: it asks the view for places, colours
 * and focus at each paint.
 */
#include "frame/widget/paged_view.h"

#include <qcoro/qcorosignal.h>

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <cmath>

#include "frame/defines/app_colors.h"
#include "frame/defines/display_metric_utils.h"
#include "frame/widget/detach.h"
#include "frame/widget/glyph.h"
#include "frame/widget/theme.h"

namespace zw::frame {
namespace {

// The dots, drawn above the pages; clicks go through.
class Dots : public QWidget {
 public:
  explicit Dots(PagedView* view) : QWidget(view), view_(view) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QVector<QRectF> dots = view_->dotRects();
    if (view_->dotsHaveRims()) p.setPen(QPen(QColor::fromRgba(AppColors::colorBlackA70), 1));
    for (int i = 0; i < dots.size(); ++i) {
      p.setBrush(view_->dotColor(i));
      p.drawEllipse(dots[i]);
    }
    // The view takes Tab for its arrow keys: with the keyboard on it, a ring
    // around the dots says so (else Tab seemed to stop on nothing).
    if (view_->hasFocus() && !dots.isEmpty()) {
      QStyleOptionFocusRect option;
      option.initFrom(view_);
      const QRectF row = dots.front().united(dots.back());
      const int margin = static_cast<int>(std::ceil(row.height())) + 4;
      // The margin grows with the dots: a row 5 high gets ceil(5) + 4 = 9 on each side.
      option.rect = row.toAlignedRect().adjusted(-margin, -margin, margin, margin);
      if (view_->dotsHaveRims()) {
        // Over pictures the look's focus colour may be the picture's own:
        // the ring takes the active dot's colour inside the dots' dark rim.
        p.setBrush(Qt::NoBrush);
        // Both strokes follow the same path, so the 2-wide one leaves 1 of the 4-wide dark one
        // showing on either side.
        p.setPen(QPen(QColor::fromRgba(AppColors::colorBlackA70), 4));
        p.drawRoundedRect(QRectF(option.rect).adjusted(1, 1, -1, -1), 3, 3);
        p.setPen(QPen(view_->dotColor(view_->currentIndex()), 2));
        p.drawRoundedRect(QRectF(option.rect).adjusted(1, 1, -1, -1), 3, 3);
      } else {
        view_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, view_);
      }
    }
  }

 private:
  // Also the parent, which deletes this widget, so the plain pointer stays valid for every paint.
  PagedView* view_;
};

}  // namespace

QEasingCurve PagedView::fastOutSlowIn() {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
  return curve;
}

PagedView::PagedView(Options options, QWidget* parent) : QWidget(parent), options_(options) {
  setFocusPolicy(Qt::StrongFocus);
  move_.setDuration(kPageMs);
  move_.setEasingCurve(fastOutSlowIn());
  connect(&move_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { setPosition(value.toDouble()); });
  dots_ = new Dots(this);
  if (options_.arrows) {
    back_ = makeArrow(false);
    forward_ = makeArrow(true);
  }
}

QToolButton* PagedView::makeArrow(bool forward) {
  auto* button = new QToolButton(this);
  button->setObjectName(forward ? QStringLiteral("pageForward") : QStringLiteral("pageBack"));
  const Glyph glyph = forward ? Glyph::ArrowForward : Glyph::ArrowBack;
  const QColor grey = QColor::fromRgba(AppColors::colorBermudaGrey);
  QIcon icon = glyphIcon(glyph, grey, 24);
  // The arrow with no page beyond it is drawn faint here, not left to the
  // style: that greys it from the window's palette, and on the dark look it
  // came out as strong as the arrow that turns a page, on the same light
  // button.
  QColor faint = grey;
  faint.setAlphaF(0.3);
  for (const qreal ratio : {1.0, 2.0}) {
    icon.addPixmap(glyphPixmap(glyph, 24, faint, ratio), QIcon::Disabled);
  }
  button->setIcon(icon);
  button->setIconSize(QSize(24, 24));
  // A click must not take the keyboard from the view, whose focus drives the Left and Right keys
  // and the ring.
  button->setFocusPolicy(Qt::NoFocus);
  button->setStyleSheet(
      QStringLiteral("QToolButton { background: %1; border-radius: 5px; padding: 24px 8px; }")
          .arg(QColor::fromRgba(AppColors::whiteColorA85).name(QColor::HexArgb)));
  connect(button, &QToolButton::clicked, this, forward ? &PagedView::next : &PagedView::previous);
  return button;
}

void PagedView::addPage(QWidget* page) {
  page->setParent(this);
  pages_.push_back(page);
  page->show();
  // A page just added lies above its older siblings, so the dots go back on top of it, and the
  // arrows on top of the dots.
  dots_->raise();
  if (back_) back_->raise();
  if (forward_) forward_->raise();
  place();
}

// Rounds to the nearest page, halves upwards: 0.49 is page 0 and 0.5 is page 1, so currentChanged
// comes midway through a move, not at its end.
int PagedView::currentIndex() const { return static_cast<int>(std::lround(position_)); }

QCoro::Task<void> PagedView::animateToPage(int index) {
  QPointer<PagedView> self(this);
  // With no pages the upper bound would be -1; max() keeps it at 0, as clamp needs a range that is
  // not reversed.
  target_ = std::clamp(index, 0, std::max(0, count() - 1));
  move_.stop();
  // Starting from position_ rather than a whole page lets a move that interrupts another carry on
  // from where the pages are, without a jump.
  move_.setStartValue(position_);
  move_.setEndValue(static_cast<double>(target_));
  move_.start();
  // Stopping a move early does not emit finished, so an interrupted call goes on waiting and
  // resumes when the later move ends.
  co_await qCoro(&move_, &QVariantAnimation::finished);
  if (!self) co_return;
  // Reads target_, not index: after an interruption they differ, and index would throw the view
  // back to the page given up.
  setPosition(target_);
}

// Counts from target_, not from the page showing, so two quick presses on page 0 lead to page 2.
void PagedView::next() { frame::detach(animateToPage(target_ + 1), "paged_view: animateToPage"); }
void PagedView::previous() {
  frame::detach(animateToPage(target_ - 1), "paged_view: animateToPage");
}

void PagedView::setPosition(double position) {
  const int before = currentIndex();
  position_ = position;
  place();
  dots_->update();
  if (currentIndex() != before) emit currentChanged(currentIndex());
}

void PagedView::place() {
  const int w = width();
  dots_->setGeometry(rect());
  for (size_t i = 0; i < pages_.size(); ++i) {
    // With a width of 400 and position_ at 0.25, page 0 sits at -100 and page 1 at 300.
    pages_[i]->setGeometry(static_cast<int>(std::lround((static_cast<double>(i) - position_) * w)),
                           0, w, height());
  }
  if (back_ && forward_) {
    const QSize size = back_->sizeHint();
    const int y = (height() - size.height()) / 2;
    back_->setGeometry(options_.arrowInset, y, size.width(), size.height());
    forward_->setGeometry(w - options_.arrowInset - size.width(), y, size.width(), size.height());
    // Judged by target_, so the forward arrow goes faint while the last page is still sliding in.
    back_->setEnabled(target_ > 0);
    forward_->setEnabled(target_ < count() - 1);
  }
}

QColor PagedView::dotColor(int index) const {
  const bool active = index == currentIndex();
  // Each colour is overridden on its own: with just one given, the other still comes from the
  // theme.
  if (active && options_.activeDot) return *options_.activeDot;
  if (!active && options_.inactiveDot) return *options_.inactiveDot;
  const ThemeColors& colors = Theme::colorsAt(*this);
  const bool light = AppColors::brightnessAt(*this) == Brightness::Light;
  if (active) return QColor::fromRgba(colors.accentText);
  return QColor::fromRgba(light ? AppColors::colorAliceBlue : colors.divider);
}

QVector<QRectF> PagedView::dotRects() const {
  const double u = DisplayMetricUtils::getScaledSize(*this, 2.5, 400.0);
  const double step = 4 * u;  // a diameter of 2u with u on each side
  const double total = step * count();
  const double centreY = height() / 2.0 * (1.0 + options_.dotsAlignmentY);
  QVector<QRectF> rects;
  for (int i = 0; i < count(); ++i) {
    // Three dots with u = 2.5 in a width of 400: step 10, total 30, so the first circle starts at
    // 185 + 2.5 = 187.5 and the next at 197.5.
    const double left = (width() - total) / 2.0 + i * step + u;
    rects.push_back(QRectF(left, centreY - u, 2 * u, 2 * u));
  }
  return rects;
}

void PagedView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

void PagedView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // The ring is painted by the dots widget but depends on the view's focus, so that widget has to
  // be repainted here and on focus out.
  dots_->update();
}

void PagedView::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  dots_->update();
}

void PagedView::keyPressEvent(QKeyEvent* event) {
  // Returning without the base call keeps the key from climbing to the parent, even on the last
  // page, where the clamped move ends where it began.
  if (event->key() == Qt::Key_Right) return next();
  if (event->key() == Qt::Key_Left) return previous();
  QWidget::keyPressEvent(event);
}

}  // namespace zw::frame
