#pragma once

#include <QHash>
#include <QObject>

#include "web/webview/web_engine.h"

class QWebEngineProfile;

namespace zw::web {

// The browser engine of the wallet as a plugin: Qt WebEngine, with a
// QWebChannel for the page's bridge. Pages get no camera, microphone,
// location, notifications, pointer lock, screen capture, file-system
// access or protocol handlers, and never another window; every decision
// about addresses, calls and certificates is the wallet's, through the
// callbacks.
class QtWebEngine : public QObject, public WebEngine {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID ZW_WEB_ENGINE_IID)
  Q_INTERFACES(zw::web::WebEngine)

 public:
  EngineView* createView(QWidget* parent, const EngineSettings& settings,
                         EngineCallbacks callbacks) override;

 private:
  // One profile per storage folder (none: kept in memory only).
  QWebEngineProfile* profileFor(const QString& storagePath);

  QHash<QString, QWebEngineProfile*> profiles_;
};

}  // namespace zw::web
