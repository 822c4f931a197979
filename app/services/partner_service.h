#pragma once

#include <qcoro/qcorotask.h>

#include <memory>

#include "extinterface/type_data.h"
#include "wallet/partner/partner_address.h"
#include "wallet/partner/partner_flows.h"
#include "wallet/partner/partner_ports.h"

namespace zw::services {

// The partner requests a page or a link hands the wallet.
enum class PartnerFlow { Delegate, Authenticate, Bill, Vesk, MassVesk };

// Runs one partner flow (wallet::PartnerFlows) on the network lane with the
// configuration's nodes, this process's HTTP client and clock. The prompts
// and the overlay are called on that worker, which waits for each answer;
// the outcome, or the flow's typed error (wallet::PartnerError, ...), is
// handed back on the thread that awaited it.
class PartnerService {
 public:
  static QCoro::Task<wallet::PartnerFlows::Outcome> run(
      PartnerFlow flow, extinterface::TypeData request,
      std::shared_ptr<wallet::PartnerPrompts> prompts,
      std::shared_ptr<wallet::PartnerOverlay> overlay, wallet::PartnerAddressPolicy policy);
};

}  // namespace zw::services
