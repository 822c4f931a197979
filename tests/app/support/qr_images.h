#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <filesystem>

namespace zw::apptest {

// A QR code of `text` (its UTF-8 bytes), `scale` pixels a module, with the
// quiet zone of four modules, black on white.
QImage qrImage(const QString& text, int scale = 6);
// An EAN-13 product code: a barcode that is not a QR code.
QImage productCodeImage(const QString& digits = QStringLiteral("5901234123457"));
// `image` encoded as "png", "jpeg" or "gif" (Qt writes no GIF: a black and
// white GIF of our own, with the image's pixels above mid-grey as white).
QByteArray encodeImage(const QImage& image, const char* format);
void writeFile(const std::filesystem::path& path, const QByteArray& bytes);

}  // namespace zw::apptest
