#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <functional>
#include <optional>

#include "wallet/keystore_io/flow_progress.h"
#include "wallet/keystore_io/password_prompt.h"

namespace zw::settings {

// Lets a keystore file flow on a worker ask its passwords on the GUI thread
// (through bridge::callOnGui, the one way a worker asks the person) and
// report its progress there. Made on the GUI thread; used from one worker
// at a time. A question whose GUI side goes away (the program ends) or
// whose sheet fails is answered with nothing, so the worker never waits for
// ever and the flow ends as if cancelled.
class FlowPromptBridge final : public wallet::PasswordPrompt, public wallet::FlowProgress {
 public:
  // The question asked on the GUI thread; nothing when the person gives no
  // password.
  using AskPassword = std::function<QCoro::Task<std::optional<QString>>(wallet::PasswordQuestion)>;
  // Progress, on the GUI thread: the translation key of the step, or the
  // empty text when done.
  using ProgressSink = std::function<void(const QString& key)>;

  FlowPromptBridge(AskPassword ask, ProgressSink progress);

  std::optional<std::string> askPassword(const wallet::PasswordQuestion& question) override;
  void show(wallet::FlowStep step) override;
  void dismiss() override;

 private:
  void post(std::function<void()> job);

  AskPassword ask_;
  ProgressSink progress_;
};

}  // namespace zw::settings
