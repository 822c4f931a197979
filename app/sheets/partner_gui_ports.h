#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "bridge/gui_call.h"
#include "common/secure_memory.h"
#include "keystore/keystore.h"
#include "wallet/partner/partner_ports.h"
#include "frame/widget/feedback.h"
#include "frame/widget/navigator.h"

namespace zw::sheets {

// The person-facing ports of the partner flows, for a flow running on a
// worker: each question opens its sheet on the GUI thread and the worker
// waits for the answer. The keystore choice and the password come from the
// sheets the caller names; the confirmations (a session, a signature) are
// PartnerSigningSheet.
class GuiPartnerPrompts final : public wallet::PartnerPrompts {
 public:
  // Given the origin of the service that asks.
  using ChooseKeystore =
      std::function<QCoro::Task<std::optional<keystore::Keystore>>(QString asker)>;
  // The typed password, or nothing when the sheet was dismissed.
  using AskPassword = std::function<QCoro::Task<std::optional<SecretBuffer>>()>;

  // Made on the GUI thread. `context` lives there (the window); when it
  // goes, a waiting flow ends with bridge::GuiGoneError, and so does each
  // question the flow asks after.
  GuiPartnerPrompts(QObject* context, ChooseKeystore chooseKeystore, AskPassword askPassword,
                    frame::Navigator* navigator = nullptr);

  std::optional<keystore::Keystore> chooseKeystore(const std::string& origin) override;
  bool confirmAuthentication(const wallet::AuthenticationSummary& summary) override;
  std::optional<SecretBuffer> askPassword() override;
  bool confirmSigning(const wallet::SigningSummary& summary) override;

 private:
  bridge::GuiContext context_;
  ChooseKeystore chooseKeystore_;
  AskPassword askPassword_;
  QPointer<frame::Navigator> navigator_;
};

// The waiting overlay: the progress of the one feedback slot over a mask,
// with the waiting text, put up and taken down from any thread (the flow's
// worker); it goes down with the port at the latest.
class FeedbackPartnerOverlay final : public wallet::PartnerOverlay {
 public:
  // Made on the GUI thread; `context` is of that thread.
  explicit FeedbackPartnerOverlay(QObject* context);
  void showWaiting() override;
  void dismiss() override;

 private:
  const QString waiting_;
  frame::ProgressPort progress_;
};

}  // namespace zw::sheets
