// The desktop wallet.
#include <QApplication>
#include <iostream>

#include "bridge/start_trace.h"
#include "shell/application.h"

int main(int argc, char** argv) {
  if (const auto answered = zw::shell::answerOwnOptions(argc, argv, std::cout)) return *answered;
  // Nothing of the browser engine before the first window, not even the
  // OpenGL context it shares: it comes with the first page shown.
  zw::bridge::startMark("main");
  QApplication app(argc, argv);
  zw::bridge::startMark("application made");
  return zw::shell::runApplication(app);
}
