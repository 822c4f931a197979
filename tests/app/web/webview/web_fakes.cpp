#include "web_fakes.h"

#include <algorithm>

#include "frame/widget/ports.h"

namespace zw::web::test {

QCoro::Task<void> FakeShell::pushPage(QWidget* page) {
  pages.push_back(page);
  co_return;
}

void FakeShell::popTop() {
  // Counted even when no sheet is open. Pushed pages stay in their list.
  ++pops;
  if (openSheets.empty()) return;
  QWidget* top = openSheets.back();
  // Off the list before the signal, since the waiting openSheet looks for its widget there.
  openSheets.pop_back();
  top->deleteLater();
  emit sheetClosed();
}

QCoro::Task<void> FakeShell::openSheet(QWidget* sheet) {
  ++sheetsOpened;
  openSheets.push_back(sheet);
  QPointer<FakeShell> self(this);
  // Every pop emits the same signal, so each waiter checks for its own sheet: with A under B,
  // popping B wakes A's waiter, which finds A listed and waits again. The guard comes first
  // because openSheets dies with the shell.
  while (self && std::find(openSheets.begin(), openSheets.end(), sheet) != openSheets.end()) {
    co_await qCoro(this, &FakeShell::sheetClosed);
  }
}

std::vector<QString> FakeShell::texts(ToastKind kind) const {
  std::vector<QString> out;
  for (const auto& toast : toasts) {
    if (toast.kind == kind) out.push_back(toast.text);
  }
  return out;
}

FakePartnerFlows::Result FakePartnerFlows::answer(std::string flow,
                                                  extinterface::TypeData request) {
  calls.push_back({std::move(flow), std::move(request)});
  // The call is already recorded here, and the hook can still set failure or result, both read
  // afterwards.
  if (during) during();
  if (failure) throw *failure;
  return result;
}

QCoro::Task<FakePartnerFlows::Result> FakePartnerFlows::mutualAuthentication(
    extinterface::TypeData request) {
  co_return answer("mutualAuthentication", std::move(request));
}
QCoro::Task<FakePartnerFlows::Result> FakePartnerFlows::txDelegate(extinterface::TypeData request) {
  co_return answer("txDelegate", std::move(request));
}
QCoro::Task<void> FakePartnerFlows::massTxDelegate() {
  // The result is dropped, but a set failure still reaches the awaiting caller.
  answer("massTxDelegate", {});
  co_return;
}
QCoro::Task<FakePartnerFlows::Result> FakePartnerFlows::blockchainPaymentGateway(
    extinterface::TypeData request) {
  co_return answer("blockchainPaymentGateway", std::move(request));
}
QCoro::Task<FakePartnerFlows::Result> FakePartnerFlows::veskTxDelegate(
    extinterface::TypeData request) {
  co_return answer("veskTxDelegate", std::move(request));
}
QCoro::Task<FakePartnerFlows::Result> FakePartnerFlows::massVeskTxDelegate(
    extinterface::TypeData request) {
  co_return answer("massVeskTxDelegate", std::move(request));
}

WiredPorts::WiredPorts() { provideOn(host); }

void WiredPorts::provideOn(QWidget& window) const {
  frame::provide<WebShell>(window, shell);
  frame::provide<SheetOpener>(window, sheets);
  frame::provide<PartnerFlows>(window, flows);
}

}  // namespace zw::web::test
