// The desktop wallet.
#include <QApplication>

#include "shell/application.h"

int main(int argc, char** argv) {
  // Nothing of the browser engine before the first window, not even the
  // OpenGL context it shares: it comes with the first page shown.
  QApplication app(argc, argv);
  return zw::shell::runApplication(app);
}
