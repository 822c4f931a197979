#include "web/webview/web_ports.h"

#include "bridge/error_key.h"
#include "bridge/port.h"
#include "frame/defines/log_redaction.h"
#include "frame/defines/translations.h"
#include "network/config/log_print.h"

namespace zw::web {
namespace {

template <class Interface>
bridge::Port<Interface>& port() {
  // No implementation of its own: the program sets one.
  static bridge::Port<Interface> holder([]() { return std::shared_ptr<Interface>(); });
  return holder;
}

template <class Interface>
std::shared_ptr<Interface> wired(const char* name) {
  auto current = port<Interface>().get();
  if (!current) throw PortNotWiredError(std::string(name) + " is not wired.");
  return current;
}

}  // namespace

std::shared_ptr<WebShell> webShell() { return wired<WebShell>("the web shell"); }
void setWebShell(std::shared_ptr<WebShell> shell) { port<WebShell>().set(std::move(shell)); }

std::shared_ptr<SheetOpener> sheetOpener() { return wired<SheetOpener>("the sheet opener"); }
void setSheetOpener(std::shared_ptr<SheetOpener> opener) {
  port<SheetOpener>().set(std::move(opener));
}

std::shared_ptr<PartnerFlows> partnerFlows() { return wired<PartnerFlows>("the partner flows"); }
void setPartnerFlows(std::shared_ptr<PartnerFlows> flows) {
  port<PartnerFlows>().set(std::move(flows));
}

void logFailure(const std::exception_ptr& error) {
  const std::string text = config::detail::logText(error);
  config::logPrint(frame::redactForLog(QString::fromStdString(text)).toStdString());
}

QString failureText(const std::exception_ptr& error) {
  QString message;
  try {
    if (error) std::rethrow_exception(error);
    message = frame::tr_("unknown_error");
  } catch (const FlowError& e) {
    message = QString::fromStdString(e.what());
  } catch (...) {
    message = frame::tr_(bridge::errorKey(std::current_exception()));
  }
  return QStringLiteral("Exception: ") + message;
}

void showToastFor(const std::exception_ptr& error,
                  std::optional<std::chrono::milliseconds> duration) {
  try {
    webShell()->toast(failureText(error), ToastKind::Error, duration);
  } catch (const std::exception& e) {
    config::logPrint(e);
  }
}

void showFailure(const std::exception_ptr& error,
                 std::optional<std::chrono::milliseconds> duration) {
  logFailure(error);
  showToastFor(error, duration);
}

void showFailureOverlay(const std::exception_ptr& error) { showToastFor(error, std::nullopt); }

}  // namespace zw::web
