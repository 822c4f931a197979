/*
 * Runs one partner request from start to end on the network lane and hands its outcome back to the
 * awaiting coroutine. The worker builds what the flow needs, picks the PartnerFlows method that
 * belongs to the requested kind, and wraps the result for the way back.
 */
#include "services/partner_service.h"

#include <optional>
#include <string>

#include "bridge/tasks.h"
#include "chain_client/http/http_client.h"
#include "database/db_config.h"
#include "network/initialize/user_agent.h"

namespace zw::services {
namespace {

// What a finished flow hands back to the awaiting thread: its outcome.
// Constructors rather than an aggregate: it crosses a co_await.
struct FlowResult {
  FlowResult() = default;
  explicit FlowResult(wallet::PartnerFlows::Outcome outcome) : outcome(std::move(outcome)) {}
  wallet::PartnerFlows::Outcome outcome;
};

}  // namespace

QCoro::Task<wallet::PartnerFlows::Outcome> PartnerService::run(
    PartnerFlow flow, extinterface::TypeData request,
    std::shared_ptr<wallet::PartnerPrompts> prompts,
    std::shared_ptr<wallet::PartnerOverlay> overlay, wallet::PartnerAddressPolicy policy) {
  // The closure owns the request and shares the prompts and the overlay, which keeps them alive
  // while the worker uses the plain pointers in the ports.
  auto work = [flow, request = std::move(request), prompts = std::move(prompts),
               overlay = std::move(overlay), policy]() -> FlowResult {
    wallet::SystemPartnerClock clock;
    const wallet::WalletContext walletContext = wallet::WalletContext::fromConfiguration();
    wallet::RegistryPartnerChain chain(walletContext.web3);
    // The ports point at the clock and the chain above. Those must stay declared before the flows
    // object, so that they are destroyed after it.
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
        // This flow yields only whether its callback failed; the other members of the outcome keep
        // their defaults.
        outcome.sessionCallbackFailed = flows.mutualAuthentication(request).callbackFailed;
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
    return FlowResult(std::move(outcome));
  };
  const FlowResult result = co_await bridge::Tasks::run(bridge::Lane::Network, work);
  co_return result.outcome;
}

}  // namespace zw::services
