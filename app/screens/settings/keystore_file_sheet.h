#pragma once

#include "sheets/sheets.h"
#include "wallet/keystore_io/password_prompt.h"

namespace zw::settings {

// The password sheet of one question of the keystore file flows, the same
// from the settings and from the introduction. Its prompt says whose
// password it asks for (the file's for an import, a new one for the
// exported file, else the wallet's own), under the keystore file's picture;
// asked again after a wrong answer, a line in the look's error colour says so
// above the prompt.
sheets::PasswordSheetOptions keystoreFileSheet(const wallet::PasswordQuestion& question);

// The translation key of the prompt for `purpose`.
const char* keystoreFilePromptKey(wallet::PasswordQuestion::Purpose purpose);

}  // namespace zw::settings
