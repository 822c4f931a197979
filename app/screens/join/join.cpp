/*
 * Holds two full-size pages side by side and slides from the first to the second. One number,
 * position_, runs from 0 to 1 and fixes the whole layout through place(), which the animation and
 * resizing both call.
 */
#include "screens/join/join.h"

#include <QVariantAnimation>

#include "screens/join/join_create_key_widget.h"
#include "screens/join/join_terms_widget.h"
#include "frame/widget/paged_view.h"

namespace zw::screens {

Join::Join(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("join"));
  setAutoFillBackground(true);
  terms_ = new JoinTermsWidget([this] { gotoCreateKey(); }, this);
  createKey_ = new JoinCreateKeyWidget(this);
  place(0.0);
}

void Join::resizeEvent(QResizeEvent*) { place(position_); }

void Join::place(double position) {
  position_ = position;
  // At width 800 and position 0.25 the offset is 200: the terms start at -200 and the form at 600.
  const int offset = static_cast<int>(position * width());
  terms_->setGeometry(-offset, 0, width(), height());
  createKey_->setGeometry(width() - offset, 0, width(), height());
  // A page wholly out of view is hidden, which also keeps it out of the tab order.
  terms_->setVisible(position < 1.0);
  createKey_->setVisible(position > 0.0);
}

void Join::gotoCreateKey() {
  // A repeated call during or after the slide starts no second animation.
  if (page_ == 1) return;
  page_ = 1;
  auto* move = new QVariantAnimation(this);
  move->setDuration(kPageMs);
  move->setStartValue(position_);
  move->setEndValue(1.0);
  move->setEasingCurve(frame::PagedView::fastOutSlowIn());
  connect(move, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { place(value.toDouble()); });
  // A connection, not a wait: should the screen close mid-move, the
  // animation goes with it and nothing is left waiting for its end.
  connect(move, &QAbstractAnimation::finished, this, [this] {
    // The form is surely visible before its field takes the focus.
    place(1.0);
    createKey_->nameField()->lineEdit()->setFocus();
  });
  move->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace zw::screens
