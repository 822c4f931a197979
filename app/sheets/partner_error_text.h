#pragma once

#include <QString>

#include "wallet/partner/partner_error.h"

namespace zw::sheets {

// What the user reads when a partner's request fails: one translated
// sentence per failure. A partner's own words come only shortened (200
// characters) and behind a translated prefix, so a partner can neither fill
// the screen nor pose as the wallet.
QString partnerErrorText(const wallet::PartnerError& error);

// Said beside the hash when the transaction went out but the partner could
// not be called back.
QString partnerCallbackWarning();

}  // namespace zw::sheets
