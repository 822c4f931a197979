#pragma once

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "web/scheme/link_classifier.h"
#include "web/webview/platform_web_view_handler.h"

namespace zw::web {

// What the wallet does with a link, whichever road it came by: a page's
// navigation, a delivered deep link, a notice's link, a QR code read from a
// file, or the link inside a redirect. It opens the send sheet for payment
// links, starts the partner flows for external-interface payloads, and
// answers whether it took the link (true: a web view must not load it).
//
// The decision is classifyLink's; this class carries it out. Every call
// first brings the window forward. A failure the table does not catch (an
// unreadable payload, a coin or keystore the send sheet lacks, a failing
// payment-gateway flow) fails the returned task; the caller shows it.
class DeepLinkDispatcher {
 public:
  // Redirect links carry links that may redirect again; beyond this depth
  // the carried link is not followed.
  static constexpr int kMaxRedirectDepth = 3;

  // The URL override every ZorWalletWebViewHandler hands its web view: the
  // classification answers at once, the dispatch runs the action.
  // `from`: the widget the links are dispatched for.
  static UrlOverride urlOverride(const QWidget* from);

  // Acts in the window of `from`, through the ports provided there.
  // `depth`: how many redirects led here (0 for a link from outside).
  static QCoro::Task<bool> dispatch(const QWidget* from, std::optional<QString> text,
                                    int depth = 0);

  // Whether `action` makes a web view cancel its navigation: a link the
  // wallet takes, or one it cannot read.
  static bool cancelsNavigation(const LinkAction& action);

 private:
  static void bringWindowForward(const QWidget* from);
  // `action` lives in the awaiting dispatch for as long as this runs.
  static QCoro::Task<bool> runPartner(QPointer<const QWidget> from, const LinkAction& action);
  // The link of a redirect, dispatched on its own: the redirect's answer does
  // not wait for it.
  static QCoro::Task<void> deeplinkProcess(QPointer<const QWidget> from,
                                           std::optional<QString> inner, int depth);
};

}  // namespace zw::web
