#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace zw::wallet {

// How an export or backup ended, for the application to show.
struct KeystoreFileResult {
  enum class Outcome {
    Written,        // the file is written: path and contents
    WriteFailed,    // contents only; detail is the write error's text
    EmptyList,      // nothing to write
    PasswordEmpty,  // a prompt gave no password
    PasswordWrong,  // the wallet password does not open a keystore
    PasswordShort,  // the file's password is shorter than a wallet password may be
    Unreadable,     // a stored keystore does not read: nothing is written
  };

  Outcome outcome = Outcome::EmptyList;
  std::optional<std::filesystem::path> path;
  std::optional<std::string> contents;
  // What the message of the outcome names: the file's name when written, the
  // write error's text, the public-key hash of a keystore that did not open,
  // the wallets whose keystores do not read; empty otherwise.
  std::string detail;

  // {"path", "contents"} when written, {"contents"} when writing failed,
  // the empty map when the flow ended early.
  std::map<std::string, std::string> toMap() const {
    std::map<std::string, std::string> map;
    if (path) map["path"] = path->string();
    if (contents) map["contents"] = *contents;
    return map;
  }
};

}  // namespace zw::wallet
