#pragma once

#include <QFile>
#include <QPluginLoader>
#include <QString>
#include <QStringList>

namespace zw::frame {

// Where a plugin of the program ("zw_web_engine.so") is looked for, in
// order: next to the program, in the installed lib/<multiarch>/zorwallet/
// (ZW_PLUGIN_INSTALLED_DIR), and, for a program of the build tree (tests,
// tools), `buildPath`.
QStringList pluginPaths(const QString& fileName, const QString& buildPath);

// Keeps the loader of a plugin in use for the life of the program, reachable
// (a loader dropped on purpose still reads as a leak to a leak checker).
void keepLoaded(QPluginLoader* loader);

// The first of `paths` that loads as a plugin of `Interface`, or nullptr
// with what went wrong with each in `failure`. The plugin is never unloaded:
// what it made (threads, widgets) may outlive any loader object.
template <class Interface>
Interface* loadPlugin(const QStringList& paths, QString& failure) {
  QStringList failures;
  for (const QString& path : paths) {
    if (!QFile::exists(path)) continue;
    auto* loader = new QPluginLoader(path);
    if (auto* plugin = qobject_cast<Interface*>(loader->instance())) {
      keepLoaded(loader);
      return plugin;
    }
    failures << path + QStringLiteral(": ") + loader->errorString();
    delete loader;
  }
  failure = failures.isEmpty() ? QStringLiteral("the plugin is not installed") : failures.join(u"; ");
  return nullptr;
}

}  // namespace zw::frame
