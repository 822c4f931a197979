#include "web/webview/web_engine_loader.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include "common/log.h"
#include "frame/defines/plugin_loader.h"

// Qt's process-wide OpenGL context that every other context shares with
// (exported by QtGui for the engines that need one, not declared in a
// public header).
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace zw::web {
namespace {

constexpr auto kPluginFile = "zw_web_engine.so";

WebEngine* gOverride = nullptr;
WebEngine* gLoaded = nullptr;
QStringList gSearchPaths;

QStringList candidates() {
  if (!gSearchPaths.isEmpty()) return gSearchPaths;
  return frame::pluginPaths(QString::fromLatin1(kPluginFile),
                            QStringLiteral(ZW_WEB_ENGINE_BUILD_PATH));
}

// The engine draws through OpenGL contexts shared with the application's.
// Qt makes the shared context while the application starts when
// Qt::AA_ShareOpenGLContexts is set, which loads the OpenGL driver into
// every start (under a virtual display, software rendering with its
// compiler: a quarter of a second and some 60 MB before the first window);
// it is made here instead, just before the engine comes. It lives as long
// as the process, as Qt's own would.
void shareOpenGlContexts() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  if (qt_gl_global_share_context()) return;
  auto* context = new QOpenGLContext;
  context->setFormat(QSurfaceFormat::defaultFormat());
  if (!context->create()) logPrint(LogChannel::Main, "web engine : no shared OpenGL context");
  qt_gl_set_global_share_context(context);
}

}  // namespace

WebEngine& WebEngineLoader::engine() {
  if (gOverride) return *gOverride;
  if (gLoaded) return *gLoaded;
  shareOpenGlContexts();
  QString failure;
  if (auto* engine = frame::loadPlugin<WebEngine>(candidates(), failure)) {
    logPrint(LogChannel::Main, "web engine loaded");
    gLoaded = engine;
    return *engine;
  }
  throw EngineUnavailableError(("the web engine cannot be loaded: " + failure).toStdString());
}

bool WebEngineLoader::isLoaded() { return gLoaded != nullptr; }

void WebEngineLoader::setEngine(WebEngine* engine) { gOverride = engine; }

void WebEngineLoader::setSearchPaths(QStringList paths) { gSearchPaths = std::move(paths); }

}  // namespace zw::web
