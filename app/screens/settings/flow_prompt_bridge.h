#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "screens/settings/settings_ports.h"
#include "wallet/keystore_io/flow_progress.h"
#include "wallet/keystore_io/password_prompt.h"

namespace zw::settings {

// Lets a keystore file flow on a worker ask its passwords through the
// person-facing ports on the GUI thread, and report its progress there.
// Made on the GUI thread; used from one worker at a time. A question whose
// GUI side goes away (the program ends) is answered with nothing, so the
// worker never waits for ever.
class FlowPromptBridge final : public wallet::PasswordPrompt, public wallet::FlowProgress {
 public:
  // Progress: the translation key of the step, or the empty text when done.
  using ProgressSink = std::function<void(const QString& key)>;

  FlowPromptBridge(std::shared_ptr<SettingsPorts> ports, ProgressSink progress);

  std::optional<std::string> askPassword(const wallet::PasswordQuestion& question) override;
  void show(wallet::FlowStep step) override;
  void dismiss() override;

 private:
  void post(std::function<void()> job);

  std::shared_ptr<SettingsPorts> ports_;
  ProgressSink progress_;
};

}  // namespace zw::settings
