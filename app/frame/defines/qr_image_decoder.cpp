/*
 * Turns pictures into barcode text by two routes that meet in readCode. Encoded bytes, handed over
 * directly or read whole from a file, pass checks of byte size, format and announced dimensions
 * before their pixels are decoded, and then yield text only for a QR code. An already decoded
 * image goes straight to readCode with every format allowed. The encoded route reports its
 * refusals as QrDecodeError, while the image route returns an empty optional.
 */
#include "frame/defines/qr_image_decoder.h"

// The decoder's text comes back as UTF-8 (the library's coming default).
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <QBuffer>
#include <QImageReader>
#include <fstream>
#include <iterator>
#include <system_error>

#include "frame/defines/image_header.h"

namespace zw::frame {
namespace {

namespace fs = std::filesystem;
using Kind = QrDecodeError::Kind;

std::optional<ScannedCode> readCode(const QImage& picture, ZXing::BarcodeFormats formats) {
  if (picture.isNull()) return std::nullopt;
  // Luminance is all the decoder looks at; one byte a pixel also keeps the
  // copy small.
  const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
  // The view borrows the pixels of `grey`, which must therefore outlive ReadBarcode. QImage pads
  // each row to four bytes, so the stride is passed apart from the width: a row 101 pixels wide
  // takes 104 bytes.
  const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                              ZXing::ImageFormat::Lum, static_cast<int>(grey.bytesPerLine()));
  ZXing::DecodeHints hints;
  hints.setFormats(formats);
  hints.setBinarizer(ZXing::Binarizer::LocalAverage);
  const ZXing::Result result = ZXing::ReadBarcode(view, hints);
  if (!result.isValid()) return std::nullopt;
  return ScannedCode(QString::fromStdString(result.text()),
                     QString::fromStdString(ZXing::ToString(result.format())),
                     result.format() == ZXing::BarcodeFormat::QRCode);
}

}  // namespace

QString QrImageDecoder::decodeBytes(const QByteArray& bytes, const QrDecodeLimits& limits) {
  if (bytes.size() > limits.maxBytes) {
    throw QrDecodeError(Kind::TooLarge, "image file too large.");
  }
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(true);
  const QByteArray format = reader.format();
  if (format != "png" && format != "jpeg" && format != "gif") {
    throw QrDecodeError(Kind::NotAnImage, "Failed to open file.");
  }
  // With the default limits 6000 x 4000 is exactly 24,000,000 pixels and passes, while 6000 x 4001
  // is refused although both sides are under 10000. The product is taken in 64 bits so that large
  // sides cannot overflow an int.
  const auto tooLarge = [&limits](const QSize& size) {
    return size.width() > limits.maxSide || size.height() > limits.maxSide ||
           static_cast<qint64>(size.width()) * size.height() > limits.maxPixels;
  };
  // The header's size (a GIF's whole screen), before any pixel is decoded.
  const QSize size = announcedSize(reader, bytes);
  if (!size.isValid()) throw QrDecodeError(Kind::Damaged, "image header unreadable.");
  if (tooLarge(size)) throw QrDecodeError(Kind::TooLarge, "image dimensions too large.");
  const QImage image = reader.read();
  if (image.isNull()) throw QrDecodeError(Kind::Damaged, "image data unreadable.");
  // Measured again because the first check saw only the announced size. A rotation applied by the
  // reader may swap the sides, which leaves the verdict unchanged.
  if (tooLarge(image.size())) throw QrDecodeError(Kind::TooLarge, "image dimensions too large.");
  auto code = readCode(image, ZXing::BarcodeFormat::QRCode);
  if (!code) throw QrDecodeError(Kind::NoCode, "no QR code found.");
  return code->text;
}

QString QrImageDecoder::decodeFile(const fs::path& path, const QrDecodeLimits& limits) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  // Refused before opening, since opening a pipe for reading could block until a writer comes.
  if (ec || !fs::is_regular_file(path, ec)) {
    throw QrDecodeError(Kind::Unreadable, "file unreadable.");
  }
  if (size > static_cast<uintmax_t>(limits.maxBytes)) {
    throw QrDecodeError(Kind::TooLarge, "image file too large.");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw QrDecodeError(Kind::Unreadable, "file unreadable.");
  QByteArray bytes;
  bytes.resize(static_cast<qsizetype>(size));
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  // A file that shrank after it was measured gives a short count and is refused; one that grew is
  // read only up to the measured size.
  if (in.gcount() != static_cast<std::streamsize>(size)) {
    throw QrDecodeError(Kind::Unreadable, "file unreadable.");
  }
  return decodeBytes(bytes, limits);
}

std::optional<ScannedCode> QrImageDecoder::scanImage(const QImage& image) {
  return readCode(image, ZXing::BarcodeFormat::Any);
}

}  // namespace zw::frame
