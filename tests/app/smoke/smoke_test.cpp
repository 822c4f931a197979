// The real program, started as a person starts it, under a virtual display
// of its own against the local test network: its window must reach its
// first route as `make run` lays it out, and the home with the demo wallets
// as `cmake --install` puts it under a prefix, pointed at the network only
// through its configuration folder. Pictures of it are saved under smoke/ in
// the build folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include "database/app_support_dir.h"
#include "network/config/config_dir.h"
#include "network/config/configuration.h"
#include "support/app_test_support.h"
#include "testnet/demo/demo_wallets.h"
#include "testnet/local_test_network.h"

#if defined(__SANITIZE_THREAD__)
// This program starts other programs (the X server, the wallet, cmake) while
// it runs threads (the local test network's). Qt starts each child in this
// process's memory until the child executes, so the sanitizer's record that
// a threaded process forked is written into this process itself, and by
// default the sanitizer would end it at its next new thread. With
// die_after_fork=0 it goes on, but UNCHECKED: from the first child on, the
// sanitizer ignores every access and lock of the main thread (the one that
// starts the children) and of every thread started afterwards, the test
// network's connection threads among them. Only the threads already
// running then are still checked against each other. What this test checks under the
// sanitizer is the wallet, a program of its own built with it. Options from
// TSAN_OPTIONS still come on top.
extern "C" const char* __tsan_default_options() { return "die_after_fork=0"; }
#endif

namespace zw::apptest {
namespace {

using namespace std::chrono_literals;

// An X server on a display number it picks itself (-displayfd), stopped
// with the test.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    server_.setProgram("Xvfb");
    server_.setArguments({"-displayfd", "1", "-screen", "0", "800x1000x24", "-nolisten", "tcp"});
    server_.start();
    if (!server_.waitForStarted(10000)) throw std::runtime_error("Xvfb did not start");
    QByteArray number;
    while (!number.contains('\n') && server_.waitForReadyRead(10000)) {
      number += server_.readAllStandardOutput();
    }
    if (!number.contains('\n')) throw std::runtime_error("Xvfb named no display");
    display_ = ":" + QString::fromLatin1(number.trimmed());
  }
  ~VirtualDisplay() {
    server_.terminate();
    server_.waitForFinished(5000);
  }
  const QString& name() const { return display_; }

 private:
  QProcess server_;
  QString display_;
};

namespace fs = std::filesystem;

// A fresh folder for one run, removed with the test.
class RunFolder {
 public:
  RunFolder() {
    std::random_device random;
    root_ = fs::temp_directory_path() / ("zw-smoke-" + std::to_string(random()));
    fs::create_directories(root_);
  }
  ~RunFolder() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  const fs::path& path() const { return root_; }

 private:
  fs::path root_;
};

