#include "screens/settings/keystore_file_sheet.h"

#include <QVBoxLayout>

#include "frame/defines/translations.h"
#include "keystore/password_rule.h"
#include "screens/settings/keystore_file_picture.h"
#include "wallet/keystore_io/keystore_export.h"

namespace zw::settings {

const char* keystoreFilePromptKey(wallet::PasswordQuestion::Purpose purpose) {
  using Purpose = wallet::PasswordQuestion::Purpose;
  switch (purpose) {
    case Purpose::ExportWalletPassword:
      return "exporting_keystores_input_verify_password";
    case Purpose::ExportNewPassword:
      return "exporting_keystores_input_new_password";
    case Purpose::ImportFilePassword:
      return "importing_keystores_input_password";
    case Purpose::ImportNewWalletPassword:
      return "importing_keystores_input_new_password";
    case Purpose::ImportWalletPassword:
      return "importing_keystores_input_verify_password";
  }
  return "wallet_send_input_password_direct_input_message";
}

sheets::PasswordSheetOptions keystoreFileSheet(const wallet::PasswordQuestion& question) {
  sheets::PasswordSheetOptions options;
  // The sheet keeps its own title; the prompt under it names the password.
  options.message = frame::tr_(keystoreFilePromptKey(question.purpose));
  options.inputWithVerify = question.typedTwice;
  options.useDeviceAuthentication = question.offerDeviceAuthentication;
  // A file from elsewhere may be under any password, and the wallet's own was
  // checked when it was made; a password made here (the exported file's,
  // or an imported wallet's new one) follows the wallet password's rule.
  const bool made = question.purpose == wallet::PasswordQuestion::Purpose::ExportNewPassword ||
                    question.purpose == wallet::PasswordQuestion::Purpose::ImportNewWalletPassword;
  options.minimumLength = made ? int(keystore::kMinimumPasswordLength) : 1;
  options.enterText = frame::tr_("ok");
  auto* header = new QWidget;
  auto* column = new QVBoxLayout(header);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(new KeystoreFilePicture(header), 0, Qt::AlignHCenter);
  if (question.askedAgain) {
    options.wrongAnswer = frame::tr_("wallet_send_input_password_check_error");
  }
  options.header = header;
  return options;
}

}  // namespace zw::settings
