/*
 * Hosts one engine view in a widget and stands between the page and the wallet. The first show
 * makes the engine view; from then on the engine drives the code through the callbacks, which
 * decide navigations, pass load events to the handler and route the page's calls to its JavaScript
 * handlers. Handler work runs detached, so the engine gets its answer without waiting for that
 * work to end. While there is no engine view, loadUrl only replaces the remembered address, which
 * currentUrl reports, and the other controls do nothing or answer false.
 */
#include "web/webview/mobile_web_view.h"

#include <QVBoxLayout>
#include <charconv>

#include "common/json_reader.h"
#include "common/log.h"
#include "common/log_redaction.h"
#include "frame/defines/web_page_launch.h"
#include "frame/widget/detach.h"
#include "network/config/origin_table.h"
#include "services/web_page_service.h"
#include "web/webview/external_launch_page.h"
#include "web/webview/page_bridge_script.h"
#include "web/webview/web_engine_loader.h"
#include "web/webview/web_mode.h"
#include "web/webview/web_policy.h"
#include "web/webview/web_ports.h"

namespace zw::web {
namespace {

// Only `text` goes through redactForLog, so anything that comes from a page or an address belongs
// there and not in `prefix`.
void log(const std::string& prefix, const QString& text) {
  logPrint(LogChannel::Main, prefix + redactForLog(text.toStdString()));
}

QString text(const QUrl& url) { return url.toString(QUrl::FullyEncoded); }

// A double as the page sees it written: always with a decimal point or an
// exponent ("56.0", "0.5", "1e+21").
QString doubleText(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string out(buffer, result.ptr);
  // to_chars writes the shortest text that reads back as the same value, so 56 comes out as "56"
  // and needs the ".0". The "n" in the set leaves "inf" and "nan" as they are.
  if (out.find_first_of(".eEn") == std::string::npos) out += ".0";
  return QString::fromStdString(out);
}

QString storagePath() {
  try {
    return QString::fromStdString(services::WebPageService::storageFolder().string());
  } catch (const std::exception&) {
    // Without a folder of its own the engine keeps nothing between runs.
    logCaughtFailure(LogChannel::Main, "");
    return {};
  }
}

// Frames with such an address get their content from the page that embeds them, not from another
// site. decideNavigation asks this for subframes only.
bool isBlankFrame(const QUrl& url) {
  return url.scheme() == u"about" && (url.path() == u"blank" || url.path() == u"srcdoc");
}

}  // namespace

MobileWebView::MobileWebView(std::optional<QString> url, PlatformWebViewController* controller,
                             PlatformWebViewHandler* handler, double additionalBottomPadding,
                             QWidget* parent)
    : QWidget(parent),
      initialUrl_(QUrl(url.value_or(defaultPage()))),
      controller_(controller),
      handler_(handler),
      additionalBottomPadding_(additionalBottomPadding),
      layout_(new QVBoxLayout(this)) {
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
}

MobileWebView::~MobileWebView() {
  // This runs even when the view was never shown and so never attached; detach has to accept a
  // view it does not hold. Both pointers are QPointers, as the controller or the handler may be
  // gone before the view.
  if (controller_) controller_->detach(this);
  if (handler_) handler_->detach(this);
}

QString MobileWebView::defaultPage() {
  return QString::fromStdString(config::origin(config::OriginKey::WalletWeb).toString()) + u'/';
}

// A padding of 56 sets the margin to "56.0px". Evaluated as a script, the leading "javascript:" is
// a mere statement label, and "void 0" makes the result undefined instead of the assigned text.
QString MobileWebView::bottomPaddingScript(double padding) {
  return QStringLiteral("javascript:document.body.style.marginBottom=\"") + doubleText(padding) +
         QStringLiteral("px\"; void 0");
}

void MobileWebView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // tried_ stays set after a failure too, so hiding and showing the view again neither loads the
  // engine a second time nor adds a second launch page.
  if (!tried_) createEngineView();
}

