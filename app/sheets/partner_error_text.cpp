#include "sheets/partner_error_text.h"

#include "frame/defines/translations.h"

namespace zw::sheets {

QString partnerErrorText(const wallet::PartnerError& error) {
  using Kind = wallet::PartnerError::Kind;
  switch (error.kind()) {
    case Kind::SessionNotFound:
    case Kind::SessionExpired:
    case Kind::SessionKeyUnusable:
      return frame::tr_("external_interface_session_restore_fail");
    case Kind::KeystoreNotFound:
      return frame::tr_("external_interface_session_keystore_not_found");
    case Kind::AddressRefused:
      return frame::tr_("external_interface_address_refused");
    case Kind::PullRefused:
    case Kind::AuthKeyMissing:
      return frame::tr_("external_interface_partner_says") + QStringLiteral(" ") +
             QString::fromStdString(wallet::partnerText(error.what()));
    case Kind::PulledDataEmpty:
    case Kind::NonceRequestRefused:
    case Kind::NonceUnavailable:
      return frame::tr_("external_interface_generic_service_error");
    case Kind::OperationDataMissing:
    case Kind::BillMissing:
    case Kind::OrderUnreadable:
      return frame::tr_("external_interface_invalid_delegate_data");
    case Kind::TokenNotFound:
      return frame::tr_("external_interface_ztk_not_found");
    case Kind::PasswordEmpty:
      return frame::tr_("wallet_send_input_password_is_empty");
    case Kind::PasswordWrong:
      return frame::tr_("wallet_send_input_password_check_error");
    case Kind::Declined:
      return frame::tr_("external_interface_sign_declined");
    case Kind::ServiceCitizenNotFound:
      return frame::tr_("external_interface_service_citizen_info_not_found");
    case Kind::ServiceNotVerified:
      return frame::tr_("external_interface_service_citizen_info_not_verify");
    case Kind::SendSignRefused:
      return frame::tr_("external_interface_service_verify_invalid_response");
    case Kind::SubmissionRefused:
    case Kind::NodeRefused:
      return frame::tr_("external_interface_send_transaction_fail");
  }
  return frame::tr_("external_interface_generic_service_error");
}

QString partnerCallbackWarning() { return frame::tr_("external_interface_callback_failed"); }

}  // namespace zw::sheets
