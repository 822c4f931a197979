/*
 * Picks the translated warnings for a partner that could not be called back or whose reply named a
 * doubtful hash.
 */
#include "sheets/partner_error_text.h"

#include "frame/defines/translations.h"

namespace zw::sheets {

QString partnerCallbackWarning() { return frame::tr_("external_interface_callback_failed"); }

QString partnerSessionCallbackWarning() {
  return frame::tr_("external_interface_session_callback_failed");
}

QString partnerReplyHashWarning(wallet::PartnerFlows::ReplyHash replyHash) {
  using ReplyHash = wallet::PartnerFlows::ReplyHash;
  // With no default case, a compiler that checks enum switches can point out a new value not
  // handled here.
  switch (replyHash) {
    case ReplyHash::Malformed:
      return frame::tr_("external_interface_reply_hash_malformed");
    case ReplyHash::Different:
      return frame::tr_("external_interface_reply_hash_different");
    case ReplyHash::Absent:
    case ReplyHash::Same:
      break;
  }
  return {};
}

}  // namespace zw::sheets
