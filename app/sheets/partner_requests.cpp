#include "sheets/partner_requests.h"

#include <QPointer>
#include <QStringList>
#include <chrono>

#include "bridge/gui_call.h"
#include "common/log.h"
#include "frame/defines/error_text.h"
#include "frame/defines/translations.h"
#include "frame/widget/close_hold.h"
#include "frame/widget/feedback.h"
#include "services/partner_service.h"
#include "sheets/partner_error_text.h"
#include "sheets/send_turns.h"
#include "wallet/partner/partner_flows.h"

namespace zw::sheets {
namespace {

constexpr std::chrono::milliseconds kShown{2000};

enum class Flow { Delegate, MassDelegate, Authenticate, Bill, Vesk, MassVesk, None };

Flow flowOf(const QString& type) {
  if (type == u"txDelegate" || type == u"txdelegate") return Flow::Delegate;
  if (type == u"massTxDelegate" || type == u"masstxdelegate") return Flow::MassDelegate;
  if (type == u"cc" || type == u"ma") return Flow::Authenticate;
  if (type == u"bpg") return Flow::Bill;
  if (type == u"vesk") return Flow::Vesk;
  if (type == u"massvesk") return Flow::MassVesk;
  return Flow::None;
}

// The hashes shown are always the wallet's own, of what it signed; never
// one a reply named.
QString successText(Flow flow, const wallet::PartnerFlows::Outcome& outcome) {
  const QString value = QString::fromStdString(outcome.result.value_or(""));
  switch (flow) {
    case Flow::Delegate:
      return value.isEmpty() ? frame::tr_("external_interface_generic_service_success") : value;
    case Flow::Authenticate:
      return frame::tr_("external_interface_generic_service_success");
    case Flow::Vesk:
      return frame::tr_("external_interface_generic_service_success") + QStringLiteral("\n") +
             value;
    case Flow::MassVesk: {
      QString text = frame::tr_("external_interface_send_mass_transaction_success");
      for (const std::string& hash : outcome.hashes) text += u'\n' + QString::fromStdString(hash);
      return text;
    }
    case Flow::Bill:
    case Flow::MassDelegate:
    case Flow::None:
      break;
  }
  return {};
}

// What follows the success when something went amiss after the work was
// done: what was sent stays sent, so it is no failure.
QString warningsOf(const wallet::PartnerFlows::Outcome& outcome) {
  QStringList warnings;
  if (outcome.replyHashRejected()) warnings << partnerReplyHashWarning(outcome.replyHash);
  if (outcome.sessionCallbackFailed) warnings << partnerSessionCallbackWarning();
  if (outcome.callbackFailed) warnings << partnerCallbackWarning();
  return warnings.join(u'\n');
}

}  // namespace

bool PartnerRequests::handles(const QString& type) { return flowOf(type) != Flow::None; }

QCoro::Task<wallet::PartnerFlows::Outcome> PartnerRequests::perform(
    QString type, extinterface::TypeData request, Sheets sheets, QObject* context,
    wallet::PartnerAddressPolicy policy) {
  const Flow flow = flowOf(type);
  std::shared_ptr<wallet::PartnerPrompts> prompts = std::make_shared<GuiPartnerPrompts>(
      context, sheets.chooseKeystore, sheets.askPassword, sheets.navigator);
  std::shared_ptr<wallet::PartnerOverlay> overlay =
      std::make_shared<FeedbackPartnerOverlay>(context);
  std::optional<services::PartnerFlow> serviceFlow;
  switch (flow) {
    case Flow::Delegate:
      serviceFlow = services::PartnerFlow::Delegate;
      break;
    case Flow::Authenticate:
      serviceFlow = services::PartnerFlow::Authenticate;
      break;
    case Flow::Bill:
      serviceFlow = services::PartnerFlow::Bill;
      break;
    case Flow::Vesk:
      serviceFlow = services::PartnerFlow::Vesk;
      break;
    case Flow::MassVesk:
      serviceFlow = services::PartnerFlow::MassVesk;
      break;
    case Flow::MassDelegate:
    case Flow::None:
      break;
  }
  // A request no flow takes does nothing, as before.
  if (!serviceFlow) co_return wallet::PartnerFlows::Outcome();
  // A request that arrives while a send or another request is under way
  // waits its turn: its questions stacked over theirs would leave the person
  // typing a password into a sheet that belongs to another request.
  QPointer<QObject> alive(context);
  co_await waitForSendTurn(frame::tr_("external_interface_request_waiting"));
  if (!alive) throw bridge::GuiGoneError();
  const SendTurn turn;
  // The flows sign and send: closed under one, the wallet would end with
  // what it signed perhaps sent and perhaps not, the person none the wiser.
  const frame::CloseHold held(frame::tr_("external_interface_close_held"));
  co_return co_await services::PartnerService::run(*serviceFlow, std::move(request),
                                                   std::move(prompts), std::move(overlay), policy);
}

QCoro::Task<PartnerRequestEnd> PartnerRequests::run(QString type, extinterface::TypeData request,
                                                    Sheets sheets, QObject* context,
                                                    wallet::PartnerAddressPolicy policy) {
  const Flow flow = flowOf(type);
  PartnerRequestEnd end;
  if (flow == Flow::None) co_return end;
  if (flow == Flow::MassDelegate) {
    frame::Feedback::instance().showToast(frame::tr_("not_supported"), std::chrono::seconds(1));
    co_return end;
  }

  QPointer<QObject> alive(context);
  try {
    const wallet::PartnerFlows::Outcome outcome =
        co_await perform(type, request, sheets, context, policy);
    end.text = successText(flow, outcome);
    end.kind =
        end.text.isEmpty() ? PartnerRequestEnd::Kind::Silent : PartnerRequestEnd::Kind::Success;
    if (const QString warnings = warningsOf(outcome); !warnings.isEmpty()) {
      end.text += (end.text.isEmpty() ? QString() : QStringLiteral("\n")) + warnings;
      end.kind = PartnerRequestEnd::Kind::Warning;
    }
  } catch (...) {
    logCaughtFailure(LogChannel::Main, "[PartnerRequests] " + type.toStdString() + " failed: ");
    end = PartnerRequestEnd{PartnerRequestEnd::Kind::Failure,
                            frame::errorText(std::current_exception())};
  }
  if (!alive) co_return end;
  switch (end.kind) {
    case PartnerRequestEnd::Kind::Success:
      frame::Feedback::instance().showSuccess(end.text, kShown);
      break;
    case PartnerRequestEnd::Kind::Warning:
      frame::Feedback::instance().showWarning(end.text, kShown);
      break;
    case PartnerRequestEnd::Kind::Failure:
      frame::Feedback::instance().showError(end.text, kShown);
      break;
    case PartnerRequestEnd::Kind::Silent:
      break;
  }
  co_return end;
}

}  // namespace zw::sheets
