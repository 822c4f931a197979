#include "shell/wiring.h"

#include <QPointer>
#include <memory>
#include <utility>

#include "screens/intro/import_prompts.h"
#include "screens/notification/deep_link_hook.h"
#include "screens/notification/notice_dialog.h"
#include "screens/notification/notification_popup_widget.h"
#include "home/home_ports.h"
#include "sheets/sheets.h"
#include "shell/port_adapters.h"
#include "frame/defines/pdf_file_cache.h"
#include "frame/defines/web_page_launch.h"
#include "frame/widget/file_drop_widget_window.h"
#include "frame/widget/navigator.h"
#include "frame/widget/ports.h"
#include "frame/widget/qr_scan_with_address_book_view.h"
#include "web/scheme/deep_link_dispatcher.h"
#include "web/webview/web_wiring.h"

// One include and one call per screen library that needs wiring, each list
// sorted, so that libraries landing side by side merge line by line.

namespace zw::shell {
namespace {

// The inset the notice pop-up keeps from the window's edges.
constexpr int kNoticeInset = 16;

QCoro::Task<void> openSend(home::CoinSheetRequest request) {
  const sheets::SendTarget target(std::move(request.coin), std::move(request.keystore));
  co_await sheets::openSendSheet(target);
}

QCoro::Task<void> openReceive(home::CoinSheetRequest request) {
  co_await sheets::openReceiveSheet(std::move(request.coin), std::move(request.keystore));
}

// The notices the person asked for: no "do not show me today" here, that
// belongs to the start-up's pop-up.
QCoro::Task<void> showNotices(std::vector<net::Popup> popups) {
  auto* popup = new screens::NotificationPopupWidget(std::move(popups), false);
  co_await screens::NoticeDialog::open(popup, kNoticeInset);
}

void wireFrame(frame::AppWindow& window) {
  // The window is its own control and outlives its ports: nothing to delete.
  frame::provide<frame::WindowControl>(
      window, std::shared_ptr<frame::WindowControl>(&window, [](frame::WindowControl*) {}));
  frame::provide<frame::DocumentOpener>(window, frame::systemDocumentOpener());
  frame::provide<frame::FilePicker>(window, frame::systemFilePicker());
  frame::provide<frame::UrlOpener>(window, frame::systemUrlOpener());
  auto names = std::make_shared<frame::QrScanWithAddressBookView::NameEditorPort>();
  names->edit = [](QWidget* from, QString current) {
    return sheets::editText(std::move(current), frame::Navigator::of(from));
  };
  frame::provide<frame::QrScanWithAddressBookView::NameEditorPort>(window, std::move(names));
}

void wireHome(frame::AppWindow& window) {
  auto ports = std::make_shared<home::HomePorts>();
  ports->noticePopup = showNotices;
  ports->receiveSheet = openReceive;
  ports->sendSheet = openSend;
  frame::provide<home::HomePorts>(window, std::move(ports));
}

void wireScreensLibrary(frame::AppWindow& window) {
  auto links = std::make_shared<screens::DeepLinkHook>();
  links->dispatch = [host = QPointer<QWidget>(&window)](QString link) {
    return web::DeepLinkDispatcher::dispatch(host, std::move(link));
  };
  frame::provide<screens::DeepLinkHook>(window, std::move(links));
  frame::provide<screens::ImportPrompts>(window, screens::desktopImportPrompts(&window));
}

void wireWeb(frame::AppWindow& window) {
  web::wire(window);
  frame::provide<web::PartnerFlows>(window, std::make_shared<PartnerFlowsForWeb>(&window));
  frame::provide<web::SheetOpener>(window, std::make_shared<SheetsForWeb>(&window));
}

}  // namespace

void wireScreens(frame::AppWindow& window) {
  wireFrame(window);
  wireHome(window);
  wireScreensLibrary(window);
  wireWeb(window);
}

}  // namespace zw::shell