void MobileWebView::createEngineView() {
  tried_ = true;
  WebEngine* engine = nullptr;
  try {
    engine = &WebEngineLoader::engine();
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Main, "[WebEngine] ", std::current_exception(), LogWhen::Always);
    // On this path view_ stays null, nothing is attached to the controller or the handler, and
    // created() is not emitted.
    layout_->addWidget(new ExternalLaunchPage(text(initialUrl_), this));
    return;
  }
  EngineSettings settings;
  settings.storagePath = storagePath();
  settings.bridgeScript = pageBridgeScript();
  settings.bridgeObjectName = QString::fromLatin1(kBridgeObjectName);
  // view_ is set before the controller and the handler are attached and before created() goes out,
  // so a call any of them makes on this view then reaches the engine.
  view_ = engine->createView(this, settings, callbacks());
  layout_->addWidget(view_->widget());
  if (controller_) controller_->attach(this);
  if (handler_) {
    handler_->attach(this);
    for (const auto& [name, handler] : handler_->javascriptHandlers()) {
      logPrint(LogChannel::Main, "js handle : " + name.toStdString());
    }
  }
  emit created();
  // Loading comes last, so that the handler is attached and created() has been delivered before
  // the first page is asked for.
  view_->load(initialUrl_);
}

EngineCallbacks MobileWebView::callbacks() {
  // The engine keeps these callbacks, and the QPointer reads null once this widget is gone. A
  // navigation is then refused, a bridge call gets an error text, and the load events are at most
  // logged.
  QPointer<MobileWebView> self(this);
  EngineCallbacks c;
  c.navigationRequested = [self](const QUrl& url, bool mainFrame) {
    return self && self->decideNavigation(url, mainFrame);
  };
  c.newWindowRequested = [self](const QUrl& url) {
    if (self) self->openElsewhere(url);
  };
  c.loadStarted = [self](const QUrl& url) {
    log("mobile.web onLoadStart : ", text(url));
    if (self && self->handler_) self->handler_->onLoadStart(text(url), self->view_->title());
  };
  c.loadFinished = [self](const QUrl& url) {
    if (self) self->onLoadStopped(url);
  };
  c.loadFailed = [self](const QUrl& url, int code, const QString& message) {
    logCaughtFailure(LogChannel::Main, "mobile.web onLoadError : ",
                     (text(url) + QStringLiteral(" ") + message).toStdString());
    if (self && self->handler_) self->handler_->onLoadError(text(url), code, message);
  };
  c.loadProgress = [self](int percent) {
    logPrint(LogChannel::Main, "mobile.web onProgressChanged : " + std::to_string(percent));
    if (self && self->handler_) self->handler_->onProgressChange(percent);
  };
  c.urlChanged = [](const QUrl& url) { log("mobile.web onUpdateVisitedHistory : ", text(url)); };
  c.consoleMessage = [](int level, const QString& message, int line, const QString& source) {
    log("mobile.web console [" + std::to_string(level) + "] ",
        message + QStringLiteral(" (") + source + u':' + QString::number(line) + u')');
  };
  c.bridgeCall = [self](const QUrl& pageUrl, const QString& name, const QString& arguments) {
    return self ? self->handleBridgeCall(pageUrl, name, arguments)
                : QStringLiteral("the page is closing");
  };
  c.verifyCertificate = [](const QList<QByteArray>& derChain, const QString& host) {
    std::vector<std::string> chain;
    // The size is passed along because DER is binary and may hold zero bytes, where a plain C
    // string would end.
    for (const QByteArray& der : derChain) chain.emplace_back(der.constData(), der.size());
    const bool trusted = services::WebPageService::trustsCertificate(chain, host.toStdString());
    if (!trusted) logAlways(LogChannel::Main, "[BadCertificate] " + host.toStdString());
    return trusted;
  };
  return c;
}

// The answer true means "load it in this view". A link the handler takes is dispatched and
// answered false in either kind of frame. Otherwise a trusted page gets true, a subframe gets true
// only when it is blank, and another web page in the main frame goes to the system browser and
// gets false.
bool MobileWebView::decideNavigation(const QUrl& url, bool mainFrame) {
  const QString address = text(url);
  log("mobile.web shouldOverrideUrlLoading : ", address);
  const bool taken = handler_ && handler_->takesUrl(address);
  // A link the wallet takes, and any other main-frame address that is not a
  // web page (an unknown link of the wallet's scheme gets its "not
  // supported" toast), goes through the dispatcher; what it does runs on its
  // own, the answer is known now. Ordinary page loads skip it: it would
  // only bring the window forward on every click.
  if (handler_ && (taken || (mainFrame && !WebPolicy::originOf(url)))) {
    frame::detach(handler_->shouldOverrideUrlLoading(address), "[Web] following a link",
                  failureOverlayFor(this));
  }
  // Comes before the trust check, so an address that is both taken and trusted is not loaded here
  // as well.
  if (taken) return false;
  if (WebPolicy::current().isTrustedPage(url)) return true;
  if (!mainFrame) return isBlankFrame(url);
  // Another web page opens in the system browser; anything else (a scheme
  // the engine would hand to the system) goes nowhere.
  if (WebPolicy::originOf(url)) frame::webPageLaunch(this, address);
  return false;
}

