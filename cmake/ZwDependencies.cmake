# Every third-party library the tree uses, found once and exposed as an
# imported target, so the libraries' CMakeLists only name targets.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(Boost 1.74 REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
# The shared libraries, as Debian ships them, so that its security updates
# reach the program.
pkg_check_modules(SECP256K1 REQUIRED IMPORTED_TARGET GLOBAL libsecp256k1)
pkg_check_modules(CRYPTOPP REQUIRED IMPORTED_TARGET GLOBAL libcrypto++)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
if(ZW_TESTS OR ZW_BENCH)
  find_package(GTest REQUIRED)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(ZW_BENCH)
  find_package(benchmark REQUIRED)
endif()
if(ZW_APP)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Svg DBus Concurrent Test Multimedia)
  # Only the web engine plugin (app/web_engine) links these.
  find_package(Qt6 6.4 REQUIRED COMPONENTS WebEngineWidgets WebChannel)
  find_package(QCoro6 REQUIRED COMPONENTS Core)
  # QR codes: read from pictures and camera frames; made by the tests.
  find_package(ZXing 1.4 REQUIRED)
  # The X connection of the screenshot and start-up timing tools, and the
  # drawing the start-up timing watches for.
  pkg_check_modules(XCB REQUIRED IMPORTED_TARGET GLOBAL xcb xcb-damage)
  # The receive sheet's QR code.
  pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET GLOBAL libqrencode)
endif()
