// A picture of a QR code, handed over by a drop, through the decoder to the
// link the deep-link dispatcher receives.
#include "home/qr_file_scan.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/log.h"
#include "database/local_store_db.h"
#include "frame/defines/background_support.h"
#include "frame/defines/find_scheme.h"
#include "frame/defines/translations.h"
#include "network/config/configuration.h"
#include "home/qr_file_reader.h"
#include "support/app_test_support.h"
#include "support/file_drop_support.h"
#include "support/qr_images.h"
#include "frame/widget/feedback.h"

namespace zw::home {
namespace {

namespace fs = std::filesystem;
using apptest::await;
using apptest::waitUntil;
using frame::BackgroundSupport;
using frame::Feedback;
using frame::tr_;
using namespace std::chrono_literals;

// Runs picture files along the path a user takes and checks what arrives at the far end. A test
// writes bytes into a temporary folder, dropAndScan drops that file on the open dialog and returns
// the scan's outcome, and a link that was found reaches the watcher set in SetUp, which appends it
// to delivered_. The last two tests call fromPath and the reader directly, without a dialog. The
// local store and Feedback are shared between tests, so SetUp clears both first.
class QrFileScanTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    config::initConfig();
    BackgroundSupport::initializeLocalStoreDb();
  }
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    // Cleared before the watch starts, so a link still stored from an earlier test is not taken
    // for a delivery of this one.
    BackgroundSupport::localStoreDb()->deleteDeliverScheme();
    await(
        support().watchDeliverScheme([this](const QString& link) { delivered_.push_back(link); }));
    await(support().startDeliverWatch());
    Feedback::instance().dismiss();
  }
  void TearDown() override {
    await(support().stopDeliverWatch());
    // The watcher writes to a member of this fixture, so an empty one replaces it before the
    // object goes away.
    await(support().watchDeliverScheme({}));
    Feedback::instance().dismiss();
  }
  static BackgroundSupport& support() { return BackgroundSupport::instance(); }

  fs::path file(const QString& name, const QByteArray& bytes) {
    const fs::path path = fs::path(temp_.path().toStdString()) / name.toStdString();
    apptest::writeFile(path, bytes);
    return path;
  }
  // The whole road: the dialog opens, the file is dropped on it.
  QrFileScan::Outcome dropAndScan(const fs::path& path) {
    std::optional<QrFileScan::Outcome> outcome;
    auto flow = [&]() -> QCoro::Task<void> {
      outcome = co_await QrFileScan::run(&stage_.navigator());
    };
    // The task runs from the call up to its first wait. The lambda and outcome are named locals
    // because the suspended coroutine still reaches them by reference.
    auto running = flow();
    EXPECT_TRUE(waitUntil([&] { return stage_.fileDialog() != nullptr; }));
    apptest::dropFiles(stage_.fileDialog(), {QString::fromStdString(path.string())});
    EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    // A scan that does not finish in time yields Failed, which no test here expects, so the
    // caller's comparison fails too.
    return outcome.value_or(QrFileScan::Outcome::Failed);
  }
  QString toast() const {
    const auto& current = Feedback::instance().current();
    return current ? current->text : QString();
  }

  QTemporaryDir temp_;
  apptest::SheetStage stage_;
  std::vector<QString> delivered_;
};

TEST_F(QrFileScanTest, EveryKindOfLinkInAPictureReachesTheDispatcher) {
  const frame::SchemeHosts hosts = frame::SchemeHosts::current();
  const QStringList links = {
      QStringLiteral("zorvane://transaction?wid=000000000001&t=0xab&v=2"),
      QStringLiteral("zorvane://extinterface?payload=0x3c44cdddb6a900fa2b585dd299e03d12fa4293bc"),
      QStringLiteral("type=cc;{\"session\":\"s1\"}"),
      QStringLiteral("https://") + hosts.walletWeb + QStringLiteral("/share?wid=010000000002"),
      QStringLiteral("https://") + hosts.deepLink + QStringLiteral("/r/abc"),
  };
  int n = 0;
  for (const QString& link : links) {
    for (const char* format : {"png", "jpeg", "gif"}) {
      SCOPED_TRACE(link.toStdString() + " " + format);
      delivered_.clear();
      // The counter runs across both loops, giving code1.png, code2.jpeg, code3.gif, code4.png and
      // so on to 15, so no file is overwritten.
      const QString name = QStringLiteral("code%1.").arg(++n) + format;
      const fs::path path = file(name, apptest::encodeImage(apptest::qrImage(link), format));
      EXPECT_EQ(dropAndScan(path), QrFileScan::Outcome::Delivered);
      // The outcome and the watcher's call are separate events, so the link is waited for even
      // after Delivered.
      ASSERT_TRUE(waitUntil([&] { return !delivered_.empty(); }));
      EXPECT_EQ(delivered_, std::vector<QString>{link});
      EXPECT_FALSE(Feedback::instance().isProgress());
    }
  }
}

