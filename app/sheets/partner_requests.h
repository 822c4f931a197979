#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>

#include "extinterface/type_data.h"
#include "sheets/partner_gui_ports.h"
#include "wallet/partner/partner_address.h"
#include "wallet/partner/partner_flows.h"

namespace zw::sheets {

// Runs the request types of the external interface for the deep-link
// dispatcher's partner port: "txDelegate", "cc", "bpg", "vesk", "massvesk".
// The flow runs on a worker and asks its questions through the sheets on the
// GUI thread; how it ended is the dispatcher's to tell.
class PartnerRequests {
 public:
  // The two sheets a flow asks with besides its own confirmation.
  struct Sheets {
    GuiPartnerPrompts::ChooseKeystore chooseKeystore;
    GuiPartnerPrompts::AskPassword askPassword;
    // Where the confirmation opens; the application's navigator when null.
    frame::Navigator* navigator = nullptr;
  };

  // The flow alone: nothing is shown but the flow's own sheets and waiting
  // overlay. Fails with what the flow threw (a wallet::PartnerError, or an
  // error of the chain client, the keystore or the network). A type no flow
  // takes does nothing. `context`: the window; the flow's questions die
  // with it.
  static QCoro::Task<wallet::PartnerFlows::Outcome> perform(
      QString type, extinterface::TypeData request, Sheets sheets, QObject* context,
      wallet::PartnerAddressPolicy policy = {});
};

}  // namespace zw::sheets
