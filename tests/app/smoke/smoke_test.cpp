// The real program, started as a person starts it, under a virtual display
// of its own against the local test network: its window must reach its
// first route. A picture of it is saved as smoke/first_route.png in the
// build folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include "support/app_test_support.h"
#include "testnet/demo/demo_wallets.h"
#include "testnet/local_test_network.h"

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

TEST(SmokeTest, TheProgramReachesItsFirstRouteOnTheLocalTestNetwork) {
  namespace fs = std::filesystem;
  std::random_device random;
  const fs::path root = fs::temp_directory_path() / ("zw-smoke-" + std::to_string(random()));
  const fs::path bin = root / "bin";
  fs::create_directories(bin / "resources");
  // The program reads its assets beside itself: its own folder with the
  // translations and the test network's server lists.
  fs::copy_file(ZW_PROGRAM, bin / "zorwallet");
  fs::copy(sourceDir() / "resources/languages", bin / "resources/languages",
           fs::copy_options::recursive);
  testnet::LocalTestNetwork network(testnet::LocalTestNetwork::Options{0, 1, false});
  testnet::DemoData::seed(network);
  network.writeClientFiles(root / "xdg/zorwallet", bin);
  std::ofstream(root / "xdg/zorwallet/preferences.json") << R"({"log_print_main": true})";

  VirtualDisplay display;
  QProcess wallet;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display.name());
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("ZW_DATA_DIR", QString::fromStdString((root / "data").string()));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString((root / "xdg").string()));
  wallet.setProcessEnvironment(env);
  wallet.setProcessChannelMode(QProcess::MergedChannels);
  wallet.start(QString::fromStdString((bin / "zorwallet").string()), {});
  ASSERT_TRUE(wallet.waitForStarted(10000));

  QByteArray output;
  const auto reached = [&] {
    output += wallet.readAll();
    return output.contains("[Navigator] push : /\n");
  };
  const bool firstRoute = waitUntil(reached, 60s);
  EXPECT_TRUE(firstRoute) << output.toStdString();
  EXPECT_EQ(wallet.state(), QProcess::Running) << output.toStdString();
  // The browser engine is loaded only with the first page shown, never by
  // the start.
  QFile maps(QStringLiteral("/proc/%1/maps").arg(wallet.processId()));
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
  EXPECT_FALSE(maps.readAll().contains("libQt6WebEngine"));

  const fs::path picture = fs::path(ZW_BINARY_DIR) / "smoke" / "first_route.png";
  fs::create_directories(picture.parent_path());
  fs::remove(picture);
  if (firstRoute) {
    spin(500ms);  // the first paint after the route
    QProcess grab;
    grab.setProcessEnvironment(env);
    grab.start(ZW_SCREENGRAB, {QString::fromStdString(picture.string()), "--window", "Kesto"});
    ASSERT_TRUE(grab.waitForFinished(20000));
    EXPECT_EQ(grab.exitCode(), 0) << grab.readAllStandardError().toStdString();
    const QImage image(QString::fromStdString(picture.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 400);
    EXPECT_GE(image.height(), 600);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7) {
      for (int x = 0; x < image.width(); x += 7) colours.insert(image.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 8) << "the window shows more than a blank";
  }
  wallet.terminate();
  wallet.waitForFinished(10000);
  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace
}  // namespace zw::apptest
