/*
 * Adapts a Qt WebEngine view and page to a set of optional callbacks, which the view owns and the
 * page and bridge reach by pointer. Loads, addresses, titles and console lines go out through
 * them, while navigations, certificate errors and bridge calls wait for their answer. An unset
 * deciding callback means refusal, and an unset reporting one drops the event. The view's
 * constructor prepares the page's settings, channel and scripts before it shows the page.
 */
#include "web_engine/engine_web_view.h"

#include <QFile>
#include <QWebChannel>
#include <QWebEngineCertificateError>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace zw::web {
namespace {

// The script runs at document creation, ahead of the page's own scripts, and in the main world, so
// that they can see what it defines. Frames inside the page do not get it.
QWebEngineScript mainFrameScript(const QString& name, const QString& source) {
  QWebEngineScript script;
  script.setName(name);
  script.setSourceCode(source);
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  return script;
}

QString channelLibrary() {
  QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  // Without the resource the source is empty: the script is still inserted but defines nothing.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

}  // namespace

QString PageBridge::call(const QString& name, const QString& argumentsJson) {
  if (!callbacks_->bridgeCall) return QStringLiteral("the wallet does not answer");
  // The address is read from the page object, not from the call's arguments, so a script cannot
  // name another site as its own.
  return callbacks_->bridgeCall(page_->url(), name, argumentsJson);
}

EnginePage::EnginePage(QWebEngineProfile* profile, const EngineCallbacks* callbacks,
                       QObject* parent)
    : QWebEnginePage(profile, parent), callbacks_(callbacks) {
  // Nothing of the machine is handed to a page.
  connect(this, &QWebEnginePage::featurePermissionRequested, this,
          [this](const QUrl& origin, Feature feature) {
            // The denial has to carry the origin and feature of the request it answers.
            setFeaturePermission(origin, feature, PermissionDeniedByUser);
          });
  connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
          [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
  connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
          [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
  connect(this, &QWebEnginePage::fullScreenRequested, this,
          [](QWebEngineFullScreenRequest request) { request.reject(); });
  connect(this, &QWebEnginePage::certificateError, this,
          [this](const QWebEngineCertificateError& error) {
            // The signal hands over a const reference, while the deciding calls need a mutable
            // object; the copy still answers the same error. Deferring keeps the error open until
            // accept or reject is called below.
            QWebEngineCertificateError decision = error;
            decision.defer();
            QList<QByteArray> chain;
            for (const auto& certificate : decision.certificateChain()) {
              chain << certificate.toDer();
            }
            // The verifier gets the chain as DER bytes and the host alone, not the full address.
            // When it is unset, && stops there and the certificate is rejected.
            const bool trusted = callbacks_->verifyCertificate &&
                                 callbacks_->verifyCertificate(chain, decision.url().host());
            if (trusted) {
              decision.acceptCertificate();
            } else {
              decision.rejectCertificate();
            }
          });
  connect(this, &QWebEnginePage::newWindowRequested, this,
          [this](QWebEngineNewWindowRequest& request) {
            // Only the address is passed on. The request is never given a page to open in, so no
            // window comes of it.
            if (callbacks_->newWindowRequested) {
              callbacks_->newWindowRequested(request.requestedUrl());
            }
          });
  connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
    switch (info.status()) {
      case QWebEngineLoadingInfo::LoadStartedStatus:
        if (callbacks_->loadStarted) callbacks_->loadStarted(info.url());
        break;
      case QWebEngineLoadingInfo::LoadSucceededStatus:
        if (callbacks_->loadFinished) callbacks_->loadFinished(info.url());
        break;
      case QWebEngineLoadingInfo::LoadFailedStatus:
        if (callbacks_->loadFailed) {
          callbacks_->loadFailed(info.url(), info.errorCode(), info.errorString());
        }
        break;
      // A stopped load is reported neither as finished nor as failed, so a listener must not count
      // on one of the two following each loadStarted.
      case QWebEngineLoadingInfo::LoadStoppedStatus:
        break;
    }
  });
  connect(this, &QWebEnginePage::loadProgress, this, [this](int percent) {
    if (callbacks_->loadProgress) callbacks_->loadProgress(percent);
  });
  connect(this, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
    if (callbacks_->urlChanged) callbacks_->urlChanged(url);
  });
}

