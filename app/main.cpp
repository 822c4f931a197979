// The desktop wallet.
#include <QApplication>

#include "shell/application.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return zw::shell::runApplication(app);
}
