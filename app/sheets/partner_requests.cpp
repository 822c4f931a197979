#include "sheets/partner_requests.h"

#include <QPointer>
#include <chrono>

#include "bridge/tasks.h"
#include "common/log.h"
#include "database/db_config.h"
#include "frame/defines/error_text.h"
#include "frame/defines/translations.h"
#include "frame/widget/feedback.h"
#include "network/initialize/user_agent.h"
#include "sheets/partner_error_text.h"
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

// What a finished flow hands back to the GUI thread: the result text, and
// whether the partner could not be called back.
struct FlowResult {
  FlowResult() = default;
  FlowResult(std::optional<std::string> text, bool callbackFailed)
      : text(std::move(text)), callbackFailed(callbackFailed) {}
  std::optional<std::string> text;
  bool callbackFailed = false;
};

QString successText(Flow flow, const FlowResult& result) {
  const QString value = QString::fromStdString(result.text.value_or(""));
  switch (flow) {
    case Flow::Delegate:
      // No hash to give (the endpoint or the node named none): the plain
      // success, never an empty message.
      return value.isEmpty() ? frame::tr_("external_interface_generic_service_success") : value;
    case Flow::Authenticate:
      return frame::tr_("external_interface_generic_service_success");
    case Flow::Vesk:
      return frame::tr_("external_interface_generic_service_success") + QStringLiteral("\n") +
             value;
    case Flow::MassVesk:
      return frame::tr_("external_interface_send_mass_transaction_success");
    case Flow::Bill:
    case Flow::MassDelegate:
    case Flow::None:
      break;
  }
  return {};
}

}  // namespace

bool PartnerRequests::handles(const QString& type) { return flowOf(type) != Flow::None; }

QCoro::Task<wallet::PartnerFlows::Outcome> PartnerRequests::perform(
    QString type, extinterface::TypeData request, Sheets sheets, QObject* context,
    wallet::PartnerAddressPolicy policy) {
  const Flow flow = flowOf(type);
  auto prompts = std::make_shared<GuiPartnerPrompts>(context, sheets.chooseKeystore,
                                                     sheets.askPassword, sheets.navigator);
  auto overlay = std::make_shared<FeedbackPartnerOverlay>(context);
  auto work = [flow, request, prompts, overlay, policy]() -> FlowResult {
    wallet::SystemPartnerClock clock;
    const wallet::WalletContext walletContext = wallet::WalletContext::fromConfiguration();
    wallet::RegistryPartnerChain chain(walletContext.web3);
    wallet::PartnerPorts ports{
        prompts.get(),      overlay.get(), &clock, &chain, chain::HttpClient::create(),
        net::getUserAgent()};
    wallet::PartnerFlows flows(walletContext, db::serviceDb(), ports, policy);
    wallet::PartnerFlows::Outcome outcome;
    switch (flow) {
      case Flow::Delegate:
        outcome = flows.txDelegate(request);
        break;
      case Flow::Authenticate:
        outcome.callbackFailed = flows.mutualAuthentication(request).callbackFailed;
        break;
      case Flow::Bill:
        outcome = flows.paymentGateway(request);
        break;
      case Flow::Vesk:
        outcome = flows.veskTxDelegate(request);
        break;
      case Flow::MassVesk:
        outcome = flows.massVeskTxDelegate(request);
        break;
      case Flow::MassDelegate:
      case Flow::None:
        break;
    }
    return FlowResult(outcome.result, outcome.callbackFailed);
  };
  const FlowResult result = co_await bridge::Tasks::run(bridge::Lane::Pool, work);
  wallet::PartnerFlows::Outcome outcome;
  outcome.result = result.text;
  outcome.callbackFailed = result.callbackFailed;
  co_return outcome;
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
    const FlowResult result(outcome.result, outcome.callbackFailed);
    end.text = successText(flow, result);
    if (result.callbackFailed) {
      end.text +=
          (end.text.isEmpty() ? QString() : QStringLiteral("\n")) + partnerCallbackWarning();
    }
    end.kind =
        end.text.isEmpty() ? PartnerRequestEnd::Kind::Silent : PartnerRequestEnd::Kind::Success;
  } catch (...) {
    logCaughtFailure(LogChannel::Main, "[PartnerRequests] " + type.toStdString());
    end = PartnerRequestEnd{PartnerRequestEnd::Kind::Failure,
                            frame::errorText(std::current_exception())};
  }
  if (!alive) co_return end;
  if (end.kind == PartnerRequestEnd::Kind::Success) {
    frame::Feedback::instance().showSuccess(end.text, kShown);
  } else if (end.kind == PartnerRequestEnd::Kind::Failure) {
    frame::Feedback::instance().showError(end.text, kShown);
  }
  co_return end;
}

}  // namespace zw::sheets
