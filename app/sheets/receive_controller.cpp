/*
 * Derives a keystore's address and its share link when the controller is built, then offers the
 * same message to the clipboard and to the installed ShareSheet. Unless another sheet was
 * installed, sharing hands a mailto link to the desktop's opener. The installed sheet is one
 * pointer for the whole process, kept behind a mutex.
 */
#include "sheets/receive_controller.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrlQuery>
#include <mutex>

#include "common/log.h"
#include "frame/defines/desktop_opener.h"
#include "frame/defines/translations.h"
#include "frame/widget/feedback.h"
#include "keystore/chain_address.h"

namespace zw::sheets {
namespace {

// Through the desktop's opener, heard out: without a mail program the
// click would otherwise do nothing at all.
class MailShareSheet : public ShareSheet {
 public:
  bool share(const QString& text, const QString& subject) override {
    QUrl mail(QStringLiteral("mailto:"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), subject);
    query.addQueryItem(QStringLiteral("body"), text);
    mail.setQuery(query);
    frame::openWithDesktop(mail.toString(QUrl::FullyEncoded), [] {
      logPrint(LogChannel::Main, "share: no mail program took the link");
      // An error stays until it can have been read, whatever is asked here.
      frame::Feedback::instance().showError(frame::tr_("share_not_opened"),
                                            std::chrono::seconds(2));
    });
    // Means the link was passed on, not that a mail opened; a failure is shown by the callback
    // above.
    return true;
  }
};

// Guards the pointer only: share() runs after the lock is released.
std::mutex shareMutex;
std::shared_ptr<ShareSheet>& installedShareSheet() {
  static std::shared_ptr<ShareSheet> sheet;
  return sheet;
}

}  // namespace

std::shared_ptr<ShareSheet> ShareSheet::current() {
  const std::lock_guard lock(shareMutex);
  // Built on first use, and again after install() with an empty pointer. The caller's own
  // reference keeps a sheet alive if another is installed meanwhile.
  if (!installedShareSheet()) installedShareSheet() = std::make_shared<MailShareSheet>();
  return installedShareSheet();
}

void ShareSheet::install(std::shared_ptr<ShareSheet> sheet) {
  const std::lock_guard lock(shareMutex);
  installedShareSheet() = std::move(sheet);
}

// Members are initialised in the order the header declares them, and each needs the one before:
// address_ feeds shareData_, which feeds targetUri_. Reordering the declarations would read
// members not yet built.
ReceiveController::ReceiveController(const data::CoinServiceInfo& coin,
                                     const keystore::Keystore& keystore,
                                     const QString& walletWebHost, QObject* parent)
    : QObject(parent),
      address_(QString::fromStdString(
          zw::keystore::chainAddress(coin.currencyId.value_or(""), keystore))),
      shareData_(ShareData::instance("0x" + coin.currencyId.value_or(""), address_.toStdString())),
      targetUri_(shareData_.toUri(walletWebHost)) {}

QString ReceiveController::shareMessage() const {
  return targetUri_.toString(QUrl::FullyEncoded) + QLatin1Char('\n') +
         frame::tr_("wallet_share_url_share_message");
}

void ReceiveController::copy() {
  QGuiApplication::clipboard()->setText(shareMessage());
  emit copied();
}

bool ReceiveController::share() {
  logPrint(LogChannel::Main, "onClick : " + targetUri_.toString(QUrl::FullyEncoded).toStdString());
  return ShareSheet::current()->share(shareMessage(), frame::tr_("wallet_share_url_address"));
}

}  // namespace zw::sheets
