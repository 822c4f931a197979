#pragma once

// The seam between the wallet and the browser engine. The engine (Qt
// WebEngine with a QWebChannel) is a plugin that the wallet loads the first
// time it shows a page, so that starting the wallet never loads it. This
// header is all the two sides share: plain interfaces, no signals, nothing
// of the wallet's own libraries, so the plugin links Qt alone.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtPlugin>
#include <functional>

class QWidget;

namespace zw::web {

// What the engine reports to the wallet and asks of it. Every callback is
// called on the GUI thread and may be absent.
struct EngineCallbacks {
  // Before every navigation of the page or one of its frames; false cancels
  // it. Links of schemes the engine does not know are asked here too and are
  // never handed to the system by the engine.
  std::function<bool(const QUrl& url, bool mainFrame)> navigationRequested;
  // A page asked for a new window (window.open, target="_blank"); the
  // engine opens none itself.
  std::function<void(const QUrl& url)> newWindowRequested;
  std::function<void(const QUrl& url)> loadStarted;
  std::function<void(const QUrl& url)> loadFinished;
  std::function<void(const QUrl& url, int code, const QString& message)> loadFailed;
  std::function<void(int percent)> loadProgress;
  // The page's address changed (a load, a history step, a fragment).
  std::function<void(const QUrl& url)> urlChanged;
  std::function<void(const QString& title)> titleChanged;
  // A console message of the page: level 0 info, 1 warning, 2 error.
  std::function<void(int level, const QString& message, int line, const QString& source)>
      consoleMessage;
  // A call of the page's bridge: the main frame's address, the handler's
  // name and the arguments as a JSON list. The answer is an error text for
  // the page, empty when the call was taken.
  std::function<QString(const QUrl& pageUrl, const QString& name, const QString& argumentsJson)>
      bridgeCall;
  // A certificate the system does not trust: true accepts it. The chain is
  // DER, the server's certificate first.
  std::function<bool(const QList<QByteArray>& derChain, const QString& host)> verifyCertificate;
};

struct EngineSettings {
  // Where the engine keeps its cookies, storage and cache.
  QString storagePath;
  // Injected into every page's main frame when its document is created,
  // after the engine's own channel script.
  QString bridgeScript;
  // The name of the bridge object in the channel.
  QString bridgeObjectName;
};

// One web view. It is its own widget (widget()) and dies with it.
class EngineView {
 public:
  virtual ~EngineView() = default;
  virtual QWidget* widget() = 0;
  virtual void load(const QUrl& url) = 0;
  virtual void evaluate(const QString& script, std::function<void(const QVariant&)> done) = 0;
  virtual void reload() = 0;
  virtual bool canGoBack() const = 0;
  virtual void goBack() = 0;
  virtual bool canGoForward() const = 0;
  virtual void goForward() = 0;
  virtual void clearHistory() = 0;
  virtual QUrl url() const = 0;
  virtual QString title() const = 0;
};

class WebEngine {
 public:
  virtual ~WebEngine() = default;
  // A view inside `parent`, reporting through `callbacks`.
  virtual EngineView* createView(QWidget* parent, const EngineSettings& settings,
                                 EngineCallbacks callbacks) = 0;
};

}  // namespace zw::web

#define ZW_WEB_ENGINE_IID "org.zorwallet.WebEngine/1"
Q_DECLARE_INTERFACE(zw::web::WebEngine, ZW_WEB_ENGINE_IID)
