#pragma once

#include <stdexcept>
#include <string>

namespace zw::wallet {

// A wallet flow that did not reach its end. The message is the system's own
// text ("not support operation.", "can not get to tx count from 0x....",
// the node's error object); the kind tells callers what happened without
// reading the text (the application maps each kind to a message of its own).
// The classes below narrow it where callers catch one failure on its own.
class WalletError : public std::runtime_error {
 public:
  enum class Kind {
    // Sending.
    UnsupportedOperation,     // "not support operation.": a token of no ZTK20/ZTK21
                              // contract, or a coin the wallet does not send
    NonceUnavailable,         // "can not get to tx count from <account>."
    TransactionRejected,      // the node refused the signed transaction
    OutcomeUnknown,           // the transaction went out, but no usable answer came back
    GasEstimateFailed,        // the node could not price a token transfer
    TokenDecimalsUnreadable,  // an ERC-20 token's decimals() did not answer sanely
    InvalidAmount,            // an amount that is no number, or negative
    // Keystore files.
    WrongPassword,       // a keystore does not open with the password given
    ImportUnreadable,    // the file cannot be read
    ImportTooLarge,      // larger than any keystore file
    ImportNotText,       // not UTF-8 text
    ImportNotJson,       // not JSON
    ImportNotKeystores,  // JSON, but not keystores (wrong member types)
    ImportDamaged,       // a keystore's crypto section does not read
    ImportIncomplete,    // a keystore without its key, MAC or public-key hash
    ImportEmpty,         // no keystore at all
    // Cloud drive.
    DriveRequestFailed,  // the drive answered with an error status
    DriveFileNotFound,   // no file or folder of that name
    // History.
    HistoryUndecodable,  // a stored history record or its call does not read back
  };

  WalletError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}

  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

}  // namespace zw::wallet
