#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <optional>

#include "frame/defines/qr_image_decoder.h"

namespace zw::home {

// Reads the text of a QR code from an image file, off the GUI thread.
class QrFileReader {
 public:
  // The code's text; nothing when the file cannot be read, is not a PNG,
  // JPEG or GIF picture, is over the decoder's bounds, or holds no readable
  // QR code. Never throws. Only the reason of a failure is logged, never
  // what the code held.
  static QCoro::Task<std::optional<QString>> readFile(QString path,
                                                      frame::QrDecodeLimits limits = {});
};

}  // namespace zw::home
