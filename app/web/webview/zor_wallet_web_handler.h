#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "chain_client/utils/hex.h"
#include "keystore/keystore.h"
#include "web/webview/bridge_requests.h"
#include "web/webview/platform_web_view_controller.h"
#include "web/webview/platform_web_view_handler.h"

namespace zw::web {

// Connects a web page to the wallet: the fifteen JavaScript handlers the
// page may call, the scripts that answer it, and the deep-link dispatcher as
// the callback that decides whether a view may follow a link. Each user of a
// web view makes its own; one made without a controller only dispatches
// links.
class ZorWalletWebViewHandler : public QObject {
  Q_OBJECT

 public:
  using LoadStop = PlatformWebViewHandler::PageCallback;

  // The page-side names, in the order of the handler map.
  static constexpr std::array<const char*, 15> kHandlerNames{"loadUrl",
                                                             "close",
                                                             "toast",
                                                             "expandNavigation",
                                                             "collapseNavigation",
                                                             "showNavigation",
                                                             "hideNavigation",
                                                             "clearHistory",
                                                             "reset",
                                                             "reload",
                                                             "alert",
                                                             "showProgressIndicator",
                                                             "dismissProgressIndicator",
                                                             "sendTransaction",
                                                             "selectKeystore"};

  explicit ZorWalletWebViewHandler(LoadStop loadStop = {},
                                   PlatformWebViewController* platformWebViewController = nullptr,
                                   QObject* parent = nullptr);

  PlatformWebViewHandler& platformWebViewHandler() { return *platformWebViewHandler_; }
  PlatformWebViewController* platformWebViewController() const { return controller_; }

  // Each of these acts in the window of `from`, through the ports provided
  // there.
  // Opens the send sheet for `value` base units of `currencyId` to `to`
  // (no value: the amount field stays empty), from the first stored
  // keystore; completes once the sheet is on screen. Fails (and opens
  // nothing) when `to` is not exactly one address of the coin's chain (blanks
  // around it included), the chain is none the wallet knows, or the coin,
  // the network coin of its chain or a keystore is missing.
  static QCoro::Task<void> openSendBottomSheet(const QWidget* from, QString currencyId, QString to,
                                               std::optional<chain::BigInt> value);
  // The keystore selector; the chosen keystore, or none.
  static QCoro::Task<std::optional<keystore::Keystore>> selectKeystore(const QWidget* from);
  // The "not supported" toast, for one second.
  static void notSupportedFunction(const QWidget* from);

  // The handler's own load callbacks; they do nothing.
  void onLoadStart(const QString&, const QString&) {}
  void onLoadStop(const QString&, const QString&) {}
  void onLoadError(const QString&, int, const QString&) {}
  void onProgressChange(double) {}

 private:
  // The widget the handler serves (its parent), whose window's ports it uses.
  const QWidget* host() const { return qobject_cast<const QWidget*>(parent()); }
  JavaScriptHandlers handlerMap();
  QCoro::Task<void> loadUrl(LoadUrlRequest request);
  // The page's "sendTransaction": fails with the bad-amount message when
  // its value cannot be read.
  static QCoro::Task<void> sendTransaction(const QWidget* from, SendTransactionRequest request);
  QCoro::Task<void> answerSelectKeystore(SelectKeystoreRequest request);
  QCoro::Task<void> alert(AlertRequest request);
  // Runs `script` in the page when it still shows the origin of `asker`.
  void evaluateFor(const QUrl& asker, const QString& script);

  QPointer<PlatformWebViewController> controller_;
  LoadStop loadStop_;
  PlatformWebViewHandler* platformWebViewHandler_ = nullptr;
};

}  // namespace zw::web
