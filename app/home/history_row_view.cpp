/*
 * Draws one history row and reports when it is activated. Title and time are child labels set once
 * in the constructor, while the background, divider, focus ring and icon circle are painted by
 * hand beneath them. The model never changes after construction, so a different record needs a new
 * row. Mouse and keyboard activation end in the same signal.
 */
#include "home/history_row_view.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "frame/defines/app_colors.h"
#include "home/home_style.h"
#include "frame/widget/glyph.h"

namespace zw::home {
namespace {

using Kind = HistoryRowModel::Kind;

// Failure outranks the kind, here and in glyphOf, so a failed row looks the same whether it was
// sent or received. The 0 for a plain row is fully transparent and is not painted, as paintEvent
// returns before the circle.
QRgb circleColor(const HistoryRowModel& model) {
  if (model.failed) return frame::AppColors::colorRuby;
  switch (model.kind) {
    case Kind::Sent:
      return frame::AppColors::primaryColor;
    case Kind::Received:
      return frame::AppColors::pinkAccentColor;
    case Kind::Rewards:
      return frame::AppColors::colorElectricPurple;
    case Kind::ContractCall:
      return frame::AppColors::colorBotticelli;
    case Kind::Plain:
      break;
  }
  return 0;
}

frame::Glyph glyphOf(const HistoryRowModel& model) {
  if (model.failed) return frame::Glyph::Error;
  switch (model.kind) {
    case Kind::Sent:
      return frame::Glyph::ArrowForward;
    case Kind::Received:
      return frame::Glyph::ArrowBack;
    case Kind::Rewards:
      return frame::Glyph::Add;
    default:
      return frame::Glyph::Settings;
  }
}

}  // namespace

HistoryRowView::HistoryRowView(HistoryRowModel model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
  setObjectName("historyRow");
  setFixedHeight(70);
  // A click gives it the keyboard too, so the detail it opens gives it back.
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setProperty("inkWell", true);
  auto* column = new QVBoxLayout(this);
  // The left margin leaves room for the painted circle, which spans 16 to 48, plus a gap of 16.
  column->setContentsMargins(64, 8, 16, 8);
  column->setSpacing(0);
  auto* title = plainLabel(model_.title, 13, true, this);
  title->setObjectName("historyTitle");
  auto* time = plainLabel(model_.time, 12, false, this);
  time->setObjectName("historyTime");
  column->addWidget(title, 1);
  column->addWidget(time, 1);
}

void HistoryRowView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), themeShade(*this, 200, 900));
  painter.setPen(QPen(themeShade(*this, 100, 800), 1));
  // The divider sits on the last pixel line, y = 69 for the fixed height of 70.
  painter.drawLine(0, height() - 1, width(), height() - 1);
  paintFocusRing(painter, *this, 2);
  // Plain rows end here, after the background and focus ring, and show no icon.
  if (model_.kind == Kind::Plain) return;
  // Centred vertically: (70 - 32) / 2 = 19. The 20-pixel icon is then inset by (32 - 20) / 2 = 6.
  const QRectF circle(16, (height() - 32) / 2.0, 32, 32);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgba(circleColor(model_)));
  painter.drawEllipse(circle);
  const QPixmap icon = frame::glyphPixmap(glyphOf(model_), 20, Qt::white, devicePixelRatioF());
  painter.drawPixmap(QPointF(circle.x() + 6, circle.y() + 6), icon);
}

void HistoryRowView::mouseReleaseEvent(QMouseEvent* event) {
  // Qt sends the release to the widget that was pressed, even when the pointer has left it; the
  // position test lets a person cancel by dragging off the row.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit tapped();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void HistoryRowView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
      event->key() == Qt::Key_Enter) {
    emit tapped();
    return;
  }
  // Other keys go to the base class, which ignores them so that the parent widgets can handle
  // them.
  QWidget::keyPressEvent(event);
}

}  // namespace zw::home
