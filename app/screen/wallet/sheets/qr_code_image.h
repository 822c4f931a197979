#pragma once

#include <QColor>
#include <QImage>
#include <QString>

namespace zw::sheets {

// `text` as a QR code (UTF-8, error correction level M), one pixel per
// module with a quiet zone of `quietZone` modules around it: dark modules
// in `dark`, the rest white. Scale it with Qt::FastTransformation so the
// modules stay sharp. A null image when the text cannot be encoded.
QImage qrCodeImage(const QString& text, const QColor& dark, int quietZone = 4);

}  // namespace zw::sheets
