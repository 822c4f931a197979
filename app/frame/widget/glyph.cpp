/*
 * Draws each glyph as line work on a grid of 24 by 24 units and hands it out as a pixmap or an
 * icon in the size, colour and pixel ratio asked for. The icon is built from pixmaps, and a pixmap
 * sets up the painter (scale, pen, no fill) before the shape is drawn. The shapes rely on that
 * state: they name no colour, width or scale of their own.
 */
#include "frame/widget/glyph.h"

#include <QPainter>
#include <QPainterPath>

namespace zw::frame {
namespace {

// `dir` mirrors the x offsets about the centre, 12: forward puts the tip at x 19 and the ends of
// the head at 13, back puts them at 5 and 11.
void arrow(QPainter& p, bool forward) {
  const qreal dir = forward ? 1 : -1;
  p.drawLine(QPointF(12 - 7 * dir, 12), QPointF(12 + 7 * dir, 12));
  p.drawLine(QPointF(12 + 7 * dir, 12), QPointF(12 + 1 * dir, 6));
  p.drawLine(QPointF(12 + 7 * dir, 12), QPointF(12 + 1 * dir, 18));
}

// Coordinates are grid units, and the pen reaches 1 unit to each side of a line, so a point closer
// than that to 0 or 24 is cut at the edge. There is no default case: a value without its own case
// leaves the pixmap blank.
void draw(QPainter& p, Glyph glyph) {
  switch (glyph) {
    case Glyph::Close:
      p.drawLine(QPointF(6, 6), QPointF(18, 18));
      p.drawLine(QPointF(18, 6), QPointF(6, 18));
      break;
    case Glyph::ArrowBack:
      arrow(p, false);
      break;
    case Glyph::ArrowForward:
      arrow(p, true);
      break;
    case Glyph::Visibility: {
      QPainterPath eye;
      eye.moveTo(2, 12);
      // A quadratic curve goes only halfway to its control point: with the ends at y 12 and the
      // control at 2, the lid peaks at y 7.
      eye.quadTo(12, 2, 22, 12);
      eye.quadTo(12, 22, 2, 12);
      p.drawPath(eye);
      p.drawEllipse(QPointF(12, 12), 3.2, 3.2);
      break;
    }
    case Glyph::Backspace: {
      QPainterPath key;
      key.moveTo(8, 5);
      key.lineTo(21, 5);
      key.lineTo(21, 19);
      key.lineTo(8, 19);
      key.lineTo(2, 12);
      key.closeSubpath();
      p.drawPath(key);
      p.drawLine(QPointF(11, 9), QPointF(17, 15));
      p.drawLine(QPointF(17, 9), QPointF(11, 15));
      break;
    }
    case Glyph::Fingerprint:
      for (int r = 3; r <= 9; r += 3) {
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at 20 and spanning 300 degrees, each ring stays open on the right.
        p.drawArc(QRectF(12 - r, 12 - r, 2 * r, 2 * r), 20 * 16, 300 * 16);
      }
      p.drawLine(QPointF(12, 11), QPointF(12, 16));
      break;
    case Glyph::Check:
      p.drawLine(QPointF(4, 13), QPointF(9.5, 18));
      p.drawLine(QPointF(9.5, 18), QPointF(20, 6.5));
      break;
    case Glyph::Error:
      p.drawEllipse(QPointF(12, 12), 9, 9);
      p.drawLine(QPointF(12, 7), QPointF(12, 13));
      // With the round cap a point shows as a dot as wide as the pen.
      p.drawPoint(QPointF(12, 16.5));
      break;
    case Glyph::Info:
      p.drawEllipse(QPointF(12, 12), 9, 9);
      p.drawLine(QPointF(12, 11), QPointF(12, 17));
      p.drawPoint(QPointF(12, 7.5));
      break;
    case Glyph::Warning:
      p.drawPolygon(QPolygonF({QPointF(12, 3.5), QPointF(21.5, 20), QPointF(2.5, 20)}));
      p.drawLine(QPointF(12, 9.5), QPointF(12, 14));
      p.drawPoint(QPointF(12, 17));
      break;
    case Glyph::Refresh:
      p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 290 * 16);
      p.drawLine(QPointF(16, 4.1), QPointF(16.2, 8.6));
      p.drawLine(QPointF(16.2, 8.6), QPointF(11.8, 8.4));
      break;
    case Glyph::Copy:
      p.drawRoundedRect(QRectF(8, 8, 12, 13), 1.5, 1.5);
      p.drawPolyline(QPolygonF({QPointF(5, 16), QPointF(5, 3), QPointF(16, 3)}));
      break;
    case Glyph::Edit:
      p.drawPolygon(QPolygonF({QPointF(4, 20), QPointF(5, 15.5), QPointF(16, 4.5), QPointF(19.5, 8),
                               QPointF(8.5, 19)}));
      p.drawLine(QPointF(13.5, 7), QPointF(17, 10.5));
      break;
    case Glyph::Lock:
      p.drawRoundedRect(QRectF(5, 10, 14, 11), 1.5, 1.5);
      // The box's middle is at y 8, so the half ellipse ends at (8, 8) and (16, 8), where the two
      // legs take over down to the body.
      p.drawArc(QRectF(8, 3, 8, 10), 0, 180 * 16);
      p.drawLine(QPointF(8, 8), QPointF(8, 10));
      p.drawLine(QPointF(16, 8), QPointF(16, 10));
      break;
    case Glyph::Wallet:
      p.drawRoundedRect(QRectF(3, 6, 18, 14), 2, 2);
      p.drawRoundedRect(QRectF(14, 11, 7, 5), 1, 1);
      p.drawLine(QPointF(5, 6), QPointF(16, 3));
      break;
    case Glyph::Settings:
      p.drawEllipse(QPointF(12, 12), 3, 3);
      for (int i = 0; i < 8; ++i) {
        // Saved and restored for each tooth, or the moves and turns would add up from one to the
        // next.
        p.save();
        p.translate(12, 12);
        p.rotate(45.0 * i);
        p.drawLine(QPointF(0, -6), QPointF(0, -9));
        p.restore();
      }
      p.drawEllipse(QPointF(12, 12), 6, 6);
      break;
    case Glyph::Add:
      p.drawLine(QPointF(12, 5), QPointF(12, 19));
      p.drawLine(QPointF(5, 12), QPointF(19, 12));
      break;
    case Glyph::QrScan:
      // The four corners of a scan window around a small code.
      p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(3, 3), QPointF(8, 3)}));
      p.drawPolyline(QPolygonF({QPointF(16, 3), QPointF(21, 3), QPointF(21, 8)}));
      p.drawPolyline(QPolygonF({QPointF(21, 16), QPointF(21, 21), QPointF(16, 21)}));
      p.drawPolyline(QPolygonF({QPointF(8, 21), QPointF(3, 21), QPointF(3, 16)}));
      p.drawRect(QRectF(7.5, 7.5, 3.5, 3.5));
      p.drawRect(QRectF(13, 7.5, 3.5, 3.5));
      p.drawRect(QRectF(7.5, 13, 3.5, 3.5));
      p.drawPoint(QPointF(15, 15));
      break;
    case Glyph::Bell: {
      // A bell with its clapper below and its hanger above.
      QPainterPath bell;
      bell.moveTo(6, 16.5);
      bell.lineTo(6, 11);
      // The curve tops out at y 5.75, just under the hanger's lower end at 5.5.
      bell.cubicTo(6, 4, 18, 4, 18, 11);
      bell.lineTo(18, 16.5);
      bell.lineTo(19.5, 18);
      bell.lineTo(4.5, 18);
      bell.closeSubpath();
      p.drawPath(bell);
      p.drawArc(QRectF(10, 18, 4, 3.5), 180 * 16, 180 * 16);
      p.drawLine(QPointF(12, 3), QPointF(12, 5.5));
      break;
    }
    case Glyph::TouchApp: {
      // A hand whose forefinger points up at what is to be tapped.
      p.drawArc(QRectF(5.5, 1.5, 7, 7), 0, 180 * 16);
      QPainterPath hand;
      hand.moveTo(7.5, 15.5);
      hand.lineTo(7.5, 5.5);
      hand.quadTo(9, 3.5, 10.5, 5.5);
      hand.lineTo(10.5, 11.5);
      hand.lineTo(16.5, 12.5);
      hand.quadTo(19.5, 13, 19, 16);
      hand.lineTo(18, 21.5);
      hand.lineTo(10, 21.5);
      hand.lineTo(5, 16.5);
      hand.quadTo(5.5, 14.5, 7.5, 15.5);
      p.drawPath(hand);
      break;
    }
  }
}

}  // namespace

QPixmap glyphPixmap(Glyph glyph, int size, const QColor& color, qreal devicePixelRatio) {
  // At least one pixel, since a painter cannot open on an empty pixmap.
  const int device = qMax(1, qRound(size * devicePixelRatio));
  QPixmap pixmap(device, device);
  // A new pixmap's contents are undefined until filled.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Scaled from the rounded pixel count, so the grid fills the pixmap exactly: size 15 at ratio
  // 1.5 gives 23 pixels and a scale of 23/24. The pen scales along.
  p.scale(device / 24.0, device / 24.0);
  QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  draw(p, glyph);
  p.end();
  // Set after painting: a painter opened on a pixmap with ratio 2 would apply that on top of the
  // scale above and draw the glyph twice too large.
  pixmap.setDevicePixelRatio(devicePixelRatio);
  return pixmap;
}

// The colour is fixed in the pixmaps, so a change of colour needs a new icon. Size 24 holds 24 and
// 48 pixel versions.
QIcon glyphIcon(Glyph glyph, const QColor& color, int size) {
  QIcon icon;
  for (const qreal ratio : {1.0, 2.0}) icon.addPixmap(glyphPixmap(glyph, size, color, ratio));
  return icon;
}

}  // namespace zw::frame
