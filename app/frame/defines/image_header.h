#pragma once

#include <QByteArray>
#include <QImageReader>
#include <QSize>

namespace zw::frame {

// The largest picture `reader` will allocate for `bytes`, as far as the
// header tells before any pixel is decoded. A reader announces a GIF's first
// frame, but read() allocates the whole screen the GIF's header names
// (bytes 6 to 9, little-endian): 35 bytes can ask for 60000 x 500. Checked
// against the caller's own bound, this stands in for
// QImageReader::setAllocationLimit, which is one setting for the whole
// process: each caller's bound would hold every other reader, on any thread.
inline QSize announcedSize(QImageReader& reader, const QByteArray& bytes) {
  const QSize frame = reader.size();
  if (!frame.isValid() || reader.format() != "gif" || bytes.size() < 10) return frame;
  const auto byte = [&bytes](int i) { return static_cast<unsigned char>(bytes[i]); };
  return frame.expandedTo(QSize(byte(6) | byte(7) << 8, byte(8) | byte(9) << 8));
}

}  // namespace zw::frame
