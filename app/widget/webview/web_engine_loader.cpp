#include "widget/webview/web_engine_loader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPluginLoader>
#include <QStringList>

#include "network/config/log_print.h"

namespace zw::web {
namespace {

constexpr auto kPluginFile = "zw_web_engine.so";

WebEngine* gOverride = nullptr;
WebEngine* gLoaded = nullptr;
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

}  // namespace

WebEngine& WebEngineLoader::engine() {
  if (gOverride) return *gOverride;
  if (gLoaded) return *gLoaded;
  QStringList failures;
  for (const QString& path : candidates()) {
    if (!QFileInfo::exists(path)) continue;
    // Never unloaded: the engine's threads and the views it made outlive
    // any loader object.
    auto* loader = new QPluginLoader(path);
    QObject* instance = loader->instance();
    if (auto* engine = qobject_cast<WebEngine*>(instance)) {
      config::logPrint("web engine loaded : " + path.toStdString());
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

void WebEngineLoader::prepareApplication() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

}  // namespace zw::web
