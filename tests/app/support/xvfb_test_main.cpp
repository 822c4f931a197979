// main() of the tests that need a real display (the browser engine, the
// program's own window): an Xvfb of their own, the engine's switches for a
// machine without a GPU (and, as root, without its sandbox), then the
// application.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <memory>

#include "support/app_test_support.h"
#include "support/xvfb_display.h"

#if defined(__SANITIZE_ADDRESS__)
// Debian's browser engine deletes some of its own objects through a pointer
// whose static type has another size than the object it made: AddressSanitizer
// reports a new-delete type mismatch with both ends inside
// libQt6WebEngineCore. Its suppression files cannot name that kind of report,
// so the check is off for this one program only (the engine's); every other
// test program keeps it, and ASAN_OPTIONS still overrides this default.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
#endif

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::unique_ptr<zw::apptest::XvfbDisplay> display;
  try {
    display = std::make_unique<zw::apptest::XvfbDisplay>();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  qputenv("DISPLAY", QByteArray::fromStdString(display->name()));
  qputenv("QT_QPA_PLATFORM", "xcb");
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // No GPU here, and nothing of the engine's own reaches the network. The
  // fake camera and microphone let a page ask for them (and be refused).
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
          "--disable-gpu --disable-gpu-compositing --disable-dev-shm-usage --no-first-run "
          "--use-fake-device-for-media-stream "
          "--disable-background-networking --disable-component-update --disable-sync "
          "--disable-domain-reliability --no-pings");
  // As in the program, the OpenGL context the engine shares is made when the
  // engine is first loaded, not with the application.
  int result = 0;
  {
    QApplication app(argc, argv);
    zw::apptest::settleAfterEachTest();
    result = RUN_ALL_TESTS();
  }
  return result;
}
