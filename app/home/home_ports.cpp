#include "home/home_ports.h"

#include "sheets/sheets.h"

namespace zw::home {
namespace {

HomePorts::SheetOpener gSend;
HomePorts::SheetOpener gReceive;
HomePorts::PasswordPrompt gPassword;
HomePorts::NoticePopup gNotice;

}  // namespace

void HomePorts::setSendSheet(SheetOpener opener) { gSend = std::move(opener); }
void HomePorts::setReceiveSheet(SheetOpener opener) { gReceive = std::move(opener); }
void HomePorts::setPasswordPrompt(PasswordPrompt prompt) { gPassword = std::move(prompt); }
void HomePorts::setNoticePopup(NoticePopup popup) { gNotice = std::move(popup); }
const HomePorts::NoticePopup& HomePorts::noticePopup() { return gNotice; }
const HomePorts::SheetOpener& HomePorts::sendSheet() { return gSend; }
const HomePorts::SheetOpener& HomePorts::receiveSheet() { return gReceive; }

const HomePorts::PasswordPrompt& HomePorts::passwordPrompt() {
  static const PasswordPrompt fallback = [] {
    return sheets::askPassword(sheets::PasswordSheetOptions());
  };
  return gPassword ? gPassword : fallback;
}

}  // namespace zw::home
