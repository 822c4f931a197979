/*
 * Feeds images from a Qt Multimedia camera to a callback. QtCamera::open moves the two callbacks
 * into a device object, whose constructor picks a camera and wires it through the capture session
 * to the video sink. Frames flow only after start(), since running_ gates them until stop() clears
 * it again.
 */
#include "camera/qt_camera.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace zw::frame {
namespace {

class QtCameraDevice : public CameraDevice {
 public:
  QtCameraDevice(std::function<void(const QImage&)> onFrame,
                 std::function<void(const QString&)> onError)
      : onFrame_(std::move(onFrame)), onError_(std::move(onError)) {
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    // With no video input, camera_ stays null and nothing is connected: isAvailable() is false,
    // and start() and stop() merely flip running_.
    if (cameras.isEmpty()) return;
    QCameraDevice chosen = QMediaDevices::defaultVideoInput();
    for (const QCameraDevice& camera : cameras) {
      // There is no break, so of several back cameras the last listed wins; without one, the
      // system default stays.
      if (camera.position() == QCameraDevice::BackFace) chosen = camera;
    }
    camera_ = std::make_unique<QCamera>(chosen);
    session_.setCamera(camera_.get());
    session_.setVideoSink(&sink_);
    QObject::connect(camera_.get(), &QCamera::errorOccurred, camera_.get(),
                     [this](QCamera::Error, const QString& text) {
                       if (onError_) onError_(text);
                     });
    QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &sink_,
                     [this](const QVideoFrame& frame) {
                       // Drops a frame that is still delivered after stop() has cleared running_.
                       if (running_ && onFrame_) onFrame_(frame.toImage());
                     });
  }
  ~QtCameraDevice() override { stop(); }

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
  std::function<void(const QImage&)> onFrame_;
  std::function<void(const QString&)> onError_;
  QMediaCaptureSession session_;
  QVideoSink sink_;
  // Declared after session_ and sink_, so it is destroyed before them.
  std::unique_ptr<QCamera> camera_;
  bool running_ = false;
};

}  // namespace

std::unique_ptr<CameraDevice> QtCamera::open(std::function<void(const QImage&)> onFrame,
                                             std::function<void(const QString&)> onError) {
  return std::make_unique<QtCameraDevice>(std::move(onFrame), std::move(onError));
}

}  // namespace zw::frame
