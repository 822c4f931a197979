/*
 * Decides where a page opens, with showsInWallet as the one test. openWebPage and the opener from
 * installInAppPages both use it, so the opener declines the same pages that openWebPage hands to
 * frame::webPageLaunch.
 */
#include "web/webview/web_mode.h"

#include <QPointer>
#include <QUrl>
#include <atomic>

#include "frame/defines/web_page_launch.h"
#include "frame/widget/detach.h"
#include "frame/widget/ports.h"
#include "web/webview/platform_web_browser.h"
#include "web/webview/web_policy.h"
#include "web/webview/web_ports.h"

#ifndef ZW_EMBEDDED_WEB
#define ZW_EMBEDDED_WEB 0
#endif

namespace zw::web {
namespace {

// The build option sets only the starting value; setWebMode can replace it.
std::atomic<WebMode> gMode{ZW_EMBEDDED_WEB ? WebMode::Embedded : WebMode::SystemBrowser};

}  // namespace

WebMode webMode() { return gMode; }
void setWebMode(WebMode mode) { gMode = mode; }

bool showsInWallet(const QUrl& url) {
  return webMode() == WebMode::Embedded && WebPolicy::current().isTrustedPage(url);
}

QCoro::Task<bool> openWebPage(const QWidget* from, std::optional<QString> url) {
  if (!url) co_return false;
  if (!showsInWallet(QUrl(*url))) co_return frame::webPageLaunch(from, url);
  auto shell = webShell(from);
  auto* page = new PlatformWebBrowser(*url);
  // Waits here until the page is closed, so true comes only then.
  co_await shell->pushPage(page);
  co_return true;
}

void installInAppPages(QWidget& window) {
  auto pages = std::make_shared<frame::InAppPageOpener>();
  // The opener may outlast the window, so it holds a guarded pointer.
  pages->open = [host = QPointer<QWidget>(&window)](const QUrl& url) {
    if (!showsInWallet(url)) return false;
    // Runs on by itself; the true below means taken, not yet shown.
    frame::detach(openWebPage(host, url.toString()), "[Web] opening a page",
                  failureOverlayFor(host));
    return true;
  };
  frame::provide<frame::InAppPageOpener>(window, std::move(pages));
}

}  // namespace zw::web
