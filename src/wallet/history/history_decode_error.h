#pragma once

#include <string>

#include "wallet/wallet_error.h"

namespace zw::wallet {

// A stored history record, or the call its input carries, that does not read
// back. The message is the system's own text; `where` says which part of the
// record failed, so the screen can still show everything before it.
class HistoryDecodeError : public WalletError {
 public:
  enum class Where {
    Body,     // the stored body is not the explorer record of its coin
    Numbers,  // the value, nonce, gas price or gas is not a number
    Input,    // the input is not hexadecimal
    Call,     // the input is hexadecimal but not a token-contract call we know
  };

  HistoryDecodeError(Where where, const std::string& message)
      : WalletError(Kind::HistoryUndecodable, message), where_(where) {}

  Where where() const { return where_; }

 private:
  Where where_;
};

}  // namespace zw::wallet
