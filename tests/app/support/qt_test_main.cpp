// main() of the application's tests: a Qt application object first (widgets
// where the test links them), so event loops, timers and coroutines run.
#include <gtest/gtest.h>

#include <QtGlobal>
#ifdef QT_WIDGETS_LIB
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include "support/app_test_support.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TestApplication app(argc, argv);
  zw::apptest::settleAfterEachTest();
  return RUN_ALL_TESTS();
}
