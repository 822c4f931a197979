// The camera behind the QR scanners: the camera plugin, loaded the first
// time a scanner opens.
#include "common/log.h"
#include "frame/defines/plugin_loader.h"
#include "frame/widget/camera_plugin.h"
#include "frame/widget/qr_frame_source.h"

namespace zw::frame {
namespace {

constexpr auto kCameraPluginFile = "zw_camera.so";

CameraPlugin* gCameraPlugin = nullptr;
QStringList gCameraPluginPaths;

// The plugin, loading it on the first call; nullptr when it cannot be
// loaded (tried again on the next call).
CameraPlugin* cameraPlugin() {
  if (gCameraPlugin) return gCameraPlugin;
  const QStringList paths =
      gCameraPluginPaths.isEmpty()
          ? pluginPaths(QString::fromLatin1(kCameraPluginFile),
                        QStringLiteral(ZW_CAMERA_PLUGIN_BUILD_PATH))
          : gCameraPluginPaths;
  QString failure;
  gCameraPlugin = loadPlugin<CameraPlugin>(paths, failure);
  if (!gCameraPlugin) {
    logCaughtFailure(LogChannel::Main, "camera : the plugin cannot be loaded: ",
                     failure.toStdString());
  }
  return gCameraPlugin;
}

class CameraFrameSource : public QrFrameSource {
 public:
  CameraFrameSource() {
    CameraPlugin* plugin = cameraPlugin();
    if (!plugin) return;
    pluginLoaded_ = true;
    // The device dies with this source, so it never calls a source that
    // is gone.
    device_ = plugin->open(
        [this](const QImage& frame) { emit frameReady(frame); },
        [](const QString& text) {
          logCaughtFailure(LogChannel::Main, "camera : ", text.toStdString());
        });
  }

  bool isAvailable() const override { return device_ && device_->isAvailable(); }
  const char* unavailableKey() const override {
    return pluginLoaded_ ? QrFrameSource::unavailableKey() : "qr_scan_camera_unavailable";
  }
  void start() override {
    if (device_) device_->start();
  }
  void stop() override {
    if (device_) device_->stop();
  }

 private:
  bool pluginLoaded_ = false;
  std::unique_ptr<CameraDevice> device_;
};

}  // namespace

std::unique_ptr<QrFrameSource> makeCameraFrameSource() {
  return std::make_unique<CameraFrameSource>();
}

bool isCameraPluginLoaded() { return gCameraPlugin != nullptr; }

void setCameraPluginPaths(QStringList paths) { gCameraPluginPaths = std::move(paths); }

}  // namespace zw::frame
