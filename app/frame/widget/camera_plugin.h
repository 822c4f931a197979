#pragma once

// The seam between the QR scanners and the camera. The camera (Qt
// Multimedia, and the sound server's libraries it brings along) is a plugin
// loaded the first time a scanner opens, so starting the wallet never maps
// it. This header is all the two sides share: plain interfaces, no
// signals, nothing of the wallet's own libraries, so the plugin links Qt
// alone.

#include <QImage>
#include <QtPlugin>
#include <functional>
#include <memory>

namespace zw::frame {

// One opened camera; stopped when destroyed.
class CameraDevice {
 public:
  virtual ~CameraDevice() = default;
  // False when the machine has no camera to open.
  virtual bool isAvailable() const = 0;
  virtual void start() = 0;
  virtual void stop() = 0;
};

class CameraPlugin {
 public:
  virtual ~CameraPlugin() = default;
  // The back camera when the machine names one, else its default camera.
  // While it runs, each frame goes to `onFrame`, and what goes wrong to
  // `onError`, on the GUI thread.
  virtual std::unique_ptr<CameraDevice> open(std::function<void(const QImage&)> onFrame,
                                             std::function<void(const QString&)> onError) = 0;
};

}  // namespace zw::frame

#define ZW_CAMERA_PLUGIN_IID "org.zorwallet.CameraPlugin/1"
Q_DECLARE_INTERFACE(zw::frame::CameraPlugin, ZW_CAMERA_PLUGIN_IID)
