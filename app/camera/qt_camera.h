#pragma once

#include <QObject>

#include "frame/widget/camera_plugin.h"

namespace zw::frame {

// The QR scanners' camera as a plugin, on Qt Multimedia.
class QtCamera : public QObject, public CameraPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID ZW_CAMERA_PLUGIN_IID)
  Q_INTERFACES(zw::frame::CameraPlugin)

 public:
  std::unique_ptr<CameraDevice> open(std::function<void(const QImage&)> onFrame,
                                     std::function<void(const QString&)> onError) override;
};

}  // namespace zw::frame
