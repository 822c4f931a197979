#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chain_client/http/http_client.h"
#include "chain_client/protocol/web3_service.h"
#include "chain_client/protocol/web3_service_source.h"
#include "chain_client/utils/hex.h"
#include "common/secure_memory.h"
#include "keystore/keystore.h"

namespace zw::wallet {

// One transaction the user is asked to approve, as the wallet read it from
// the partner's body (never as the partner describes it).
struct SigningItem {
  std::string recipient;  // "0x..." of the coin transfer or the token call's first address
  std::optional<chain::BigInt> amount;  // smallest units; none for a call that moves no amount
  std::string method;  // "TRANSFER" etc. for token calls, empty for a coin transfer
  // A token call's parameters as the person reads them: written out, nothing
  // invisible, texts quoted.
  std::vector<std::string> parameters;
};

// Everything a partner asks the wallet to sign in one request, shown before
// anything is signed.
struct SigningSummary {
  std::string origin;                   // scheme://host[:port] of the partner
  // The token contract ("0x...") a call goes to, empty for a token call to
  // no contract; none for the chain's coin.
  std::optional<std::string> contract;
  std::vector<SigningItem> items;       // in signing order
  chain::BigInt fee;                    // the sum of gas price x gas limit, smallest units
  std::size_t count() const { return items.size(); }
};

// Who asks to open a session, as the wallet checked it, and with which of
// the person's wallets: shown before the password is asked, so that nothing
// is countersigned for a partner the person did not recognise.
struct AuthenticationSummary {
  std::string origin;        // scheme://host[:port] the request came from (its scope address)
  std::string partnerZorId;  // "0x..." citizen account whose registered key signed our nonce
  std::string keystoreName;  // the wallet the person chose
  std::string account;       // its account ("0x...")
};

// The person in front of the wallet. Called on the flow's worker; each call
// blocks until the user answers.
class PartnerPrompts {
 public:
  virtual ~PartnerPrompts() = default;
  // The keystore the partner at `origin` (scheme://host[:port]) may
  // authenticate against; none when dismissed.
  virtual std::optional<keystore::Keystore> chooseKeystore(const std::string& origin) = 0;
  // Whether the person lets the verified partner open a session with the
  // chosen wallet.
  virtual bool confirmAuthentication(const AuthenticationSummary& summary) = 0;
  // The keystore password; none or empty when dismissed.
  virtual std::optional<SecretBuffer> askPassword() = 0;
  // Whether the user approves signing what the summary shows.
  virtual bool confirmSigning(const SigningSummary& summary) = 0;
};

// The waiting overlay that covers the window while a flow talks to the
// partner or the chain.
class PartnerOverlay {
 public:
  virtual ~PartnerOverlay() = default;
  virtual void showWaiting() = 0;
  virtual void dismiss() = 0;
};

// Time as the flows see it: the wall clock (session expiry, request ids) and
// the pause before a callback.
class PartnerClock {
 public:
  virtual ~PartnerClock() = default;
  virtual int64_t nowMillis() const = 0;
  virtual void wait(std::chrono::milliseconds duration) = 0;
};

// The real clock.
class SystemPartnerClock final : public PartnerClock {
 public:
  int64_t nowMillis() const override;
  void wait(std::chrono::milliseconds duration) override;
};

// Where the flows reach the chain: a client of a random node of the
// registry, and a client of their own on a gateway or partner address.
class PartnerChain {
 public:
  virtual ~PartnerChain() = default;
  // chain::NoClientError while the registry is empty.
  virtual std::shared_ptr<chain::Web3Service> anyNodeClient() = 0;
  virtual std::shared_ptr<chain::Web3Service> clientAt(const std::string& url) = 0;
};

// The node registry of a wallet context, and fresh clients elsewhere.
class RegistryPartnerChain final : public PartnerChain {
 public:
  explicit RegistryPartnerChain(std::shared_ptr<const chain::Web3ServiceSource> registry)
      : registry_(std::move(registry)) {}
  std::shared_ptr<chain::Web3Service> anyNodeClient() override;
  std::shared_ptr<chain::Web3Service> clientAt(const std::string& url) override;

 private:
  std::shared_ptr<const chain::Web3ServiceSource> registry_;
};

// The ports one run of a flow uses. The HTTP client carries every partner
// request of the flows (pull, submission, callback, authentication).
struct PartnerPorts {
  PartnerPrompts* prompts = nullptr;
  PartnerOverlay* overlay = nullptr;
  PartnerClock* clock = nullptr;
  PartnerChain* chain = nullptr;
  std::shared_ptr<chain::HttpClient> http;
  std::string userAgent;
};

}  // namespace zw::wallet
