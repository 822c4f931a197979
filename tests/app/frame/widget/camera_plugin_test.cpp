// The camera plugin is loaded on the first scan, never by linking: a
// process of its own (ALONE), so nothing before it has loaded it.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QTest>

#include "frame/defines/translations.h"
#include "frame/widget/navigator.h"
#include "frame/widget/qr_frame_source.h"
#include "frame/widget/qr_scan_view.h"
#include "support/app_test_support.h"

namespace zw::frame {
namespace {

using apptest::waitUntil;

bool multimediaInProcess() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return false;
  return maps.readAll().contains("libQt6Multimedia");
}

class CameraPluginTest : public ::testing::Test {
 protected:
  ~CameraPluginTest() override { setCameraPluginPaths({}); }
};

TEST_F(CameraPluginTest, AMissingPluginLeavesTheScannerUnavailableAndThenTheBuiltOneLoads) {
  ASSERT_FALSE(multimediaInProcess()) << "the test program links Qt Multimedia";
  Translations::initialize(apptest::sourceDir() / Translations::kFolder, Translations::kEnglish);

  // Not installed, and a file that is no plugin: both leave the scanner
  // open, unavailable, with its own message, and load nothing.
  const QString notAPlugin = QString::fromStdString((apptest::sourceDir() / "README.md").string());
  for (const QStringList& paths :
       {QStringList{QStringLiteral("/nonexistent/zw_camera.so")}, QStringList{notAPlugin}}) {
    setCameraPluginPaths(paths);
    Navigator navigator(RouteTable{{"/", [] { return new QLabel("home"); }}});
    navigator.resize(600, 600);
    navigator.show();
    navigator.reset("/");
    std::optional<QString> result = QStringLiteral("unset");
    bool ended = false;
    // Named, not called in place: the coroutine reads its captures through
    // the closure, which must outlive it.
    auto scan = [&]() -> QCoro::Task<void> {
      result = co_await QrScanView::open({}, &navigator);
      ended = true;
    };
    auto flow = scan();
    auto* view = qobject_cast<QrScanView*>(navigator.currentWidget());
    ASSERT_NE(view, nullptr) << paths.join(u' ').toStdString();
    const QrFrameSource* source = view->scanner()->source();
    EXPECT_FALSE(source->isAvailable());
    EXPECT_STREQ(source->unavailableKey(), "qr_scan_camera_unavailable");
    EXPECT_FALSE(isCameraPluginLoaded());
    EXPECT_FALSE(multimediaInProcess());
    // The message is a text of both languages, not its key. With
    // ZW_SCREENSHOT_DIR set, what a person sees is saved there.
    for (const std::string_view locale : {Translations::kEnglish, Translations::kKorean}) {
      Translations::setLocale(locale);
      EXPECT_NE(tr_(source->unavailableKey()), QString::fromLatin1(source->unavailableKey()));
      if (const QByteArray dir = qgetenv("ZW_SCREENSHOT_DIR"); !dir.isEmpty()) {
        view->update();
        apptest::spin(std::chrono::milliseconds(300));
        navigator.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/camera_unavailable_") +
                              QString::fromLatin1(locale.data(), locale.size()) +
                              QStringLiteral(".png"));
      }
    }
    Translations::setLocale(Translations::kEnglish);
    QTest::keyClick(view, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_EQ(result, std::nullopt);
  }

  // The build's plugin: Qt Multimedia comes with it, and a machine without
  // a camera is told that, not that the wallet is broken.
  setCameraPluginPaths({});
  const std::unique_ptr<QrFrameSource> camera = makeCameraFrameSource();
  EXPECT_TRUE(isCameraPluginLoaded());
  EXPECT_TRUE(multimediaInProcess());
  EXPECT_STRNE(camera->unavailableKey(), "qr_scan_camera_unavailable");
  camera->start();
  camera->stop();
}

}  // namespace
}  // namespace zw::frame
