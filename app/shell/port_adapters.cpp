#include "shell/port_adapters.h"

#include <string>

#include "frame/widget/detach.h"
#include "sheets/sheets.h"
#include "web/webview/zor_wallet_web_handler.h"

namespace zw::shell {
namespace {

using Result = web::PartnerFlows::Result;

QCoro::Task<void> showSendSheet(sheets::SendTarget target) {
  co_await sheets::openSendSheet(std::move(target));
}

Result withText(const char* key, const std::optional<std::string>& text) {
  Result result = Result::object();
  result[key] = text ? Result(*text) : Result();
  return result;
}

}  // namespace

QCoro::Task<void> SheetsForWeb::openSendSheet(web::SendSheetRequest request) {
  // The sheet reads the network coin from the coin list itself, and takes
  // the amount exactly as the link or the page gave it, or none.
  sheets::SendTarget target(std::move(request.coin), std::move(request.keystore));
  target.recipient = std::move(request.recipient);
  target.value = request.value;
  target.units = std::move(request.baseUnits);
  target.unitDecimals = request.baseUnitDecimals;
  target.fromOutside = true;
  // The sheet is on screen once its opener first waits: the web layer's
  // answer must not wait for the person to finish with it.
  frame::detach(showSendSheet(std::move(target)), "[Shell] the send sheet",
                web::failureOverlayFor(window_));
  co_return;
}

QCoro::Task<std::optional<keystore::Keystore>> SheetsForWeb::selectKeystore() {
  co_return co_await sheets::chooseKeystore();
}

sheets::PartnerRequests::Sheets PartnerFlowsForWeb::questionSheets() {
  sheets::PartnerRequests::Sheets questions;
  questions.chooseKeystore = [](QString asker) { return sheets::chooseKeystore(nullptr, asker); };
  questions.askPassword = [] { return sheets::askPassword(sheets::PasswordSheetOptions()); };
  return questions;
}

QCoro::Task<wallet::PartnerFlows::Outcome> PartnerFlowsForWeb::perform(
    QString type, extinterface::TypeData request) {
  const sheets::PartnerRequests::Sheets questions = questionSheets();
  // A partner's refusal travels on as it is: the web layer words it.
  co_return co_await sheets::PartnerRequests::perform(std::move(type), std::move(request),
                                                      questions, context_.data());
}

QCoro::Task<Result> PartnerFlowsForWeb::reported(QString type, extinterface::TypeData request,
                                                 const char* key, bool onlyWithText) {
  const wallet::PartnerFlows::Outcome outcome =
      co_await perform(std::move(type), std::move(request));
  if (onlyWithText && !outcome.result && !outcome.callbackFailed && !outcome.sessionCallbackFailed)
    co_return Result::object();
  Result result = withText(key, outcome.result);
  if (!outcome.hashes.empty()) result[web::PartnerFlows::kTxHashes] = outcome.hashes;
  if (outcome.replyHash == wallet::PartnerFlows::ReplyHash::Malformed) {
    result[web::PartnerFlows::kReplyHash] = web::PartnerFlows::kReplyHashMalformed;
  } else if (outcome.replyHash == wallet::PartnerFlows::ReplyHash::Different) {
    result[web::PartnerFlows::kReplyHash] = web::PartnerFlows::kReplyHashDifferent;
  }
  if (outcome.callbackFailed) result[web::PartnerFlows::kCallbackFailed] = true;
  if (outcome.sessionCallbackFailed) result[web::PartnerFlows::kSessionCallbackFailed] = true;
  co_return result;
}

// A session opened, a bill or a batch sent: something to report even
// without a text. A delegated transaction without a hash is not.
QCoro::Task<Result> PartnerFlowsForWeb::mutualAuthentication(extinterface::TypeData request) {
  return reported(QStringLiteral("cc"), std::move(request), "result", false);
}

QCoro::Task<Result> PartnerFlowsForWeb::txDelegate(extinterface::TypeData request) {
  return reported(QStringLiteral("txDelegate"), std::move(request), "txHash", true);
}

QCoro::Task<void> PartnerFlowsForWeb::massTxDelegate() {
  web::ZorWalletWebViewHandler::notSupportedFunction(context_);
  co_return;
}

QCoro::Task<Result> PartnerFlowsForWeb::blockchainPaymentGateway(extinterface::TypeData request) {
  return reported(QStringLiteral("bpg"), std::move(request), "result", false);
}

QCoro::Task<Result> PartnerFlowsForWeb::veskTxDelegate(extinterface::TypeData request) {
  return reported(QStringLiteral("vesk"), std::move(request), "txHash", false);
}

QCoro::Task<Result> PartnerFlowsForWeb::massVeskTxDelegate(extinterface::TypeData request) {
  return reported(QStringLiteral("massvesk"), std::move(request), "result", false);
}

}  // namespace zw::shell
