#pragma once

#include <QString>

#include "wallet/partner/partner_flows.h"

namespace zw::sheets {

// Said beside the hash when the transaction went out but the partner could
// not be called back.
QString partnerCallbackWarning();
// Said when the session was opened but the partner could not be told of it.
QString partnerSessionCallbackWarning();

// Said beside the wallet's own hash when the reply named another one (a
// malformed text or another transaction's hash); empty when it named none or
// the same.
QString partnerReplyHashWarning(wallet::PartnerFlows::ReplyHash replyHash);

}  // namespace zw::sheets
