#include "sheets/receive_bottom_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include "common/app_config.h"
#include "frame/widget/feedback.h"
#include "frame/widget/qr_code_widget.h"
#include "frame/widget/sheet_host.h"
#include "sheets/sheet_test_support.h"
#include "sheets/sheets.h"
#include "support/app_test_support.h"
#include "wallet_test_support.h"

#if defined(__SANITIZE_THREAD__)
// ReceiveShareTest, in a process of its own, starts "xdg-open" while the
// program's worker threads run, and opens the sheet again after it. Qt starts
// a child in this process's memory until the child executes, so the
// sanitizer's record that a threaded process forked lands in this process,
// which by default it ends at its next new thread (one run in three under
// load). With
// die_after_fork=0 the test goes on, but from its first child on the
// sanitizer no longer checks the main thread and the threads started after.
// The other suites of this program start no child, so nothing changes for
// them. Options from TSAN_OPTIONS still come on top.
extern "C" const char* __tsan_default_options() { return "die_after_fork=0"; }
#endif

namespace zw::sheets {
namespace {

using testing::kHost;

class RecordingShareSheet : public ShareSheet {
 public:
  bool share(const QString& text, const QString& subject) override {
    shared.emplace_back(text, subject);
    return true;
  }
  std::vector<std::pair<QString, QString>> shared;
};

keystore::Keystore wallet() {
  keystore::Keystore k;
  k.name = "Main";
  k.pubHash = "00112233445566778899aabbccddeeff00112233";
  k.zorId = keystore::ZorId{"0001000000000001", 0xa2b3};
  k.ethereum = keystore::Ethereum{std::string(38, '0') + "ab"};
  return k;
}

TEST(ReceiveControllerTest, TheAddressAndLinkFollowTheCoinsChain) {
  testing::useEnglish();
  const struct {
    const char* coin;
    const char* address;
    const char* link;
  } cases[] = {
      {"000000000001", "0x0001000000000001a2b3",
       "https://wallet.example/share?wid=000000000001&t=0001000000000001a2b3&v=0"},
      {"000000000101", "0x0001000000000001a2b3",
       "https://wallet.example/share?wid=000000000101&t=0001000000000001a2b3&v=0"},
      {"010000000002", "0x00000000000000000000000000000000000000ab",
       "https://wallet.example/"
       "share?wid=010000000002&t=00000000000000000000000000000000000000ab&v=0"},
  };
  for (const auto& c : cases) {
    const ReceiveController receive(testing::coinOf({{"currencyId", c.coin}}), wallet(),
                                    QString::fromLatin1(kHost));
    EXPECT_EQ(receive.address(), QString::fromLatin1(c.address)) << c.coin;
    EXPECT_EQ(receive.targetUri().toString(QUrl::FullyEncoded), QString::fromLatin1(c.link));
    EXPECT_EQ(receive.shareMessage(),
              QString::fromLatin1(c.link) + QStringLiteral("\nOpen this link to send to my address "
                                                           "with Kesto."));
  }
}

TEST(ReceiveControllerTest, BitcoinShowsTheAddressOfTheSelectedNetworksKind) {
  keystore::ScryptKdfParams::setFreshCost({1024, 1, 1});
  const keystore::Keystore k =
      wallet::testing::makeKeystore(wallet::testing::testPrivateKey(1), "pass");
  keystore::ScryptKdfParams::setFreshCost(keystore::ScryptKdfParams::kStandardCost);
  ASSERT_NE(k.getBitcoin(true), k.getBitcoin(false));
  for (const Network network : {Network::MAIN_NET, Network::TEST_NET}) {
    config::setNetwork(network);
    const ReceiveController receive(testing::coinOf({{"currencyId", "020000000003"}}), k,
                                    QString::fromLatin1(kHost));
    EXPECT_EQ(receive.address().toStdString(), k.getBitcoin(network == Network::MAIN_NET));
    // The link carries the address shown, not one padded like a hex address.
    EXPECT_EQ(QUrlQuery(receive.targetUri()).queryItemValue(QStringLiteral("t")),
              receive.address());
  }
  config::setNetwork(Network::MAIN_NET);
}

class ReceiveSheetTest : public ::testing::Test {
 protected:
  ReceiveSheetTest() : navigator_(frame::RouteTable{{"/", [] { return new QLabel("home"); }}}) {
    testing::useEnglish();
    ShareSheet::install(share_);
    navigator_.resize(480, 720);
    navigator_.show();
    navigator_.reset("/");
  }
  ~ReceiveSheetTest() override {
    navigator_.reset("/");
    ShareSheet::install(nullptr);
  }
  frame::SheetFrame* frame() {
    return qobject_cast<frame::SheetFrame*>(navigator_.currentWidget());
  }

  std::shared_ptr<RecordingShareSheet> share_ = std::make_shared<RecordingShareSheet>();
  frame::Navigator navigator_;
};

TEST_F(ReceiveSheetTest, CopyAndShareHandOverTheLinkAndTheCloseControlSaysOnClose) {
  auto task =
      openReceiveSheet(testing::coinOf({{"currencyId", "000000000001"}}), wallet(), &navigator_);
  auto* sheet = qobject_cast<ReceiveBottomWidget*>(frame()->content());
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->addressLabel()->text(), QStringLiteral("0x0001000000000001a2b3"));
  EXPECT_EQ(sheet->addressLabel()->textFormat(), Qt::PlainText);
  ASSERT_FALSE(sheet->qrLabel()->pixmap().isNull());
  EXPECT_LE(sheet->qrLabel()->pixmap().width(), 140 - 16);

