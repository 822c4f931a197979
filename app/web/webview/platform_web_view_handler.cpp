/*
 * Passes a web view's questions and events to the optional callbacks given at construction, and
 * passes reload and clearHistory the other way, to the attached view. An absent callback is
 * skipped, and an absent override means that the address loads.
 */
#include "web/webview/platform_web_view_handler.h"

namespace zw::web {
namespace {

// Takes the address by value so that the signature fits UrlOverride::run.
QCoro::Task<bool> answerFalse(QString) { co_return false; }

}  // namespace

const UrlOverride PlatformWebViewHandler::ALWAYS_FALSE_FUNC{[](const QString&) { return false; },
                                                            &answerFalse};

PlatformWebViewHandler::PlatformWebViewHandler(std::optional<UrlOverride> urlOverride,
                                               PageCallback loadStart, PageCallback loadStop,
                                               ErrorCallback loadError, ProgressCallback progress,
                                               JavaScriptHandlers javascriptHandlers,
                                               QObject* parent)
    : QObject(parent),
      urlOverride_(std::move(urlOverride)),
      loadStartCallback_(std::move(loadStart)),
      loadStopCallback_(std::move(loadStop)),
      loadErrorCallback_(std::move(loadError)),
      progressCallback_(std::move(progress)),
      javascriptHandlers_(std::move(javascriptHandlers)) {}

// Only asks `takes`, which answers at once; the wallet's own action belongs to `run`. An override
// without `takes` counts as false.
bool PlatformWebViewHandler::takesUrl(const QString& url) const {
  const UrlOverride& decider = urlOverride_ ? *urlOverride_ : ALWAYS_FALSE_FUNC;
  return decider.takes ? decider.takes(url) : false;
}

QCoro::Task<bool> PlatformWebViewHandler::shouldOverrideUrlLoading(QString url) const {
  const UrlOverride& decider = urlOverride_ ? *urlOverride_ : ALWAYS_FALSE_FUNC;
  // An override may lack `run`; calling an empty std::function would throw, so the answer is
  // false, as in takesUrl.
  if (!decider.run) return answerFalse(std::move(url));
  return decider.run(std::move(url));
}

void PlatformWebViewHandler::onLoadStart(const QString& url, const QString& title) const {
  if (loadStartCallback_) loadStartCallback_(url, title);
}

void PlatformWebViewHandler::onLoadStop(const QString& url, const QString& title) const {
  if (loadStopCallback_) loadStopCallback_(url, title);
}

void PlatformWebViewHandler::onLoadError(const QString& url, int code,
                                         const QString& message) const {
  if (loadErrorCallback_) loadErrorCallback_(url, code, message);
}

void PlatformWebViewHandler::onProgressChange(int percent) const {
  // Dividing by 100.0 keeps the fraction: 45 becomes 0.45, where integer division would give 0.
  if (progressCallback_) progressCallback_(percent / 100.0);
}

void PlatformWebViewHandler::reload() {
  if (webView_) webView_->reload();
}

void PlatformWebViewHandler::clearHistory() {
  if (webView_) webView_->clearHistory();
}

// Searches in list order, so the first of two equal names wins. The pointer refers into this
// object's own list and must not outlive it.
const JavaScriptHandler* PlatformWebViewHandler::javascriptHandler(const QString& name) const {
  for (const auto& [handlerName, handler] : javascriptHandlers_) {
    if (handlerName == name) return &handler;
  }
  return nullptr;
}

}  // namespace zw::web
