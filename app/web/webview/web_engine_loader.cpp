#include "web/webview/web_engine_loader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QStringList>
#include <QSurfaceFormat>

#include "common/log.h"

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
// Never unloaded: the engine's threads and the views it made outlive any
// loader object. Held here for as long as the process runs.
QPluginLoader* gLoader = nullptr;
QStringList gSearchPaths;

QStringList candidates() {
  if (!gSearchPaths.isEmpty()) return gSearchPaths;
  QStringList paths;
  if (!QCoreApplication::instance()) return paths;
  const QString folder = QCoreApplication::applicationDirPath();
  paths << folder + u'/' + QString::fromLatin1(kPluginFile)
        << folder + QStringLiteral("/" ZW_WEB_ENGINE_INSTALLED_DIR "/") +
               QString::fromLatin1(kPluginFile);
#ifdef ZW_WEB_ENGINE_BUILD_PATH
  // Programs of the build tree (tests, tools) take the build's plugin; an
  // installed program never looks into a build folder, which anyone may
  // have made where that path points.
  const QString buildRoot = QFileInfo(QStringLiteral(ZW_BUILD_ROOT)).canonicalFilePath();
  const QString here = QFileInfo(folder).canonicalFilePath();
  if (!buildRoot.isEmpty() && here.startsWith(buildRoot + u'/')) {
    paths << QStringLiteral(ZW_WEB_ENGINE_BUILD_PATH);
  }
#endif
  return paths;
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
  QStringList failures;
  for (const QString& path : candidates()) {
    if (!QFileInfo::exists(path)) continue;
    auto* loader = new QPluginLoader(path);
    QObject* instance = loader->instance();
    if (auto* engine = qobject_cast<WebEngine*>(instance)) {
      logPrint(LogChannel::Main, "web engine loaded : " + path.toStdString());
      gLoader = loader;
      gLoaded = engine;
      return *engine;
    }
    failures << path + QStringLiteral(": ") + loader->errorString();
    delete loader;
  }
  const QString why = failures.isEmpty() ? QStringLiteral("the web engine plugin is not installed")
                                         : failures.join(u"; ");
  throw EngineUnavailableError(why.toStdString());
}

bool WebEngineLoader::isLoaded() { return gLoaded != nullptr; }

void WebEngineLoader::setEngine(WebEngine* engine) { gOverride = engine; }

void WebEngineLoader::setSearchPaths(QStringList paths) { gSearchPaths = std::move(paths); }

}  // namespace zw::web
