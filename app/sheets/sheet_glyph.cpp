/*
 * Paints the sheets' line icons with QPainter and builds the style sheet of the bare buttons.
 * Shapes are placed at fractions of the logical size, so the same strokes serve whatever size is
 * asked for.
 */
#include "sheets/sheet_glyph.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zw::sheets {

QIcon sheetGlyph(SheetGlyph glyph, const QColor& color, int size) {
  // Drawn at twice the size so that the icon stays sharp on dense screens.
  const qreal scale = 2.0;
  QPixmap pixmap(QSize(size, size) * scale);
  // Set before the painter opens, so that drawing is in logical units: a size of 24 gives a pixmap
  // 48 pixels wide, painted in coordinates 0 to 24.
  pixmap.setDevicePixelRatio(scale);
  // A new pixmap holds undefined pixels, which would show between the strokes.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  QPen pen(color, s / 12.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(pen);
  switch (glyph) {
    case SheetGlyph::History: {
      // A clock face with an arrow turning back.
      const QRectF face(s * 0.2, s * 0.2, s * 0.6, s * 0.6);
      // Angles are in sixteenths of a degree, counterclockwise from three o'clock: the arc runs
      // from 100 to 400 degrees, leaving a gap between 40 and 100.
      painter.drawArc(face, 100 * 16, 300 * 16);
      painter.drawLine(QPointF(s * 0.5, s * 0.35), QPointF(s * 0.5, s * 0.5));
      painter.drawLine(QPointF(s * 0.5, s * 0.5), QPointF(s * 0.62, s * 0.6));
      painter.drawLine(QPointF(s * 0.2, s * 0.32), QPointF(s * 0.3, s * 0.45));
      break;
    }
    case SheetGlyph::Close:
      painter.drawLine(QPointF(s * 0.25, s * 0.25), QPointF(s * 0.75, s * 0.75));
      painter.drawLine(QPointF(s * 0.75, s * 0.25), QPointF(s * 0.25, s * 0.75));
      break;
    case SheetGlyph::Copy:
      painter.drawRoundedRect(QRectF(s * 0.32, s * 0.3, s * 0.48, s * 0.56), s * 0.06, s * 0.06);
      painter.drawPolyline(QPolygonF(
          {QPointF(s * 0.2, s * 0.72), QPointF(s * 0.2, s * 0.14), QPointF(s * 0.64, s * 0.14)}));
      break;
    case SheetGlyph::OpenInNew: {
      QPainterPath box;
      box.moveTo(s * 0.45, s * 0.2);
      box.lineTo(s * 0.2, s * 0.2);
      box.lineTo(s * 0.2, s * 0.8);
      box.lineTo(s * 0.8, s * 0.8);
      box.lineTo(s * 0.8, s * 0.55);
      painter.drawPath(box);
      painter.drawLine(QPointF(s * 0.45, s * 0.55), QPointF(s * 0.82, s * 0.18));
      painter.drawPolyline(QPolygonF(
          {QPointF(s * 0.58, s * 0.18), QPointF(s * 0.82, s * 0.18), QPointF(s * 0.82, s * 0.42)}));
      break;
    }
  }
  painter.end();
  return QIcon(pixmap);
}

QString glyphButtonStyle(const QColor& focus) {
  // The transparent border keeps the ring's 2 pixels reserved, so focus changes only a colour and
  // the glyph doesn't shift.
  return QStringLiteral(
             "QToolButton { border: 2px solid transparent; border-radius: 5px;"
             " background: transparent; }"
             "QToolButton:hover { background: rgba(127, 127, 127, 40); }"
             "QToolButton:focus { border-color: %1; }")
      .arg(focus.name());
}

}  // namespace zw::sheets
