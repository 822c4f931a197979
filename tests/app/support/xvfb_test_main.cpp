// main() of the tests that need a real display (the browser engine, the
// program's own window): an Xvfb of their own, the engine's switches for a
// machine without a GPU (and, as root, without its sandbox), then the
// application.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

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

// The engine, like the browser it comes from, leaves its own process-wide
// objects (and those it made through D-Bus and fontconfig) for the process's
// end to take: allocated and held only inside those libraries, they are no
// leak of ours. A suppression matches any frame of a report's stack, so a
// leak of ours made inside a call from the engine would be hidden too; the
// offscreen programs, where no engine runs, keep checking the same code.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libQt6WebEngineCore.so\n"
         "leak:libdbus-1.so\n"
         "leak:libfontconfig.so\n"
         "leak:swrast_dri.so\n"
         "leak:libglapi.so\n";
}
#endif

namespace {

// Mesa unloads its software driver when the display closes, before the
// leak check runs; what the driver left is then reported without a stack,
// which no suppression can name. Loaded libraries stay loaded to the end.
void keepLibrariesLoaded() {
#if defined(__SANITIZE_ADDRESS__)
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* into) {
        if (info->dlpi_name && *info->dlpi_name) {
          static_cast<std::vector<std::string>*>(into)->emplace_back(info->dlpi_name);
        }
        return 0;
      },
      &names);
  for (const std::string& name : names) {
    dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  }
#endif
}

}  // namespace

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
  // With a display and no session bus, the D-Bus library would start one
  // through the display (forking from its own thread, which a sanitizer's
  // allocator cannot survive); the tests must not reach the desktop's bus
  // either. A bus that is not there makes every D-Bus user give up at once.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zw-test-session-bus");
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
    keepLibrariesLoaded();
  }
  return result;
}
