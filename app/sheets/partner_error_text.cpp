#include "sheets/partner_error_text.h"

#include "frame/defines/translations.h"

namespace zw::sheets {

QString partnerCallbackWarning() { return frame::tr_("external_interface_callback_failed"); }

}  // namespace zw::sheets
