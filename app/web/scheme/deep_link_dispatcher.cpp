#include "web/scheme/deep_link_dispatcher.h"

#include <QPointer>
#include <QWidget>
#include <algorithm>

#include "common/json_reader.h"
#include "common/log.h"
#include "common/log_redaction.h"
#include "extinterface/type_data.h"
#include "frame/defines/display_metric_utils.h"
#include "frame/defines/translations.h"
#include "frame/widget/detach.h"
#include "sheets/partner_error_text.h"
#include "web/webview/web_ports.h"
#include "web/webview/zor_wallet_web_handler.h"

namespace zw::web {
namespace {

using extinterface::TypeData;
using Result = PartnerFlows::Result;
using FlowMethod = QCoro::Task<Result> (PartnerFlows::*)(TypeData);

// The links and payloads of the dispatcher go to the zorvane client's log.
void logLink(const std::string& prefix, const QString& link) {
  zw::logPrint(LogChannel::Web3Zor, prefix + redactForLog(link.toStdString()));
}

TypeData readTypeData(const QString& jsonText) {
  TypeData request;
  try {
    request = TypeData::fromJson(zw::json::parse(jsonText.toStdString()));
  } catch (const std::exception&) {
    // The parser's message quotes the payload, session and all: not logged.
    zw::logPrint(LogChannel::Web3Zor, "invalid payload : not a request object");
    throw FlowError("deep_link_invalid_payload");
  }
  // The session id is a header line of every request the flow makes to the
  // partner: a line break in it would add headers of the link's choosing.
  const std::string session = request.session().value_or("");
  if (std::any_of(session.begin(), session.end(),
                  [](unsigned char c) { return c < 0x20 || c == 0x7f; })) {
    zw::logPrint(LogChannel::Web3Zor, "invalid payload : a control character in the session id");
    throw FlowError("deep_link_invalid_payload");
  }
  return request;
}

bool isEmpty(const Result& result) { return result.is_null() || result.empty(); }

QString textOf(const Result& result, const char* key) {
  const auto it = result.find(key);
  if (it == result.end() || it->is_null()) return {};
  return QString::fromStdString(it->is_string() ? it->get<std::string>() : it->dump());
}

// A flow whose failure shows the error overlay and counts as an empty result.
// The outcome is shown in `shell`, taken before the flow: the page that
// started it may have gone when it ends, and what was sent must still be said.
QCoro::Task<Result> runWrapped(const QWidget* from, std::shared_ptr<WebShell> shell,
                               FlowMethod method, TypeData request) {
  bool failed = false;
  Result result;
  try {
    auto flows = partnerFlows(from);
    result = co_await ((*flows).*method)(std::move(request));
  } catch (...) {
    showFailure(*shell, std::current_exception(), kOverlayDuration);
    failed = true;
  }
  co_return failed ? Result::object() : result;
}

void addLine(QString& text, const QString& line) {
  if (!text.isEmpty()) text += u'\n';
  text += line;
}

// The warning of a reply that named a hash other than the wallet's own.
QString replyHashWarning(const Result& result) {
  using ReplyHash = wallet::PartnerFlows::ReplyHash;
  const QString named = textOf(result, PartnerFlows::kReplyHash);
  if (named == QLatin1String(PartnerFlows::kReplyHashMalformed)) {
    return sheets::partnerReplyHashWarning(ReplyHash::Malformed);
  }
  if (named == QLatin1String(PartnerFlows::kReplyHashDifferent)) {
    return sheets::partnerReplyHashWarning(ReplyHash::Different);
  }
  return {};
}

// The wallet's own hash of each transaction it signed, one a line.
QString ownHashes(const Result& result) {
  QString text;
  const auto hashes = result.find(PartnerFlows::kTxHashes);
  if (hashes == result.end() || !hashes->is_array()) return text;
  for (const auto& hash : *hashes) {
    if (hash.is_string()) addLine(text, QString::fromStdString(hash.get<std::string>()));
  }
  return text;
}

// A finished flow as the person reads it: its own text, then the warnings
// when a reply named a hash not the wallet's, or when the partner could not
// be told afterwards. What was sent stays sent, so neither is a failure;
// but neither is a plain success either, so with one the end shows as a
// warning, which stays until read. Nothing when there is none of these.
// `warnedText` goes before the warnings, and only with them.
void showEnd(WebShell& shell, const Result& result, QString text, const QString& warnedText = {}) {
  QString warnings;
  if (const QString warning = replyHashWarning(result); !warning.isEmpty()) {
    addLine(warnings, warning);
  }
  const auto flagged = [&result](const char* member) {
    const auto found = result.find(member);
    return found != result.end() && found->is_boolean() && found->get<bool>();
  };
  if (flagged(PartnerFlows::kSessionCallbackFailed)) {
    addLine(warnings, sheets::partnerSessionCallbackWarning());
  }
  if (flagged(PartnerFlows::kCallbackFailed)) {
    addLine(warnings, sheets::partnerCallbackWarning());
  }
  const bool warned = !warnings.isEmpty();
  if (warned) {
    if (!warnedText.isEmpty()) addLine(text, warnedText);
    addLine(text, warnings);
  }
  if (text.isEmpty()) return;
  shell.toast(text, warned ? ToastKind::Warning : ToastKind::Success, kOverlayDuration);
}

// The batch's success, then the wallet's own hash of each transaction.
QString massText(const Result& result) {
  QString text = frame::tr_("external_interface_send_mass_transaction_success");
  if (const QString hashes = ownHashes(result); !hashes.isEmpty()) addLine(text, hashes);
  return text;
}

// A hash to show; the plain success when the flow has none to give.
QString hashText(const Result& result) {
  const QString hash = textOf(result, "txHash");
  return hash.isEmpty() ? frame::tr_("external_interface_generic_service_success") : hash;
}

}  // namespace

UrlOverride DeepLinkDispatcher::urlOverride(const QWidget* from) {
  return {[](const QString& url) {
            return cancelsNavigation(classifyLink(url, frame::SchemeHosts::current()));
          },
          [window = QPointer<const QWidget>(from)](QString url) {
            return dispatch(window, std::move(url));
          }};
}

bool DeepLinkDispatcher::cancelsNavigation(const LinkAction& action) {
  return action.kind == LinkKind::Invalid || action.taken;
}

void DeepLinkDispatcher::bringWindowForward(const QWidget* from) {
  frame::WindowControl* window = frame::DisplayMetricUtils::windowControlOf(from);
  if (!window) return;
  const bool onTop = window->isAlwaysOnTop();
  window->setAlwaysOnTop(true);
  window->setAlwaysOnTop(onTop);
  window->focus();
}

QCoro::Task<bool> DeepLinkDispatcher::dispatch(const QWidget* from, std::optional<QString> text,
                                               int depth) {
  // The window may go while a flow runs.
  const QPointer<const QWidget> window(from);
  bringWindowForward(from);
  const LinkAction action = classifyLink(text, frame::SchemeHosts::current());
  if (action.rewritten) logLink("replace scheme : ", *action.rewritten);
  switch (action.kind) {
    case LinkKind::Ignored:
      co_return false;
    case LinkKind::Invalid:
      throw FlowError("deep_link_invalid");
    case LinkKind::SendSheet:
      // Two coins, recipients or amounts: whichever were chosen, the link
      // may have meant the other. Said as such, since each one alone may
      // be fine.
      if (action.repeatedField) throw FlowError("deep_link_repeated_field");
      if (!action.currencyId) {
        throw FlowError(action.missingRecipient ? "deep_link_no_recipient"
                                                : "deep_link_unknown_coin");
      }
      if (action.unreadableAmount) throw FlowError("deep_link_bad_amount");
      co_await ZorWalletWebViewHandler::openSendBottomSheet(window, *action.currencyId,
                                                            action.recipient, action.amount);
      co_return true;
    case LinkKind::Redirect:
      frame::detach(deeplinkProcess(window, action.inner, depth + 1),
                    "deep_link_dispatcher: deeplinkProcess");
      co_return true;
    case LinkKind::NotSupported:
      ZorWalletWebViewHandler::notSupportedFunction(window);
      co_return action.taken;
    case LinkKind::Partner:
      co_return co_await runPartner(window, action);
  }
  co_return false;
}

QCoro::Task<bool> DeepLinkDispatcher::runPartner(QPointer<const QWidget> from,
                                                 const LinkAction& action) {
  if (!action.payloadMatched) {
    ZorWalletWebViewHandler::notSupportedFunction(from);
    co_return true;
  }
  TypeData request = readTypeData(action.jsonText);
  const std::shared_ptr<WebShell> shell = webShell(from);
  switch (action.request) {
    case PartnerRequest::MutualAuthentication: {
      const Result result =
          co_await runWrapped(from, shell, &PartnerFlows::mutualAuthentication, request);
      if (!isEmpty(result))
        showEnd(*shell, result, frame::tr_("external_interface_generic_service_success"));
      break;
    }
    case PartnerRequest::TxDelegate: {
      const Result result = co_await runWrapped(from, shell, &PartnerFlows::txDelegate, request);
      if (!isEmpty(result)) showEnd(*shell, result, hashText(result));
      break;
    }
    case PartnerRequest::MassTxDelegate: {
      auto flows = partnerFlows(from);
      co_await flows->massTxDelegate();
      break;
    }
    case PartnerRequest::PaymentGateway: {
      auto flows = partnerFlows(from);
      // No success of its own to show; only the warning when there is one,
      // after the wallet's own hashes: a warning that the partner named
      // another, or could not be told, leaves the person needing to know
      // which transactions are theirs.
      const Result result = co_await flows->blockchainPaymentGateway(request);
      showEnd(*shell, result, {}, ownHashes(result));
      break;
    }
    case PartnerRequest::Vesk: {
      const Result result =
          co_await runWrapped(from, shell, &PartnerFlows::veskTxDelegate, request);
      if (!isEmpty(result)) {
        showEnd(*shell, result,
                frame::tr_("external_interface_generic_service_success") + u'\n' +
                    textOf(result, "txHash"));
      }
      break;
    }
    case PartnerRequest::MassVesk: {
      const Result result =
          co_await runWrapped(from, shell, &PartnerFlows::massVeskTxDelegate, request);
      if (!isEmpty(result)) {
        showEnd(*shell, result, massText(result));
      }
      break;
    }
    case PartnerRequest::NotSupported:
      ZorWalletWebViewHandler::notSupportedFunction(from);
      break;
  }
  co_return true;
}

QCoro::Task<void> DeepLinkDispatcher::deeplinkProcess(QPointer<const QWidget> from,
                                                      std::optional<QString> inner, int depth) {
  if (!inner) co_return;
  if (depth > kMaxRedirectDepth) {
    logLink("redirect nested too deep, not followed : ", *inner);
    ZorWalletWebViewHandler::notSupportedFunction(from);
    co_return;
  }
  try {
    co_await dispatch(from, std::move(inner), depth);
  } catch (...) {
    showFailure(from, std::current_exception());
  }
}

}  // namespace zw::web
