/*
 * Lays out a row's label above an empty value area and handles selection, focus and painting.
 * Clicks and keys both go through setSelected, which stores the state, lets the subclass adapt
 * through showSelected, asks for a repaint and emits the signal last. Painting reads only the
 * selection and the focus, so a change of either has to call update().
 */
#include "sheets/detail_row_box.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "frame/defines/app_colors.h"

namespace zw::sheets {
namespace {

constexpr int kSideSpacing = 8;
constexpr int kLabelSize = 14;

}  // namespace

DetailRowBox::DetailRowBox(const QString& label, QWidget* parent) : QFrame(parent) {
  setFocusPolicy(Qt::StrongFocus);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 2, 4, 4);
  column->setSpacing(2);
  label_ = new RowText(RowText::Mode::ShrinkToOneLine, kLabelSize, this);
  label_->setBullet(true);
  label_->setText(label);
  auto* labelRow = new QHBoxLayout;
  labelRow->setContentsMargins(kSideSpacing, 0, kSideSpacing, 0);
  labelRow->addWidget(label_);
  column->addLayout(labelRow);
  values_ = new QVBoxLayout;
  values_->setContentsMargins(kSideSpacing, 0, kSideSpacing, 0);
  column->addLayout(values_);
}

void DetailRowBox::setSelected(bool selected) {
  // Signals real changes only, so a listener that sets the same state again causes no loop.
  if (selected_ == selected) return;
  selected_ = selected;
  // Runs before the signal, so listeners find the row already in its new form.
  showSelected(selected);
  update();
  emit selectedChanged(selected);
}

void DetailRowBox::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  setSelected(!selected_);
  // The base handler ignores the press, so it still travels on to the parent widget.
  QFrame::mousePressEvent(event);
}

void DetailRowBox::keyPressEvent(QKeyEvent* event) {
  // Keys its button left pass on to the sheet: Enter there is the button's.
  if (hasFocus() && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                     event->key() == Qt::Key_Enter)) {
    setSelected(!selected_);
    // Returning without the base call keeps the key accepted, so the sheet does not act on it as
    // well.
    return;
  }
  QFrame::keyPressEvent(event);
}

void DetailRowBox::focusInEvent(QFocusEvent* event) {
  update();
  QFrame::focusInEvent(event);
}

void DetailRowBox::focusOutEvent(QFocusEvent* event) {
  update();
  QFrame::focusOutEvent(event);
}

void DetailRowBox::paintEvent(QPaintEvent* event) {
  if (selected_ || hasFocus()) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = palette().color(QPalette::Highlight);
    // Selection outweighs focus: alpha 40 of 255 when selected, 20 when only focused.
    tint.setAlpha(selected_ ? 40 : 20);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    // This painter ends with its block, before the focus ring opens another; a widget takes one
    // active painter at a time.
    painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 5, 5);
  }
  if (hasFocus()) {
    // The tint alone is too faint to find the keyboard by: the look's ring,
    // as a settings tile has.
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
  }
  QFrame::paintEvent(event);
}

}  // namespace zw::sheets
