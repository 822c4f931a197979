#pragma once

#include <cstddef>
#include <string>

namespace zw::wallet {

// How an import ended, for the application to show.
struct KeystoreImportResult {
  enum class Outcome {
    Imported,       // every keystore that was to be stored is stored
    NoFile,         // the user chose no file
    Unusable,       // the file's name does not end in "zorkey"
    PasswordEmpty,  // a prompt gave no password
    PasswordWrong,  // the file or wallet password does not open a keystore
  };

  Outcome outcome = Outcome::NoFile;
  // What the message of the outcome names: the path of an unusable file, the
  // public-key hash of a keystore that did not open; empty otherwise.
  std::string detail;
  // Rows written (keystores already in the wallet are not written again).
  size_t storedCount = 0;

  // What the callers rely on: true when the flow reached its end.
  bool stored() const { return outcome == Outcome::Imported; }
};

}  // namespace zw::wallet
