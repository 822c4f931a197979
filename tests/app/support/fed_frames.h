#pragma once

#include <QImage>

#include "frame/widget/qr_frame_source.h"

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

}  // namespace zw::apptest
