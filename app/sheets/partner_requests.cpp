#include "sheets/partner_requests.h"

#include <QPointer>
#include <optional>

#include "bridge/gui_call.h"
#include "frame/defines/translations.h"
#include "frame/widget/close_hold.h"
#include "services/partner_service.h"
#include "sheets/send_turns.h"

namespace zw::sheets {
namespace {

// The flow of each request type the partner port passes; spellings a link
// may use are the link classifier's to resolve before it gets here.
std::optional<services::PartnerFlow> flowOf(const QString& type) {
  if (type == u"txDelegate") return services::PartnerFlow::Delegate;
  if (type == u"cc") return services::PartnerFlow::Authenticate;
  if (type == u"bpg") return services::PartnerFlow::Bill;
  if (type == u"vesk") return services::PartnerFlow::Vesk;
  if (type == u"massvesk") return services::PartnerFlow::MassVesk;
  return std::nullopt;
}

}  // namespace

QCoro::Task<wallet::PartnerFlows::Outcome> PartnerRequests::perform(
    QString type, extinterface::TypeData request, Sheets sheets, QObject* context,
    wallet::PartnerAddressPolicy policy) {
  const std::optional<services::PartnerFlow> serviceFlow = flowOf(type);
  // A request no flow takes does nothing, as before.
  if (!serviceFlow) co_return wallet::PartnerFlows::Outcome();
  std::shared_ptr<wallet::PartnerPrompts> prompts = std::make_shared<GuiPartnerPrompts>(
      context, sheets.chooseKeystore, sheets.askPassword, sheets.navigator);
  std::shared_ptr<wallet::PartnerOverlay> overlay =
      std::make_shared<FeedbackPartnerOverlay>(context);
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

}  // namespace zw::sheets
