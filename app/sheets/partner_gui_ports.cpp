/*
 * Carries a partner flow's questions from its worker to the GUI thread. Each prompt packs its
 * arguments into a function that makes a sheet's task, hands it to callOnGui with the shared
 * context, and returns the answer. The overlay goes through a progress port instead and asks
 * nothing.
 */
#include "sheets/partner_gui_ports.h"

#include "bridge/gui_call.h"
#include "frame/defines/translations.h"
#include "sheets/partner_signing_sheet.h"

namespace zw::sheets {

GuiPartnerPrompts::GuiPartnerPrompts(QObject* context, ChooseKeystore chooseKeystore,
                                     AskPassword askPassword, frame::Navigator* navigator)
    : context_(context),
      chooseKeystore_(std::move(chooseKeystore)),
      askPassword_(std::move(askPassword)),
      navigator_(navigator) {}

std::optional<keystore::Keystore> GuiPartnerPrompts::chooseKeystore(const std::string& origin) {
  // The function holds its own copies of the callback and the converted origin, so it refers to
  // nothing on the worker's stack.
  std::function<QCoro::Task<std::optional<keystore::Keystore>>()> ask =
      [choose = chooseKeystore_, asker = QString::fromStdString(origin)] { return choose(asker); };
  return bridge::callOnGui<std::optional<keystore::Keystore>>(context_, ask);
}

bool GuiPartnerPrompts::confirmAuthentication(const wallet::AuthenticationSummary& summary) {
  // The weak pointer is read only when the question opens; a navigator gone by then gives null,
  // which means the application's own.
  QPointer<frame::Navigator> navigator = navigator_;
  std::function<QCoro::Task<bool>()> ask = [summary, navigator]() {
    return PartnerSigningSheet::ask(summary, navigator.data());
  };
  return bridge::callOnGui<bool>(context_, ask);
}

std::optional<SecretBuffer> GuiPartnerPrompts::askPassword() {
  return bridge::callOnGui<std::optional<SecretBuffer>>(context_, askPassword_);
}

bool GuiPartnerPrompts::confirmSigning(const wallet::SigningSummary& summary) {
  QPointer<frame::Navigator> navigator = navigator_;
  std::function<QCoro::Task<bool>()> ask = [summary, navigator]() {
    return PartnerSigningSheet::ask(summary, navigator.data());
  };
  return bridge::callOnGui<bool>(context_, ask);
}

// The text is translated once, here, so showWaiting only reads a constant string when a worker
// calls it.
FeedbackPartnerOverlay::FeedbackPartnerOverlay(QObject* context)
    : waiting_(frame::tr_("external_interface_generic_waiting")), progress_(context) {}

void FeedbackPartnerOverlay::showWaiting() { progress_.show(waiting_, /*mask=*/true); }

// Only our own overlay: an error or a sheet that replaced it stays.
void FeedbackPartnerOverlay::dismiss() { progress_.dismiss(); }

}  // namespace zw::sheets