// Starts `program` as a person does, on the local test network, which
// writes its origins and server lists into the configuration folder under
// `root` (nothing of the program's own folders changes), and checks that its
// window reaches `route`: the first route "/" on an empty data folder, or
// the home "/wallet_main" when the demo wallets are stored there first. The
// picture of the window is saved as `pictureName` under smoke/ in the build
// folder.
void reaches(const QString& route, const fs::path& program, const fs::path& root,
             const std::string& pictureName) {
  testnet::LocalTestNetwork network(testnet::LocalTestNetwork::Options{0, 1, false});
  const testnet::DemoSeed seeded = testnet::DemoData::seed(network);
  network.writeClientFiles(root / "xdg/zorwallet");
  std::ofstream(root / "xdg/zorwallet/preferences.json") << R"({"log_print_main": true})";
  if (route == "/wallet_main") {
    // No start-up notices, whose pop-ups would wait for a person before
    // the home.
    nlohmann::json reply = testnet::AppService::defaultInitReply();
    reply["pupup"] = nlohmann::json::array();
    network.appService().setInitReply(reply);
    db::setApplicationSupportDirectory(root / "data");
    config::setConfigDir(root / "xdg/zorwallet");
    config::initConfig();
    ASSERT_TRUE(testnet::DemoData::storeWallets(testnet::DemoData::kPassword, seeded));
    db::setApplicationSupportDirectory(std::nullopt);
    config::setConfigDir({});
  }

  VirtualDisplay display;
  QProcess wallet;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display.name());
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("ZW_DATA_DIR", QString::fromStdString((root / "data").string()));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString((root / "xdg").string()));
  // The test network serves plain http on 127.0.0.1.
  env.insert("ZW_LOOPBACK_HTTP", "1");
  // The steps of the start, and each library the loader maps with the
  // moment it does, in one stream.
  env.insert("ZW_START_TRACE", "1");
  env.insert("LD_DEBUG", "files");
  wallet.setProcessEnvironment(env);
  wallet.setProcessChannelMode(QProcess::MergedChannels);
  wallet.start(QString::fromStdString(program.string()), {});
  ASSERT_TRUE(wallet.waitForStarted(10000));

  QByteArray output;
  const QByteArray pushed = "[Navigator] push : " + route.toUtf8() + "\n";
  const auto reached = [&] {
    output += wallet.readAll();
    return output.contains(pushed);
  };
  const bool firstRoute = waitUntil(reached, 120s);
  EXPECT_TRUE(firstRoute) << output.toStdString();
  EXPECT_EQ(wallet.state(), QProcess::Running) << output.toStdString();
  // Every text shown on the way has its translation (a widget built before
  // the start-up loads them once asked for a key too early).
  EXPECT_FALSE(output.contains("translation missing")) << output.toStdString();
  // The browser engine is loaded only with the first page shown, and the
  // camera (with the sound server's libraries) with the first scan, never
  // by the start.
  QFile maps(QStringLiteral("/proc/%1/maps").arg(wallet.processId()));
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
  const QByteArray mapped = maps.readAll();
  for (const char* library : {"libQt6WebEngine", "libQt6Multimedia", "libpulse", "zw_camera.so"}) {
    EXPECT_FALSE(mapped.contains(library)) << library;
  }
  // The elliptic-curve, hash and QR code libraries are Debian's shared
  // ones, so that its security updates reach the program.
  for (const char* library : {"/libsecp256k1.so.1", "/libcrypto++.so.8", "/libqrencode.so.4"}) {
    EXPECT_TRUE(mapped.contains(library)) << library;
  }
  // The HTTP library (and the TLS, Kerberos, LDAP, ... libraries it brings)
  // comes with the first request, after the window's first paint. The
  // loader names each library as it maps it, so what it names before the
  // paint was mapped before the paint.
  const auto painted = [&] {
    output += wallet.readAll();
    return output.contains(" ms window painted\n");
  };
  ASSERT_TRUE(waitUntil(painted, 60s)) << output.toStdString();
  const QByteArray beforePaint = output.left(output.indexOf(" ms window painted\n"));
  for (const char* library :
       {"file=libcurl.so", "file=libgnutls.so", "file=libldap", "file=libssl.so"}) {
    EXPECT_FALSE(beforePaint.contains(library)) << library;
  }

  const fs::path picture = fs::path(ZW_BINARY_DIR) / "smoke" / pictureName;
  fs::create_directories(picture.parent_path());
  fs::remove(picture);
  if (firstRoute) {
    // The first screen paints some time after its route is pushed (longer
    // on a busy machine or under a sanitizer): grab until it shows.
    const auto colourCount = [&]() -> int {
      QProcess grab;
      grab.setProcessEnvironment(env);
      grab.start(ZW_SCREENGRAB, {QString::fromStdString(picture.string()), "--window", "Kesto"});
      if (!grab.waitForFinished(60000) || grab.exitCode() != 0) {
        ADD_FAILURE() << grab.readAllStandardError().toStdString();
        return -1;
      }
      const QImage image(QString::fromStdString(picture.string()));
      if (image.isNull() || image.width() < 400 || image.height() < 600) {
        ADD_FAILURE() << "the picture is " << image.width() << " x " << image.height();
        return -1;
      }
      QSet<QRgb> colours;
      for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7) colours.insert(image.pixel(x, y));
      }
      return static_cast<int>(colours.size());
    };
    int colours = 0;
    const auto shows = [&] {
      colours = colourCount();
      return colours < 0 || colours > 8;
    };
    waitUntil(shows, 60s);
    EXPECT_GT(colours, 8) << "the window shows more than a blank";
  }
  wallet.terminate();
  wallet.waitForFinished(10000);
}

