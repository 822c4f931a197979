/*
 * Turns a text into a QR picture and keeps that picture between paints. setText(), setDarkColor()
 * and wipe() drop image_ and ask for a repaint; paintEvent() then builds it again through
 * render(), sized in device pixels. render() is static and touches no widget state.
 */
#include "frame/widget/qr_code_widget.h"

#include <qrencode.h>

#include <QPainter>
#include <memory>

#include "frame/defines/secret_text.h"

namespace zw::frame {
namespace {

constexpr int kQuietModules = 4;

struct QrFree {
  void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

QrCodeWidget::QrCodeWidget(QWidget* parent) : QWidget(parent) {
  setMinimumSize(96, 96);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void QrCodeWidget::setText(const QString& text) {
  text_ = text;
  image_ = QImage();
  update();
}

void QrCodeWidget::wipe() {
  if (!image_.isNull()) image_.fill(Qt::white);
  image_ = QImage();
  wipeText(text_);
  update();
}

void QrCodeWidget::setDarkColor(QColor color) {
  dark_ = color;
  image_ = QImage();
  update();
}

QImage QrCodeWidget::render(const QString& text, int side, QColor dark) {
  QByteArray utf8 = text.toUtf8();
  std::unique_ptr<QRcode, QrFree> code(QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M));
  // The code may show a secret: neither the text's copy nor the modules
  // outlive the drawing.
  secureWipe(utf8.data(), static_cast<std::size_t>(utf8.size()));
  if (!code) return {};

  const int modules = code->width + 2 * kQuietModules;
  // Whole pixels per module keep the edges sharp: 25 modules plus the margin make 33, so a side of
  // 160 gives scale 4 and an image of 132. The floor of 1 can make the image wider than `side`.
  const int scale = std::max(1, side / modules);
  QImage image(modules * scale, modules * scale, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width; ++x) {
      if (code->data[y * code->width + x] & 1) {
        painter.fillRect((x + kQuietModules) * scale, (y + kQuietModules) * scale, scale, scale,
                         dark);
      }
    }
  }
  secureWipe(code->data, static_cast<std::size_t>(code->width) * code->width);
  return image;
}

void QrCodeWidget::paintEvent(QPaintEvent*) {
  const int side = std::min(width(), height());
  const qreal ratio = devicePixelRatioF();
  const int pixels = static_cast<int>(side * ratio);
  // A cached image is kept while it fits and fills at least half the room, so small resizes don't
  // encode again.
  if (image_.isNull() || image_.width() > pixels || image_.width() < pixels / 2) {
    image_ = render(text_, pixels, dark_);
  }
  if (image_.isNull()) return;
  QPainter painter(this);
  const QRect target((width() - side) / 2, (height() - side) / 2, side, side);
  painter.fillRect(target, Qt::white);
  // Back to logical units, so one image pixel lands on one device pixel: 264 pixels at ratio 2 are
  // drawn 132 wide.
  const int drawn = static_cast<int>(image_.width() / ratio);
  painter.drawImage(
      QRect(target.x() + (side - drawn) / 2, target.y() + (side - drawn) / 2, drawn, drawn),
      image_);
}

}  // namespace zw::frame
