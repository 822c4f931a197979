#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace zw::wallet {

// A partner request the wallet did not carry out. The message is the English
// line the flow logs ("has no session.", "fail verify."); for the kinds whose
// text comes from the partner (PullRefused, AuthKeyMissing) it is that text as
// received, which the application shows only shortened and behind a prefix of
// its own (partnerText). The application words every kind itself.
class PartnerError : public std::runtime_error {
 public:
  enum class Kind {
    SessionNotFound,         // no session under the request's id, or the id is empty
    SessionExpired,          // the stored session is past its expiry
    KeystoreNotFound,        // the session's keystore is gone, or none was chosen
    AddressRefused,          // a named address is not https or leaves the session's origin
    PullRefused,             // the pull answered with a status other than 200 (partner text)
    PulledDataEmpty,         // the session cannot make its key, so the pull gives nothing
    OperationDataMissing,    // a Vesk operation without its transaction(s)
    SessionKeyUnusable,      // the session token or account cannot make a key
    TokenNotFound,           // the token contract is not on the chain
    NonceUnavailable,        // the node gave no transaction count
    PasswordEmpty,           // the password was left empty
    PasswordWrong,           // the password does not open the keystore (authentication)
    Declined,                // the user declined what was to be signed, or closed the
                             // password sheet
    SessionDeclined,         // the user declined to open the session, or closed the
                             // password sheet
    NonceRequestRefused,     // the partner refused the nonce request
    ServiceCitizenNotFound,  // the partner's account has no citizen record
    ServiceNotVerified,      // the partner's signature is not by its registered key
    SendSignRefused,         // the partner refused the countersigned nonce
    AuthKeyMissing,          // the partner gave no session token (partner text)
    SubmissionRefused,       // the endpoint refused the signed transaction(s)
    NodeRefused,             // the node refused the signed transaction
    OutcomeUnknown,          // the signed transactions went out, but no usable answer came
    BillMissing,             // a payment request without a bill
    OrderUnreadable,         // an order or operation whose body does not decode
    ReplyUnreadable,         // the partner's accepted pull or countersignature reply does not
                             // decode: our own failure, never shown as the partner's words
  };

  PartnerError(Kind kind, const std::string& message, std::vector<std::string> hashes = {})
      : std::runtime_error(message), kind_(kind), hashes_(std::move(hashes)) {}

  Kind kind() const { return kind_; }
  // OutcomeUnknown: the wallet's own hash of each transaction that went
  // out, to look up before anything is signed again.
  const std::vector<std::string>& hashes() const { return hashes_; }
  // Whether the message is the partner's own text rather than ours.
  bool carriesPartnerText() const {
    return kind_ == Kind::PullRefused || kind_ == Kind::AuthKeyMissing;
  }

 private:
  Kind kind_;
  std::vector<std::string> hashes_;
};

// A partner's text made fit for an error line: at most `limit` characters
// (whole UTF-8 sequences, an ellipsis when cut), control characters as
// blanks. Text from outside never fills a screen or moves its lines.
std::string partnerText(const std::string& text, std::size_t limit = 200);

}  // namespace zw::wallet
