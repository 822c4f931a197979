#pragma once

#include <optional>
#include <string>

#include "common/secure_memory.h"

namespace zw::wallet {

// One password question of the keystore file flows.
struct PasswordQuestion {
  // What the password is for; the application words the sheet's title.
  enum class Purpose {
    ExportWalletPassword,     // export: the wallet's own password, to open its keystores
    ExportNewPassword,        // export: the password the file will be under
    ImportFilePassword,       // import: the password the file is under
    ImportNewWalletPassword,  // import into an empty wallet: the wallet's new password
    ImportWalletPassword,     // import into a wallet: its present password
  };

  Purpose purpose = Purpose::ExportWalletPassword;
  // Whether device authentication or a remembered password may answer.
  bool offerDeviceAuthentication = false;
  // Whether the password is typed twice (two fields that must match).
  bool typedTwice = false;
  // The answer given to this question before was wrong: it is asked again,
  // and the prompt says why.
  bool askedAgain = false;
};

// What asks the user for a password: the password sheet in the application,
// a scripted answer in tests. Called on the flow's worker; blocks until the
// user answers. Nothing (or the empty text) means the user gave none.
class PasswordPrompt {
 public:
  virtual ~PasswordPrompt() = default;
  virtual std::optional<std::string> askPassword(const PasswordQuestion& question) = 0;
};

// The prompt's answer moved into a wiped buffer (empty when none), the
// string it came in wiped.
inline SecretBuffer askSecret(PasswordPrompt& prompt, const PasswordQuestion& question) {
  std::optional<std::string> typed = prompt.askPassword(question);
  if (!typed) return SecretBuffer();
  SecretBuffer secret(*typed);
  secureWipe(*typed);
  return secret;
}

}  // namespace zw::wallet
