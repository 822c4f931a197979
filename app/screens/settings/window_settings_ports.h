#pragma once

#include <QPointer>
#include <QWidget>

#include "screens/settings/settings_ports.h"

namespace zw::settings {

// The settings' questions on the real window: PIN pads and confirmations as
// overlays on the navigator `anchor` sits in, routes on the same navigator.
class WindowSettingsPorts final : public SettingsPorts {
 public:
  explicit WindowSettingsPorts(QWidget* anchor) : anchor_(anchor) {}

  QCoro::Task<std::optional<PinAnswer>> askPin(PinRequest request) override;
  QCoro::Task<std::optional<SecretBuffer>> askPassword(wallet::PasswordQuestion question) override;
  QCoro::Task<std::optional<QString>> chooseKeystoreFile() override;
  QCoro::Task<bool> confirm(QString title, QString message) override;

  QCoro::Task<void> launchSpeedTouch() override;
  void restartAtSplash() override;
  frame::WindowControl* windowControl() override;

 private:
  QPointer<QWidget> anchor_;
};

}  // namespace zw::settings
