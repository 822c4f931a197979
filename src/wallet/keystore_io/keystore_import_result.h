#pragma once

#include <cstddef>
#include <string>

namespace zw::wallet {

// How an import ended, for the application to show.
struct KeystoreImportResult {
  enum class Outcome {
    Imported,         // every keystore of the file the wallet lacked is stored
    AlreadyPresent,   // the wallet held every keystore of the file: nothing to store
    NoFile,           // the user chose no file
    Unusable,         // the file's name does not end in "zorkey"
    PasswordEmpty,    // a prompt gave no password
    PasswordWrong,    // the file's or the wallet's own password is wrong
    PasswordsDiffer,  // the file password opens the file's first keystore but not every
                      // other it was to store: the file holds keystores under more than
                      // one password, and nothing is stored
  };

  Outcome outcome = Outcome::NoFile;
  // What the message of the outcome names: the path of an unusable file, the
  // public-key hash of a keystore that did not open; empty otherwise.
  std::string detail;
  // Rows written. Copies of one keystore in the file count once.
  size_t storedCount = 0;
  // Keystores of the file the wallet held already; their rows stay as they were.
  size_t presentCount = 0;

  // What the callers rely on: true when the flow reached its end, also when
  // there was nothing to store.
  bool stored() const { return outcome == Outcome::Imported || outcome == Outcome::AlreadyPresent; }
};

}  // namespace zw::wallet