bool EnginePage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
  // False stops the navigation. With no callback set that is the answer for the main frame and
  // subframes alike.
  return callbacks_->navigationRequested && callbacks_->navigationRequested(url, isMainFrame);
}

void EnginePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                          const QString& message, int lineNumber,
                                          const QString& sourceId) {
  if (callbacks_->consoleMessage) {
    callbacks_->consoleMessage(static_cast<int>(level), message, lineNumber, sourceId);
  }
}

QWebEnginePage* EnginePage::createWindow(WebWindowType) { return nullptr; }

EngineWebView::EngineWebView(QWidget* parent, QWebEngineProfile* profile,
                             const EngineSettings& settings, EngineCallbacks callbacks)
    : QWebEngineView(parent), callbacks_(std::move(callbacks)) {
  // The page takes the address of the member, because the parameter has been moved from by now.
  // Later changes to callbacks_ therefore reach the page and the bridge too.
  page_ = new EnginePage(profile, &callbacks_, this);
  QWebEngineSettings* web = page_->settings();
  // A page may ask for a new window; it never gets one, the wallet decides
  // where the address goes (newWindowRequested).
  web->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
  web->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
  web->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  web->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  web->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  // False lets media start playing without a click or key press.
  web->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
  web->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
  web->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
  web->setAttribute(QWebEngineSettings::AllowGeolocationOnInsecureOrigins, false);
  // Links of schemes the engine does not know (the wallet's own among them)
  // are asked about like any other, whoever started them; the wallet's answer
  // is then final, and the engine never hands such a link to the system.
  web->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);

  // The channel goes into the main world because the two scripts below run there; in another world
  // they could not reach its transport.
  auto* channel = new QWebChannel(page_);
  channel->registerObject(settings.bridgeObjectName, new PageBridge(page_, &callbacks_));
  page_->setWebChannel(channel, QWebEngineScript::MainWorld);
  page_->scripts().insert(mainFrameScript(QStringLiteral("zw-channel"), channelLibrary()));
  page_->scripts().insert(mainFrameScript(QStringLiteral("zw-bridge"), settings.bridgeScript));
  setPage(page_);
  // The filtered title() is sent, not the signal's own text, so an address standing in for a title
  // goes out as an empty string.
  connect(page_, &QWebEnginePage::titleChanged, this, [this] {
    if (callbacks_.titleChanged) callbacks_.titleChanged(title());
  });
}

void EngineWebView::evaluate(const QString& script, std::function<void(const QVariant&)> done) {
  if (done) {
    page_->runJavaScript(script, QWebEngineScript::MainWorld, done);
  } else {
    page_->runJavaScript(script, QWebEngineScript::MainWorld);
  }
}

bool EngineWebView::canGoBack() const { return page_->history()->canGoBack(); }
bool EngineWebView::canGoForward() const { return page_->history()->canGoForward(); }
void EngineWebView::clearHistory() { page_->history()->clear(); }

QString EngineWebView::title() const {
  const QString title = page_->title();
  const QUrl url = page_->url();
  // A title that merely repeats the address counts as none. The last comparison covers the form
  // without a scheme: RemoveScheme leaves //host/path, and mid(2) cuts the two slashes to give
  // host/path.
  if (title == url.toString() || title == url.toDisplayString() ||
      title == url.toString(QUrl::RemoveScheme).mid(2)) {
    return {};
  }
  return title;
}

// Null here, as in EnginePage::createWindow, tells the engine that no view exists for a new
// window.
QWebEngineView* EngineWebView::createWindow(QWebEnginePage::WebWindowType) { return nullptr; }

}  // namespace zw::web