// The result is the error text for the page: its promise is rejected with any non-empty text and
// resolved by an empty one. Empty means that the call was taken, not that the handler's work has
// ended. The page's address is checked on every call, before the name is looked up or the
// arguments are parsed.
QString MobileWebView::handleBridgeCall(const QUrl& pageUrl, const QString& name,
                                        const QString& argumentsJson) {
  if (!WebPolicy::current().isTrustedPage(pageUrl)) {
    log("bridge call refused from : ", text(pageUrl));
    return QStringLiteral("this page may not use the wallet");
  }
  const JavaScriptHandler* handler = handler_ ? handler_->javascriptHandler(name) : nullptr;
  if (!handler) return QStringLiteral("no handler named ") + name;
  nlohmann::json arguments;
  try {
    arguments = zw::json::parse(argumentsJson.toStdString());
  } catch (const std::exception&) {
    return QStringLiteral("the arguments are not JSON");
  }
  try {
    // The catches below see only what is thrown while the handler is being called. A failure held
    // in the task it returns goes with that task to detach, after the page has had its answer.
    frame::detach((*handler)(arguments), "[Web] a page's call", failureOverlayFor(this));
  } catch (const BridgeArgumentError& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    // Unlike a bad argument, which is reported to the page alone, any other failure is shown to
    // the person, and the page gets only a general text.
    showFailure(this, std::current_exception());
    return QStringLiteral("the wallet could not take the call");
  }
  return {};
}

void MobileWebView::onLoadStopped(const QUrl& url) {
  log("mobile.web onLoadStop : ", text(url));
  if (handler_) handler_->onLoadStop(text(url), view_->title());
  // The margin is set after each load because a new document starts without it; zero or a negative
  // padding leaves the page alone.
  if (additionalBottomPadding_ > 0) {
    logPrint(LogChannel::Main, "widget.additionalBottomPadding : " +
                                   doubleText(additionalBottomPadding_).toStdString());
    view_->evaluate(bottomPaddingScript(additionalBottomPadding_), {});
  }
}

void MobileWebView::openElsewhere(const QUrl& url) {
  const QString address = text(url);
  // As in decideNavigation the handler is asked first, and the return keeps a link it takes from
  // being opened as a page too.
  if (handler_ && handler_->takesUrl(address)) {
    frame::detach(handler_->shouldOverrideUrlLoading(address), "[Web] following a link",
                  failureOverlayFor(this));
    return;
  }
  frame::detach(openWebPage(this, address), "[Web] opening a page", failureOverlayFor(this));
}

void MobileWebView::evaluateJs(const QString& script, std::function<void(const QVariant&)> done) {
  // Without an engine view the script is dropped and `done` is not called.
  if (view_) view_->evaluate(script, std::move(done));
}

void MobileWebView::loadUrl(const QUrl& url) {
  if (view_) {
    view_->load(url);
  } else {
    // Before the first show this becomes the address that createEngineView loads.
    initialUrl_ = url;
  }
}

bool MobileWebView::canGoBack() const { return view_ && view_->canGoBack(); }
void MobileWebView::goBack() {
  if (view_) view_->goBack();
}
bool MobileWebView::canGoForward() const { return view_ && view_->canGoForward(); }
void MobileWebView::goForward() {
  if (view_) view_->goForward();
}
void MobileWebView::reload() {
  if (view_) view_->reload();
}
void MobileWebView::clearHistory() {
  if (view_) view_->clearHistory();
}
QUrl MobileWebView::currentUrl() const { return view_ ? view_->url() : initialUrl_; }

}  // namespace zw::web
