#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>

namespace zw::frame {

// Why a picture gave no QR text. `what()` never holds decoded content: a
// QR code may carry a private key.
class QrDecodeError : public std::runtime_error {
 public:
  enum class Kind {
    NotAnImage,  // "Failed to open file."
    Unreadable,  // the file could not be read
    TooLarge,    // over a byte or pixel bound, refused before decoding
    Damaged,     // the image's header was fine, its data was not
    NoCode,      // an image without a readable QR code
  };
  QrDecodeError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// What a still picture yields: the text of the first code found and its
// format.
struct ScannedCode {
  ScannedCode() = default;
  ScannedCode(QString text, QString format, bool isQr)
      : text(std::move(text)), format(std::move(format)), isQr(isQr) {}
  QString text;
  QString format;  // the barcode format's name, as logged
  bool isQr = false;
};

// The bounds every picture from outside is held to before it is decoded:
// the file's size, and each side and the pixel count as the image's header
// states them, so a small file that claims a huge picture is refused
// without allocating it.
struct QrDecodeLimits {
  QrDecodeLimits() = default;
  qint64 maxBytes = 20 * 1024 * 1024;
  int maxSide = 10000;
  qint64 maxPixels = 24'000'000;
};

// Reads QR codes from pictures. Pure functions, safe on any thread.
class QrImageDecoder {
 public:
  // The QR text of an encoded picture, recognised by its content as PNG,
  // JPEG or GIF (a file name plays no part). Throws QrDecodeError.
  static QString decodeBytes(const QByteArray& bytes, const QrDecodeLimits& limits = {});
  // The same for a file, whose size is checked before it is read.
  static QString decodeFile(const std::filesystem::path& path, const QrDecodeLimits& limits = {});

  // The first code of any barcode format in a decoded picture (a camera
  // frame); nothing when there is none.
  static std::optional<ScannedCode> scanImage(const QImage& image);
};

}  // namespace zw::frame
