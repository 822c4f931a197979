#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "sheets/partner_requests.h"
#include "web/webview/web_ports.h"

// The web layer's sheet and partner-flow ports (web/webview/web_ports.h),
// filled with the real transaction sheets and partner requests of zw_sheets.
namespace zw::shell {

// The transaction sheets, as the web layer opens them.
class SheetsForWeb final : public web::SheetOpener {
 public:
  // `window`: where a sheet's failure is shown.
  explicit SheetsForWeb(QWidget* window) : window_(window) {}

  // Returns as soon as the sheet is up; the sheet's end is its own business.
  QCoro::Task<void> openSendSheet(web::SendSheetRequest request) override;
  QCoro::Task<std::optional<keystore::Keystore>> selectKeystore() override;

 private:
  QPointer<QWidget> window_;
};

// The partner flows, as the web layer runs them: a flow's failure travels on
// as the core's error, which the web layer words; a success is the result object
// the dispatcher reports ({"txHash"} or {"result"}).
class PartnerFlowsForWeb final : public web::PartnerFlows {
 public:
  // `context`: the window; a flow's questions end with it.
  explicit PartnerFlowsForWeb(QWidget* context) : context_(context) {}

  QCoro::Task<Result> mutualAuthentication(extinterface::TypeData request) override;
  QCoro::Task<Result> txDelegate(extinterface::TypeData request) override;
  QCoro::Task<void> massTxDelegate() override;
  QCoro::Task<Result> blockchainPaymentGateway(extinterface::TypeData request) override;
  QCoro::Task<Result> veskTxDelegate(extinterface::TypeData request) override;
  QCoro::Task<Result> massVeskTxDelegate(extinterface::TypeData request) override;

  // The sheets every flow asks its questions with.
  static sheets::PartnerRequests::Sheets questionSheets();

 private:
  QCoro::Task<wallet::PartnerFlows::Outcome> perform(QString type, extinterface::TypeData request);
  // The flow's text under `key`; an empty object when there is none and
  // `onlyWithText`.
  QCoro::Task<Result> reported(QString type, extinterface::TypeData request, const char* key,
                               bool onlyWithText);

  QPointer<QWidget> context_;
};

}  // namespace zw::shell
