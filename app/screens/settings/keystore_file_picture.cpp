#include "screens/settings/keystore_file_picture.h"

#include <QPainter>
#include <QPainterPath>

#include "frame/defines/app_colors.h"
#include "frame/widget/glyph.h"

namespace zw::settings {
namespace {

constexpr int kLockSize = 32;
constexpr int kLabelGap = 64;
constexpr int kLabelPixels = 12;

// A sheet of paper with its top right corner folded over, filling the
// picture's height, drawn on a 24-unit grid.
QPainterPath page(qreal scale) {
  QPainterPath path;
  path.moveTo(6, 2);
  path.lineTo(14, 2);
  path.lineTo(20, 8);
  path.lineTo(20, 20);
  path.quadTo(20, 22, 18, 22);
  path.lineTo(6, 22);
  path.quadTo(4, 22, 4, 20);
  path.lineTo(4, 4);
  path.quadTo(4, 2, 6, 2);
  path.closeSubpath();
  // The fold: a cut-out the background shows through.
  QPainterPath fold;
  fold.moveTo(13, 3.5);
  fold.lineTo(13, 9);
  fold.lineTo(18.5, 9);
  fold.closeSubpath();
  return QTransform::fromScale(scale, scale).map(path.subtracted(fold));
}

}  // namespace

KeystoreFilePicture::KeystoreFilePicture(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("keystoreFilePicture"));
  setFixedSize(kSize, kSize);
  setAccessibleName(label());
}

QString KeystoreFilePicture::label() { return QStringLiteral("*.zorkey"); }

void KeystoreFilePicture::paintEvent(QPaintEvent*) {
  using frame::AppColors;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(AppColors::colorBermudaGrey));
  p.drawPath(page(kSize / 24.0));

  const QPixmap lock =
      frame::glyphPixmap(frame::Glyph::Lock, kLockSize, QColor::fromRgba(AppColors::whiteColorA85),
                         devicePixelRatioF());
  p.drawPixmap((kSize - kLockSize) / 2, (kSize - kLockSize) / 2, lock);

  // The label sits below the lock: its line and the gap above it are
  // centred together in the picture.
  QFont font = this->font();
  font.setPixelSize(kLabelPixels);
  font.setWeight(QFont::Bold);
  p.setFont(font);
  p.setPen(QColor::fromRgba(AppColors::whiteColor));
  const int lineHeight = QFontMetrics(font).height();
  const int top = (kSize - kLabelGap - lineHeight) / 2 + kLabelGap;
  p.drawText(QRect(0, top, kSize, lineHeight), Qt::AlignCenter, label());
}

}  // namespace zw::settings
