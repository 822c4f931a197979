#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>

#include "extinterface/type_data.h"
#include "sheets/partner_gui_ports.h"
#include "wallet/partner/partner_address.h"
#include "wallet/partner/partner_flows.h"

namespace zw::sheets {

// How a partner request ended, as the window shows it: a success with its
// text, a warning (done, with a warning line after what was done), a
// failure with its text, or nothing to say.
struct PartnerRequestEnd {
  enum class Kind { Success, Warning, Failure, Silent };
  Kind kind = Kind::Silent;
  QString text;
};

// Runs the request types of the external interface for the deep-link
// dispatcher: "txDelegate", "cc"/"ma", "bpg", "vesk", "massvesk" (and
// "massTxDelegate", which is not supported). The flow runs on a worker and
// asks its questions through the sheets on the GUI thread; the end is shown
// through the feedback slot (2 s; a warning or a failure until read) and
// returned.
class PartnerRequests {
 public:
  // The two sheets a flow asks with besides its own confirmation.
  struct Sheets {
    GuiPartnerPrompts::ChooseKeystore chooseKeystore;
    GuiPartnerPrompts::AskPassword askPassword;
    // Where the confirmation opens; the application's navigator when null.
    frame::Navigator* navigator = nullptr;
  };

  static bool handles(const QString& type);

  // `context`: the window; the flow's questions die with it.
  static QCoro::Task<PartnerRequestEnd> run(QString type, extinterface::TypeData request,
                                            Sheets sheets, QObject* context,
                                            wallet::PartnerAddressPolicy policy = {});

  // The flow alone, for a caller that tells its end itself: nothing is shown
  // but the flow's own sheets and waiting overlay. Fails with what the flow
  // threw (a wallet::PartnerError, or an error of the chain client, the
  // keystore or the network). Not for "massTxDelegate", which has no flow.
  static QCoro::Task<wallet::PartnerFlows::Outcome> perform(
      QString type, extinterface::TypeData request, Sheets sheets, QObject* context,
      wallet::PartnerAddressPolicy policy = {});
};

}  // namespace zw::sheets
