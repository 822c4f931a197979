/*
 * Checks a view that reads QR codes from a frame source and ends with a link or with nothing. Its
 * two static helpers are tested alone on tables of cases; the other tests drive a real view in a
 * Navigator, fed by FedFrames. There the fixture's open() starts a coroutine that awaits the view,
 * stores the result and then sets a flag, which the tests poll while the event loop runs.
 */
#include "frame/widget/qr_scan_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "support/app_test_support.h"
#include "support/fed_frames.h"
#include "support/qr_images.h"
#include "frame/widget/navigator.h"

namespace zw::frame {
namespace {

using apptest::FedFrames;
using apptest::spin;
using apptest::waitUntil;
using namespace std::chrono_literals;

// A colon alone does not make a URI: the last case has one, but after characters no scheme may
// hold, so it is encoded as a payload. A space becomes "+", a literal "+" becomes %2B and Korean
// goes out as its UTF-8 bytes. Empty text leaves the key without an "=".
TEST(QrScanViewLinkTest, AUriStaysAsItIsAndAnyOtherTextBecomesAPartnerPayload) {
  const std::vector<std::pair<QString, QString>> cases = {
      {"zorvane://transaction?wid=000000000001&t=0xab&v=1",
       "zorvane://transaction?wid=000000000001&t=0xab&v=1"},
      {"https://wallet.zorvane.test/share?wid=1", "https://wallet.zorvane.test/share?wid=1"},
      {"bitcoin:1BoatSLRHtKNngkdXEeobR76b53LETtpyT", "bitcoin:1BoatSLRHtKNngkdXEeobR76b53LETtpyT"},
      {"0x3c44cdddb6a900fa2b585dd299e03d12fa4293bc",
       "zorvane://extinterface?payload=0x3c44cdddb6a900fa2b585dd299e03d12fa4293bc"},
      {"", "zorvane://extinterface?payload"},
      {"a b=c&d+e", "zorvane://extinterface?payload=a+b%3Dc%26d%2Be"},
      {"~._-", "zorvane://extinterface?payload=~._-"},
      {"지갑", "zorvane://extinterface?payload=%EC%A7%80%EA%B0%91"},
      {"type=cc;{\"s\":1}", "zorvane://extinterface?payload=type%3Dcc%3B%7B%22s%22%3A1%7D"},
  };
  for (const auto& [text, link] : cases) {
    EXPECT_EQ(QrScanView::resultLink(text), link) << text.toStdString();
  }
}

// One side below 400 is enough for 240: 800x399 is small by its height alone, while 400x400
// already gets 300.
TEST(QrScanViewLinkTest, TheScanWindowShrinksOnASmallScreen) {
  const std::vector<std::pair<QSize, int>> cases = {
      {{390, 844}, 240}, {{800, 600}, 300}, {{399, 800}, 240}, {{800, 399}, 240}, {{400, 400}, 300},
  };
  for (const auto& [screen, side] : cases) {
    EXPECT_EQ(QrScanView::scanWindowSide(screen), side) << screen.width() << "x" << screen.height();
  }
}

class QrScanViewTest : public ::testing::Test {
 protected:
  QrScanViewTest() : navigator_(RouteTable{{"/", [] { return new QLabel("home"); }}}) {
    navigator_.resize(800, 600);
    navigator_.show();
    navigator_.reset("/");
  }
  // Going back to "/" takes down a view that a failed test left open; the spin gives its coroutine
  // time to end while the members it writes to still exist.
  ~QrScanViewTest() override {
    navigator_.reset("/");
    spin(10ms);
  }
  // Opens the view on fed frames; it records how it ends.
  QrScanView* open() {
    auto source = std::make_unique<FedFrames>();
    // Taken before ownership moves on with the source. The source may go when the view ends, so
    // tests that look at it afterwards hold a QPointer.
    frames_ = source.get();
    flow_ = run(std::move(source));
    auto* view = qobject_cast<QrScanView*>(navigator_.currentWidget());
    EXPECT_NE(view, nullptr);
    EXPECT_TRUE(waitUntil([&] { return frames_->running; }));
    return view;
  }
  QCoro::Task<void> run(std::unique_ptr<QrFrameSource> source) {
    result_ = co_await QrScanView::open(std::move(source), &navigator_);
    ended_ = true;
  }
  // Decoding a frame under a sanitizer with every core busy can take
  // seconds: a view that ends is waited for as long as any other wait.
  bool ended(std::chrono::milliseconds within = apptest::kPatience) {
    return waitUntil([&] { return ended_; }, within);
  }

  Navigator navigator_;
  FedFrames* frames_ = nullptr;
  std::optional<QCoro::Task<void>> flow_;
  std::optional<QString> result_;
  bool ended_ = false;
};

TEST_F(QrScanViewTest, AnotherBarcodeIsPassedOverAndAQrCodeEndsTheViewWithItsLink) {
  QrScanView* view = open();
  EXPECT_EQ(view->preview()->windowSide(), 300);
  QPointer<FedFrames> frames(frames_);
  frames->feed(apptest::productCodeImage());
  // Nothing is to happen here, so this wait runs its full 700 ms when the test passes.
  EXPECT_FALSE(ended(700ms));
  EXPECT_TRUE(frames->running);
  ASSERT_TRUE(apptest::feedUntil(frames,
                                 apptest::qrImage("0x3c44cdddb6a900fa2b585dd299e03d12fa4293bc"),
                                 [&] { return ended_; }));
  EXPECT_EQ(result_, "zorvane://extinterface?payload=0x3c44cdddb6a900fa2b585dd299e03d12fa4293bc");
  EXPECT_TRUE(!frames || !frames->running);
}

TEST_F(QrScanViewTest, FramesAfterTheFirstCodeEndNoSecondRoute) {
  open();
  QPointer<FedFrames> frames(frames_);
  const QImage first = apptest::qrImage("zorvane://first");
  const QImage second = apptest::qrImage("zorvane://second");
  frames->feed(first);
  frames->feed(second);  // dropped: a frame is being decoded
  ASSERT_TRUE(ended());
  EXPECT_EQ(result_, "zorvane://first");
  if (frames) frames->feed(second);
  spin(200ms);
  EXPECT_EQ(navigator_.routeNames(), QStringList{"/"});
}

TEST_F(QrScanViewTest, CancelAndEscapeEndWithNothing) {
  for (const bool escape : {false, true}) {
    ended_ = false;
    // A value the view does not give here, so the nullopt below must have been written in this
    // round.
    result_ = QStringLiteral("unset");
    QrScanView* view = open();
    if (escape) {
      QTest::keyClick(view, Qt::Key_Escape);
    } else {
      QTest::mouseClick(view->cancelButton(), Qt::LeftButton);
    }
    ASSERT_TRUE(ended());
    EXPECT_EQ(result_, std::nullopt);
  }
}

}  // namespace
}  // namespace zw::frame
