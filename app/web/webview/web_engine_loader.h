#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

#include "web/webview/web_engine.h"

namespace zw::web {

// The engine plugin cannot be loaded (not installed, or broken).
class EngineUnavailableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Loads the browser engine the first time a page is shown, never before:
// the plugin "zw_web_engine.so" next to the program, else the one of the
// build tree, after the OpenGL context the engine shares with the
// application. Use from the GUI thread.
class WebEngineLoader {
 public:
  // The engine; loads the plugin on the first call. Throws
  // EngineUnavailableError when it cannot be loaded (and tries again on the
  // next call).
  static WebEngine& engine();
  // Whether the real engine has been loaded into the process.
  static bool isLoaded();
  // An engine to use instead of the plugin (tests); nullptr returns to the
  // plugin. The caller keeps it alive while it is set.
  static void setEngine(WebEngine* engine);
  // Where the plugin is looked for, in order; empty: next to the program,
  // then in the build tree.
  static void setSearchPaths(QStringList paths);
};

}  // namespace zw::web
