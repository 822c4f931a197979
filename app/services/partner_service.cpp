#include "services/partner_service.h"

#include <optional>
#include <string>

#include "bridge/tasks.h"
#include "chain_client/http/http_client.h"
#include "database/db_config.h"
#include "network/initialize/user_agent.h"

namespace zw::services {
namespace {

// What a finished flow hands back to the awaiting thread: the result text,
// and whether the partner could not be called back. Constructors rather
// than an aggregate: it crosses a co_await.
struct FlowResult {
  FlowResult() = default;
  FlowResult(std::optional<std::string> text, bool callbackFailed)
      : text(std::move(text)), callbackFailed(callbackFailed) {}
  std::optional<std::string> text;
  bool callbackFailed = false;
};

}  // namespace

QCoro::Task<wallet::PartnerFlows::Outcome> PartnerService::run(
    PartnerFlow flow, extinterface::TypeData request,
    std::shared_ptr<wallet::PartnerPrompts> prompts,
    std::shared_ptr<wallet::PartnerOverlay> overlay, wallet::PartnerAddressPolicy policy) {
  auto work = [flow, request = std::move(request), prompts = std::move(prompts),
               overlay = std::move(overlay), policy]() -> FlowResult {
    wallet::SystemPartnerClock clock;
    const wallet::WalletContext walletContext = wallet::WalletContext::fromConfiguration();
    wallet::RegistryPartnerChain chain(walletContext.web3);
    wallet::PartnerPorts ports{
        prompts.get(),      overlay.get(), &clock, &chain, chain::HttpClient::create(),
        net::getUserAgent()};
    wallet::PartnerFlows flows(walletContext, db::serviceDb(), ports, policy);
    wallet::PartnerFlows::Outcome outcome;
    switch (flow) {
      case PartnerFlow::Delegate:
        outcome = flows.txDelegate(request);
        break;
      case PartnerFlow::Authenticate:
        outcome.callbackFailed = flows.mutualAuthentication(request).callbackFailed;
        break;
      case PartnerFlow::Bill:
        outcome = flows.paymentGateway(request);
        break;
      case PartnerFlow::Vesk:
        outcome = flows.veskTxDelegate(request);
        break;
      case PartnerFlow::MassVesk:
        outcome = flows.massVeskTxDelegate(request);
        break;
    }
    return FlowResult(outcome.result, outcome.callbackFailed);
  };
  const FlowResult result = co_await bridge::Tasks::run(bridge::Lane::Pool, work);
  wallet::PartnerFlows::Outcome outcome;
  outcome.result = result.text;
  outcome.callbackFailed = result.callbackFailed;
  co_return outcome;
}

}  // namespace zw::services
