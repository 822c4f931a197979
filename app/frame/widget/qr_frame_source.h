#pragma once

#include <QImage>
#include <QObject>
#include <memory>

namespace zw::frame {

// Where the QR scanners get their pictures: the camera, or what a test
// feeds in. Frames arrive on the GUI thread.
class QrFrameSource : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // False when there is nothing to scan with (no camera).
  virtual bool isAvailable() const = 0;
  virtual void start() = 0;
  virtual void stop() = 0;

 signals:
  void frameReady(const QImage& frame);
};

// The back camera when the machine names one, else its default camera.
std::unique_ptr<QrFrameSource> makeCameraFrameSource();

}  // namespace zw::frame
