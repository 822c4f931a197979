#pragma once

#include <QImage>
#include <QObject>
#include <QStringList>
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
  // The translation key of what the scanner shows while it is unavailable.
  virtual const char* unavailableKey() const { return "qr_scan_no_camera"; }
  virtual void start() = 0;
  virtual void stop() = 0;

 signals:
  void frameReady(const QImage& frame);
};

// The back camera when the machine names one, else its default camera,
// through the camera plugin ("zw_camera.so"), loaded on the first call.
// When the plugin cannot be loaded the source is unavailable and says so
// ("qr_scan_camera_unavailable").
std::unique_ptr<QrFrameSource> makeCameraFrameSource();

// Whether the camera plugin has been loaded into the process.
bool isCameraPluginLoaded();
// Where the camera plugin is looked for, in order; empty: next to the
// program, then in the build tree (tests).
void setCameraPluginPaths(QStringList paths);

}  // namespace zw::frame
