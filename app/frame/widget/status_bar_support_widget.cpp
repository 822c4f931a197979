/*
 * Wraps one child in a zero-margin column, with a top inset if asked, and paints an optional
 * background behind it.
 */
#include "frame/widget/status_bar_support_widget.h"

#include <QPainter>
#include <QVBoxLayout>

#include "frame/defines/display_metric_utils.h"

namespace zw::frame {

StatusBarSupportWidget::StatusBarSupportWidget(QWidget* child, Options options, QWidget* parent)
    : QWidget(parent), child_(child), options_(std::move(options)) {
  auto* layout = new QVBoxLayout(this);
  const int top =
      options_.useSafeArea ? static_cast<int>(DisplayMetricUtils::deviceStatusBarHeight()) : 0;
  layout->setContentsMargins(0, top, 0, 0);
  layout->addWidget(child_);
  // The fixed size is the whole frame's, inset included: height 100 with a top inset of 20 leaves
  // the child 80.
  if (options_.width) setFixedWidth(*options_.width);
  if (options_.height) setFixedHeight(*options_.height);
}

void StatusBarSupportWidget::paintEvent(QPaintEvent*) {
  if (!options_.decoration) return;
  QPainter p(this);
  p.fillRect(rect(), *options_.decoration);
}

}  // namespace zw::frame
