#include "frame/defines/plugin_loader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <vector>

namespace zw::frame {

QStringList pluginPaths(const QString& fileName, const QString& buildPath) {
  QStringList paths;
  if (!QCoreApplication::instance()) return paths;
  const QString folder = QCoreApplication::applicationDirPath();
  paths << folder + u'/' + fileName
        << folder + QStringLiteral("/" ZW_PLUGIN_INSTALLED_DIR "/") + fileName;
  // Programs of the build tree take the build's plugin; an installed
  // program never looks into a build folder, which anyone may have made
  // where that path points.
  const QString buildRoot = QFileInfo(QStringLiteral(ZW_BUILD_ROOT)).canonicalFilePath();
  const QString here = QFileInfo(folder).canonicalFilePath();
  if (!buildPath.isEmpty() && !buildRoot.isEmpty() && here.startsWith(buildRoot + u'/')) {
    paths << buildPath;
  }
  return paths;
}

void keepLoaded(QPluginLoader* loader) {
  // Never freed: the plugin is never unloaded.
  static QMutex mutex;
  static auto* loaders = new std::vector<QPluginLoader*>;
  const QMutexLocker lock(&mutex);
  loaders->push_back(loader);
}

}  // namespace zw::frame
