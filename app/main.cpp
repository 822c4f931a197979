// The desktop wallet.
#include <QApplication>

#include "shell/application.h"
#include "widget/webview/web_engine_loader.h"

int main(int argc, char** argv) {
  // Loads nothing: the browser engine comes only with the first page shown.
  zw::web::WebEngineLoader::prepareApplication();
  QApplication app(argc, argv);
  return zw::shell::runApplication(app);
}