TEST_F(QrFileScanTest, APictureWithoutALinkShowsNoInformationAndLogsNothingOfItsText) {
  const QString wif = QStringLiteral("5HueCGU8rMjxEXxiPuD5BDku4MkFqeZyd4dZ1jvhTVqvbTLvyTJ");
  // Four ways to the same answer: a code holding a private key, a link to a foreign host, a code
  // that is not a QR code, and bytes that are no picture.
  const std::vector<std::pair<std::string, QByteArray>> cases = {
      {"wif.png", apptest::encodeImage(apptest::qrImage(wif), "png")},
      {"elsewhere.png",
       apptest::encodeImage(apptest::qrImage("https://elsewhere.test/share?wid=1"), "png")},
      {"product.png", apptest::encodeImage(apptest::productCodeImage(), "png")},
      {"text.png", QByteArray("zorvane://transaction?wid=1")},  // a text file named as a picture
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    // A new capture for each case, so a failure shows the log of that case alone.
    ScopedLogCapture log(LogChannel::Main);
    EXPECT_EQ(dropAndScan(file(QString::fromStdString(name), bytes)),
              QrFileScan::Outcome::NoInformation);
    EXPECT_EQ(toast(), tr_("file_picker_no_information"));
    // It once went in a second, before it could be read.
    EXPECT_GE(Feedback::instance().current()->duration, Feedback::readingTime(toast()));
    EXPECT_FALSE(log.contains(wif.toStdString())) << log.text();
    // The first characters are looked for separately, since a shortened key would slip past the
    // search for the whole one.
    EXPECT_FALSE(log.contains("5HueCGU8")) << log.text();
  }
  // Absence gives nothing to poll for, so a late delivery gets a fixed time to show up.
  apptest::spin(300ms);
  EXPECT_TRUE(delivered_.empty());
  EXPECT_EQ(BackgroundSupport::localStoreDb()->getDeliverScheme().getSingleOrNull(), std::nullopt);
}

TEST_F(QrFileScanTest, ADialogClosedOrAPathOfAnotherKindEndsSilently) {
  EXPECT_EQ(await(QrFileScan::fromPath(std::nullopt)), QrFileScan::Outcome::Closed);
  EXPECT_EQ(await(QrFileScan::fromPath(QStringLiteral("/tmp/notes.txt"))),
            QrFileScan::Outcome::Closed);
  EXPECT_FALSE(Feedback::instance().isShow());
}

TEST_F(QrFileScanTest, TheReaderGivesNothingForEveryFailure) {
  const QByteArray png = apptest::encodeImage(apptest::qrImage("zorvane://x"), "png");
  // The reader hands back the text as it stands. This good read also shows that the failures below
  // do not come from the picture itself.
  EXPECT_EQ(await(QrFileReader::readFile(QString::fromStdString(file("ok.png", png).string()))),
            "zorvane://x");
  frame::QrDecodeLimits small;
  // The signature, header, data and end chunks of a PNG take 57 bytes before any pixel data, so
  // this picture is over 64.
  small.maxBytes = 64;
  const std::vector<std::pair<QString, frame::QrDecodeLimits>> cases = {
      {QString::fromStdString(file("big.png", png).string()), small},
      {temp_.filePath("missing.png"), {}},
      {temp_.path(), {}},
      {QString::fromStdString(file("cut.png", png.left(png.size() / 3)).string()), {}},
  };
  for (const auto& [path, limits] : cases) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_EQ(await(QrFileReader::readFile(path, limits)), std::nullopt);
  }
}

}  // namespace
}  // namespace zw::home
