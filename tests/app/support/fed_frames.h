#pragma once

#include <QImage>
#include <QPointer>
#include <functional>

#include "frame/widget/qr_frame_source.h"
#include "support/app_test_support.h"

namespace zw::apptest {

// Frames handed in by a test in place of a camera.
class FedFrames : public frame::QrFrameSource {
 public:
  bool isAvailable() const override { return true; }
  void start() override { running = true; }
  void stop() override { running = false; }
  void feed(const QImage& image) { emit frameReady(image); }
  bool running = false;
};

// A camera sends frame after frame, and the scanner drops those that come
// while it still decodes one (under a sanitizer's load a frame's decoding
// can outlast any fixed pause): `image` is fed, as a camera would, until
// `taken` answers true or the wait gives up.
inline bool feedUntil(const QPointer<FedFrames>& frames, const QImage& image,
                      const std::function<bool()>& taken) {
  return waitUntil([&] {
    if (frames) frames->feed(image);
    return taken();
  });
}

}  // namespace zw::apptest