// "--help" and "--version" answer on standard output and end, as a
// person typing them in a terminal expects: with no display (they once
// failed for want of one), and without starting a wallet on the person's
// folders (with a display, they once opened it).
TEST(SmokeTest, QuestionsAboutTheProgramNeedNoDisplayAndOpenNoWallet) {
  const struct {
    const char* argument;
    std::string startsWith;
  } rows[] = {
      {"--version", std::string("zorwallet ") + ZW_APP_VERSION_TEXT + "\n"},
      {"--help", "Usage: zorwallet [link]\n"},
      {"-h", "Usage: zorwallet [link]\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.argument);
    RunFolder root;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
      env.remove(QString::fromLatin1(display));
    }
    env.insert("ZW_DATA_DIR", QString::fromStdString((root.path() / "data").string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((root.path() / "xdg").string()));
    program.setProcessEnvironment(env);
    program.start(QString::fromLatin1(ZW_PROGRAM), {QString::fromLatin1(row.argument)});
    ASSERT_TRUE(program.waitForFinished(10000)) << "still running: it started the wallet";
    const std::string out = program.readAllStandardOutput().toStdString();
    const std::string err = program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << err;
    EXPECT_EQ(out.substr(0, row.startsWith.size()), row.startsWith) << out;
    EXPECT_EQ(err, "");
    EXPECT_FALSE(fs::exists(root.path() / "data")) << "a data folder was made";
    EXPECT_FALSE(fs::exists(root.path() / "xdg")) << "a configuration folder was made";
  }
}

TEST(SmokeTest, TheProgramReachesItsFirstRouteOnTheLocalTestNetwork) {
  RunFolder root;
  const fs::path bin = root.path() / "bin";
  fs::create_directories(bin / "resources");
  // As `make run` lays it out: the assets beside the program.
  fs::copy_file(ZW_PROGRAM, bin / "zorwallet");
  fs::copy(sourceDir() / "resources/languages", bin / "resources/languages",
           fs::copy_options::recursive);
  reaches("/", bin / "zorwallet", root.path(), "first_route.png");
}

// `cmake --install` into a prefix of its own: the installed program finds
// its assets under the prefix's share/zorwallet, with no source or build
// folder to fall back on, and the desktop entry names it. Pointed at the
// test network through its configuration folder alone, as a person points
// the installed package, it reaches the home with the demo wallets.
TEST(SmokeTest, TheInstalledProgramRunsFromItsPrefixAndReachesTheHome) {
  RunFolder root;
  const fs::path prefix = root.path() / "prefix";
  QProcess install;
  install.setProcessChannelMode(QProcess::MergedChannels);
  install.start(ZW_CMAKE_COMMAND,
                {"--install", ZW_BINARY_DIR, "--prefix", QString::fromStdString(prefix.string())});
  ASSERT_TRUE(install.waitForFinished(120000));
  ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();

  const fs::path program = prefix / "bin/zorwallet";
  const fs::path assets = prefix / "share/zorwallet";
  ASSERT_TRUE(fs::is_regular_file(program));
  EXPECT_FALSE(fs::exists(prefix / "bin/resources")) << "assets live under share/, not beside";
  for (const char* asset : {"resources/languages/en.json", "resources/languages/ko-KR.json",
                            "resources/raws/mainnet_info.json",
                            "resources/images/vector/vector_splash_logo_light.svg"}) {
    EXPECT_TRUE(fs::is_regular_file(assets / asset)) << asset;
  }
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/scalable/apps/zorwallet.svg"));
  // The camera's plugin, which the program loads on the first scan.
  EXPECT_TRUE(fs::is_regular_file(prefix / ZW_PLUGIN_INSTALL_DIR / "zw_camera.so"));
  const fs::path entry = prefix / "share/applications/zorwallet.desktop";
  const std::string entryText = readText(entry);
  EXPECT_NE(entryText.find("Exec=" + program.string() + " %u"), std::string::npos) << entryText;
  EXPECT_NE(entryText.find("MimeType=x-scheme-handler/zorvane;"), std::string::npos);
  QProcess validate;
  validate.setProcessChannelMode(QProcess::MergedChannels);
  validate.start("desktop-file-validate", {QString::fromStdString(entry.string())});
  ASSERT_TRUE(validate.waitForFinished(20000));
  EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();

  EXPECT_TRUE(fs::is_regular_file(prefix / "share/doc/zorwallet/copyright"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/doc/zorwallet/changelog.gz"));

  // The installed tree, as a package leaves it, is never written to.
  const auto tree = [&] {
    std::vector<std::pair<std::string, fs::file_time_type>> files;
    for (const auto& entry : fs::recursive_directory_iterator(prefix)) {
      files.emplace_back(entry.path().string(), entry.last_write_time());
    }
    std::sort(files.begin(), files.end());
    return files;
  };
  const auto installed = tree();
  reaches("/wallet_main", program, root.path(), "installed_home.png");
  EXPECT_EQ(tree(), installed);
}

}  // namespace
}  // namespace zw::apptest
