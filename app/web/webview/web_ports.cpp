#include "web/webview/web_ports.h"

#include "bridge/port.h"
#include "common/log.h"
#include "frame/defines/error_text.h"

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

void logFailure(const std::exception_ptr& error) { frame::logFailure({}, error); }

void showToastFor(const std::exception_ptr& error,
                  std::optional<std::chrono::milliseconds> duration) {
  try {
    webShell()->toast(frame::errorText(error), ToastKind::Error, duration);
  } catch (const std::exception& e) {
    logPrint(LogChannel::Main, e.what());
  }
}

void showFailure(const std::exception_ptr& error,
                 std::optional<std::chrono::milliseconds> duration) {
  logFailure(error);
  showToastFor(error, duration);
}

void showFailureOverlay(const std::exception_ptr& error) { showToastFor(error, std::nullopt); }

}  // namespace zw::web
