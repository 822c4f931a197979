/*
 * Draws barcodes in memory and turns pictures into file bytes. A test paints a QR code or a
 * product barcode, passes the picture through encodeImage() for the wanted format, and may store
 * the result with writeFile(). The functions share no state, and the failures they detect are
 * thrown as std::runtime_error.
 */
#include "support/qr_images.h"

#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <qrencode.h>

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace zw::apptest {

QImage qrImage(const QString& text, int scale) {
  const QByteArray bytes = text.toUtf8();
  // Version 0 lets qrencode pick the smallest symbol that fits; text too long for any symbol gives
  // null.
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeData(static_cast<int>(bytes.size()),
                        reinterpret_cast<const unsigned char*>(bytes.constData()), 0, QR_ECLEVEL_M),
      &QRcode_free);
  if (!code) throw std::runtime_error("qrencode failed");
  const int quiet = 4;
  // A 21-module code at scale 6 gives (21 + 8) * 6 = 174 pixels a side.
  const int side = (code->width + 2 * quiet) * scale;
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width; ++x) {
      // Only the lowest bit of a module's byte tells dark from light; the others describe its
      // role.
      if (code->data[y * code->width + x] & 1) {
        painter.fillRect((x + quiet) * scale, (y + quiet) * scale, scale, scale, Qt::black);
      }
    }
  }
  return image;
}

QImage productCodeImage(const QString& digits) {
  const ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::EAN13);
  const ZXing::BitMatrix matrix = writer.encode(digits.toStdString(), 400, 160);
  QImage image(matrix.width(), matrix.height(), QImage::Format_RGB32);
  for (int y = 0; y < matrix.height(); ++y) {
    for (int x = 0; x < matrix.width(); ++x) {
      image.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
  }
  // A quiet zone around the bars.
  QImage framed(image.width() + 80, image.height() + 80, QImage::Format_RGB32);
  framed.fill(Qt::white);
  // The temporary painter ends with this statement, so the drawing is finished before the image is
  // returned.
  QPainter(&framed).drawImage(40, 40, image);
  return framed;
}

namespace {

// A two-colour GIF whose LZW stream is reset every two pixels, so every
// code stays three bits wide: large, but trivially correct.
QByteArray encodeGif(const QImage& image) {
  QByteArray out("GIF89a");
  auto put16 = [&](int value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
  };
  put16(image.width());
  put16(image.height());
  // The low bits hold 1, meaning 2^(1+1) = 4 entries, so the palette must be 12 bytes; pixels use
  // just entries 0 (white) and 1 (black).
  out.append(static_cast<char>(0x81));  // a global table of 4 colours
  out.append('\0');
  out.append('\0');
  const unsigned char palette[12] = {255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  out.append(reinterpret_cast<const char*>(palette), sizeof palette);
  out.append(',');
  put16(0);
  put16(0);
  put16(image.width());
  put16(image.height());
  out.append('\0');
  out.append('\x02');  // minimum code size: clear = 4, end = 5
  QByteArray data;
  uint32_t bits = 0;
  int count = 0;
  // Packs codes lowest bit first: 4, 0, 1 make the byte 0x44 and leave one bit waiting for the
  // next code.
  auto code = [&](int value) {
    bits |= static_cast<uint32_t>(value) << count;
    count += 3;
    while (count >= 8) {
      data.append(static_cast<char>(bits & 0xFF));
      bits >>= 8;
      count -= 8;
    }
  };
  const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  int run = 0;
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* line = grey.constScanLine(y);
    for (int x = 0; x < grey.width(); ++x) {
      // After a clear, the second pixel adds table entry 6; going on would fill the table to 8 and
      // widen the codes. The count runs on across rows, so an odd width does not disturb the
      // pairs.
      if (run++ % 2 == 0) code(4);
      code(line[x] > 127 ? 0 : 1);
    }
  }
  code(5);
  if (count > 0) data.append(static_cast<char>(bits & 0xFF));
  // A length byte precedes each block, hence the limit of 255: 600 bytes go out as 255, 255 and
  // 90. The zero length after the loop ends the data.
  for (qsizetype at = 0; at < data.size(); at += 255) {
    const QByteArray block = data.mid(at, 255);
    out.append(static_cast<char>(block.size()));
    out.append(block);
  }
  out.append('\0');
  out.append(';');
  return out;
}

}  // namespace

QByteArray encodeImage(const QImage& image, const char* format) {
  if (qstrcmp(format, "gif") == 0) return encodeGif(image);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (!writer.write(image)) throw std::runtime_error(writer.errorString().toStdString());
  return bytes;
}

void writeFile(const std::filesystem::path& path, const QByteArray& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.constData(), bytes.size());
  // A failed open leaves the stream in its failed state through write(), so this check reports
  // that too.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace zw::apptest
