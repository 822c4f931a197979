/*
 * Encodes text with libqrencode and copies the modules into an image, one pixel each.
 */
#include "screen/wallet/sheets/qr_code_image.h"

#include <qrencode.h>

#include <memory>

namespace zw::sheets {

QImage qrCodeImage(const QString& text, const QColor& dark, int quietZone) {
  const QByteArray utf8 = text.toUtf8();
  // Version 0 lets the library pick the smallest code that fits. The deleter frees the code on
  // every return.
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
  if (!code) return {};
  const int modules = code->width;
  // A code of 21 modules with a quiet zone of 4 gives a side of 29, and its first module lands at
  // (4, 4).
  const int side = modules + 2 * quietZone;
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(Qt::white);
  const QRgb ink = dark.rgb();
  for (int y = 0; y < modules; ++y) {
    for (int x = 0; x < modules; ++x) {
      // The lowest bit of each module's byte says whether it is dark.
      if (code->data[y * modules + x] & 1) image.setPixel(x + quietZone, y + quietZone, ink);
    }
  }
  return image;
}

}  // namespace zw::sheets
