// The camera behind the QR scanners, on Qt Multimedia.
#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include "common/log.h"
#include "frame/widget/qr_frame_source.h"

namespace zw::frame {
namespace {

class CameraFrameSource : public QrFrameSource {
 public:
  CameraFrameSource() {
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    if (cameras.isEmpty()) return;
    QCameraDevice chosen = QMediaDevices::defaultVideoInput();
    for (const QCameraDevice& camera : cameras) {
      if (camera.position() == QCameraDevice::BackFace) chosen = camera;
    }
    camera_ = std::make_unique<QCamera>(chosen);
    session_.setCamera(camera_.get());
    session_.setVideoSink(&sink_);
    connect(camera_.get(), &QCamera::errorOccurred, this, [](QCamera::Error, const QString& text) {
      logPrint(LogChannel::Main, "camera : " + text.toStdString());
    });
    connect(&sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
      if (running_) emit frameReady(frame.toImage());
    });
  }

  bool isAvailable() const override { return camera_ != nullptr; }
  void start() override {
    running_ = true;
    if (camera_) camera_->start();
  }
  void stop() override {
    running_ = false;
    if (camera_) camera_->stop();
  }

 private:
  QMediaCaptureSession session_;
  QVideoSink sink_;
  std::unique_ptr<QCamera> camera_;
  bool running_ = false;
};

}  // namespace

std::unique_ptr<QrFrameSource> makeCameraFrameSource() {
  return std::make_unique<CameraFrameSource>();
}

}  // namespace zw::frame
