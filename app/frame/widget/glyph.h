#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace zw::frame {

// The application's icons, drawn as strokes on a 24-unit grid so they stay
// sharp at any size and take any colour. Add a glyph here (and its drawing
// in glyph.cpp) rather than shipping an image.
enum class Glyph {
  Close,
  ArrowBack,
  ArrowForward,
  Visibility,
  Backspace,
  Fingerprint,
  Check,
  Error,
  Info,
  Warning,
  Refresh,
  Copy,
  Edit,
  Lock,
  Wallet,
  Settings,
  Add,
  QrScan,
  TouchApp,
  Bell,
};

// The glyph at `size` logical pixels in `color`, for a screen of `devicePixelRatio`.
QPixmap glyphPixmap(Glyph glyph, int size, const QColor& color, qreal devicePixelRatio = 1.0);
QIcon glyphIcon(Glyph glyph, const QColor& color, int size = 24);

}  // namespace zw::frame