  QTest::mouseClick(sheet->copyButton(), Qt::LeftButton);
  EXPECT_EQ(QApplication::clipboard()->text(), sheet->controller()->shareMessage())
      << "the link and its message, not the bare address";
  QTest::mouseClick(sheet->shareButton(), Qt::LeftButton);
  ASSERT_EQ(share_->shared.size(), 1u);
  EXPECT_EQ(share_->shared[0].first, sheet->controller()->shareMessage());
  EXPECT_EQ(share_->shared[0].second, QStringLiteral("Share"));

  auto* close = frame()->findChild<QToolButton*>();
  ASSERT_NE(close, nullptr);
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_EQ(apptest::await(std::move(task)), QStringLiteral("onClose"));

  auto dragged =
      openReceiveSheet(testing::coinOf({{"currencyId", "000000000001"}}), wallet(), &navigator_);
  QTest::keyClick(frame(), Qt::Key_Escape);
  EXPECT_EQ(apptest::await(std::move(dragged)), std::nullopt);
}

// The system's share, with stand-ins for "xdg-open" found on PATH: a mail
// program that takes the link gets it as one "mailto:" argument; none
// (xdg-open exits with 3) is said, where the click did nothing at all. It
// starts programs, so it runs in a process of its own.
class ReceiveShareTest : public ReceiveSheetTest {};

TEST_F(ReceiveShareTest, AShareNoMailProgramTakesIsSaid) {
  ShareSheet::install(nullptr);
  QTemporaryDir bin;
  ASSERT_TRUE(bin.isValid());
  const QString args = bin.filePath(QStringLiteral("args"));
  const QString done = bin.filePath(QStringLiteral("done"));
  const QByteArray path = qgetenv("PATH");
  const struct {
    const char* name;
    const char* script;
    bool said;
  } rows[] = {
      {"a mail program", "printf '%s|%s' \"$#\" \"$1\" > \"$ARGS\"; touch \"$DONE\"", false},
      {"no mail program", "touch \"$DONE\"; exit 3", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    frame::Feedback::instance().dismiss();
    QFile::remove(done);
    QFile script(bin.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write(QByteArray("#!/bin/sh\nPATH=/usr/bin:/bin\nARGS='") + args.toUtf8() + "'\nDONE='" +
                 done.toUtf8() + "'\n" + row.script + "\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    auto task =
        openReceiveSheet(testing::coinOf({{"currencyId", "000000000001"}}), wallet(), &navigator_);
    auto* sheet = qobject_cast<ReceiveBottomWidget*>(frame()->content());
    ASSERT_NE(sheet, nullptr);
    qputenv("PATH", bin.path().toUtf8());
    QTest::mouseClick(sheet->shareButton(), Qt::LeftButton);
    qputenv("PATH", path);
    // Generous: under a sanitizer on a loaded machine a start takes seconds.
    ASSERT_TRUE(apptest::waitUntil([&] { return QFile::exists(done); }, std::chrono::seconds(30)));
    if (row.said) {
      // Said once the program's exit is seen, a moment after its last step.
      ASSERT_TRUE(
          apptest::waitUntil([] { return frame::Feedback::instance().current().has_value(); },
                             std::chrono::seconds(30)));
    } else {
      apptest::spin(std::chrono::milliseconds(300));
    }
    const auto& shown = frame::Feedback::instance().current();
    if (row.said) {
      ASSERT_TRUE(shown.has_value());
      EXPECT_EQ(shown->kind, frame::Feedback::Kind::Error);
      EXPECT_EQ(shown->text, frame::tr_("share_not_opened"));
    } else {
      EXPECT_FALSE(shown.has_value());
      QFile given(args);
      ASSERT_TRUE(given.open(QIODevice::ReadOnly));
      const QString taken = QString::fromUtf8(given.readAll());
      ASSERT_TRUE(taken.startsWith(QStringLiteral("1|mailto:?"))) << taken.toStdString();
      const QUrlQuery query(QUrl(taken.mid(2)).query(QUrl::FullyEncoded));
      EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                QStringLiteral("Share"));
      EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                sheet->controller()->shareMessage());
    }
    QTest::keyClick(frame(), Qt::Key_Escape);
    apptest::await(std::move(task));
  }
  frame::Feedback::instance().dismiss();
}

TEST(QrCodeRenderTest, ModulesAreWholePixelsInsideAQuietZone) {
  // Asked smaller than the code: one pixel per module.
  const QImage code = frame::QrCodeWidget::render(QStringLiteral("0x0001000000000001a2b3"), 1);
  ASSERT_FALSE(code.isNull());
  // Version 2 at level M holds 22 bytes: 25 modules and 4 on each side.
  EXPECT_EQ(code.width(), 25 + 8);
  EXPECT_EQ(code.width(), code.height());
  for (int i = 0; i < code.width(); ++i) {
    EXPECT_EQ(code.pixel(i, 0), QColor(Qt::white).rgb());
    EXPECT_EQ(code.pixel(0, i), QColor(Qt::white).rgb());
  }
  // The finder pattern's corner module is dark.
  EXPECT_EQ(code.pixel(4, 4), QColor(Qt::black).rgb());
}

}  // namespace
}  // namespace zw::sheets
