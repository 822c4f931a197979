#pragma once

#include <optional>
#include <string>

namespace zw::wallet {

// One password question of the keystore file flows.
struct PasswordQuestion {
  // Translation key of the sheet's title.
  std::string titleKey;
  // Whether device authentication or a remembered password may answer.
  bool offerDeviceAuthentication = false;
  // Whether the password is typed twice (two fields that must match).
  bool typedTwice = false;
};

// What asks the user for a password: the password sheet in the application,
// a scripted answer in tests. Called on the flow's worker; blocks until the
// user answers. Nothing (or the empty text) means the user gave none.
class PasswordPrompt {
 public:
  virtual ~PasswordPrompt() = default;
  virtual std::optional<std::string> askPassword(const PasswordQuestion& question) = 0;
};

}  // namespace zw::wallet
