#pragma once

#include <stdexcept>
#include <string>

namespace zw::keystore {

// A keystore that cannot be read or used. The message is the system's own
// text ("invalid mac.", "invalid iv.", "kdfParams is null.", ...), which
// tests compare exactly; the kind tells callers what happened without
// reading the text (the application maps each kind to a message of its own).
class KeystoreError : public std::runtime_error {
 public:
  enum class Kind {
    MissingCipher,          // "cipherParams is null.": no or another cipher
    InvalidIv,              // "invalid iv.": missing, empty or longer than a block
    MissingKdf,             // "kdfParams is null.": no or another key derivation
    InvalidKdfParams,       // "invalid kdfparams: ...": a cost outside the bounds
    InvalidSalt,            // "invalid salt.": no salt
    InvalidCiphertext,      // "invalid ciphertext.": missing or shorter than a key
    InvalidMac,             // "invalid mac.": the section has no MAC
    WrongPassword,          // "invalid mac.": the MAC refuses the password
    KeyMismatch,            // "private key does not match pubHash."
    InvalidBitcoinAddress,  // "invalid bitcoin address."
    DerivationFailed,       // "key derived error." and a missing scrypt routine
    UnsupportedOperation,   // "not support function.": a refused list operation
  };

  KeystoreError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}

  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

}  // namespace zw::keystore
