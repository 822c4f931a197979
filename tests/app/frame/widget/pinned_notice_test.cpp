#include "frame/widget/pinned_notice.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QVBoxLayout>
#include <vector>

#include "support/app_test_support.h"

namespace zw::frame {
namespace {

using apptest::waitUntil;

// A window as the settings are built: rows of buttons in a list that
// scrolls, and the notice's card over it.
class PinnedNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PinnedNotice::instance().dismiss();
    window_.resize(400, 500);
    auto* column = new QVBoxLayout(&window_);
    area_ = new QScrollArea;
    area_->setWidgetResizable(true);
    area_->setFocusPolicy(Qt::NoFocus);
    column->addWidget(area_);
    drawList();
    card_ = new PinnedNoticeLayer(&window_);
    card_->placeIn(window_.rect());
    window_.show();
    QApplication::setActiveWindow(&window_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }
  void TearDown() override { PinnedNotice::instance().dismiss(); }

  // Draws the list anew, as a screen does when its state changes: the old
  // rows go with the old list.
  void drawList() {
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    for (const char* name : {"exportRow", "importRow", "documentRow"}) {
      auto* row = new QPushButton(QString::fromLatin1(name), list);
      row->setObjectName(QString::fromLatin1(name));
      rows->addWidget(row);
    }
    area_->setWidget(list);
  }
  QWidget* row(const char* name) const { return area_->widget()->findChild<QWidget*>(name); }

  QWidget window_;
  QScrollArea* area_ = nullptr;
  PinnedNoticeLayer* card_ = nullptr;
};

// The card takes the keyboard from the row it opened over and its OK gives
// it back there, to that row or, when the list was drawn anew meanwhile
// (as a screen does when the flow that put the card up ends), to the row of
// its name that replaced it: the next Tab goes on from that row (with the
// row gone, it went to the window, and Tab began again from its first
// control).
TEST_F(PinnedNoticeTest, OkGivesTheKeyboardBackToTheRowItWasOn) {
  struct Meanwhile {
    const char* name;
    int redraws;
  };
  const std::vector<Meanwhile> cases = {
      {"nothing", 0}, {"the list drawn anew", 1}, {"the list drawn anew twice", 2}};
  for (const Meanwhile& meanwhile : cases) {
    SCOPED_TRACE(meanwhile.name);
    QWidget* before = row("importRow");
    before->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == before; }));
    PinnedNotice::instance().show("The wallets were exported.", "/home/person/wallets.zorkey");
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == card_->okButton(); }));
    for (int i = 0; i < meanwhile.redraws; ++i) drawList();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_FALSE(card_->isVisible());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), row("importRow"))
        << "on \"" << QApplication::focusWidget()->objectName().toStdString() << "\"";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), row("documentRow"));
  }
}

// The card fits what it shows, whatever it showed before and however the
// window changed while it was away: the detail shows every line and the OK
// lies whole inside the card, just above its end (the first card after the
// window was made wider or narrower drew no OK: its layout, run again from
// inside itself as the detail resized, squeezed the button to nothing).
TEST_F(PinnedNoticeTest, TheCardAlwaysHoldsItsOk) {
  const QString longPath = "/work/main/build/run/data/pdf_cache/ENGLISH-1bc0f4c51dd1b8bf.pdf";
  const QString shortLink = "http://127.0.0.1:44059/mypage/noticeslist.php";
  struct Step {
    const char* name;
    QSize window;
    QString detail;
  };
  const std::vector<Step> steps = {
      {"a long path in a narrow window", {300, 500}, longPath},
      {"a short link once the window is wide", {1200, 700}, shortLink},
      {"the long path in the wide window", {1200, 700}, longPath},
      {"the short link back in the narrow window", {300, 500}, shortLink},
      {"no detail", {300, 500}, QString()},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    PinnedNotice::instance().dismiss();
    window_.resize(step.window);
    ASSERT_TRUE(waitUntil([&] { return window_.size() == step.window; }));
    card_->placeIn(window_.rect());
    PinnedNotice::instance().show("No web browser could be opened. The page's address:",
                                  step.detail);
    ASSERT_TRUE(waitUntil([&] { return card_->isVisible(); }));
    QApplication::processEvents();
    QPushButton* ok = card_->okButton();
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isVisible());
    EXPECT_GT(ok->height(), 0);
    const QRect inCard(ok->mapTo(card_, QPoint(0, 0)), ok->size());
    EXPECT_TRUE(card_->rect().contains(inCard)) << "OK at " << inCard.y() << "+" << inCard.height()
                                                << " in a card " << card_->height() << " high";
    EXPECT_LE(card_->height() - inCard.bottom(), 24) << "room left under the OK";
    const auto* detail = card_->findChild<QTextEdit*>("pinnedNoticeDetail");
    ASSERT_NE(detail, nullptr);
    if (!step.detail.isEmpty()) {
      EXPECT_GE(detail->viewport()->height(), detail->document()->size().height());
    }
  }
}

// A long path breaks between its parts, whatever the width: the guide's
// Korean file name, whose last part begins with a digit and so ran on as one
// word from the version to the extension, split where the width ran out,
// inside its extension ("…c713.pd" over "f"). What is copied is the path as
// given, without the places it may break at.
TEST_F(PinnedNoticeTest, ALongPathBreaksBetweenItsPartsAndCopiesWhole) {
  const std::vector<QString> details = {
      QStringLiteral("/home/person/.local/share/zorwallet/pdf_cache/"
                     "ZorWallet_사용가이드_V1.0.0_20200211-5e0c9a1fd2b4c713.pdf"),
      QStringLiteral("/work/main/build/run/data/pdf_cache/ENGLISH-1bc0f4c51dd1b8bf.pdf"),
  };
  const QChar zeroWidthSpace(0x200B);
  for (const QString& path : details) {
    SCOPED_TRACE(path.toStdString());
    for (int width = 300; width <= 520; width += 6) {
      SCOPED_TRACE(width);
      PinnedNotice::instance().dismiss();
      window_.resize(width, 500);
      ASSERT_TRUE(waitUntil([&] { return window_.width() == width; }));
      card_->placeIn(window_.rect());
      PinnedNotice::instance().show("The document is saved here:", path);
      ASSERT_TRUE(waitUntil([&] { return card_->isVisible(); }));
      QApplication::processEvents();
      auto* detail = card_->findChild<QTextEdit*>("pinnedNoticeDetail");
      ASSERT_NE(detail, nullptr);
      const QTextBlock block = detail->document()->firstBlock();
      const QTextLayout* layout = block.layout();
      ASSERT_GT(layout->lineCount(), 0);
      for (int i = 0; i + 1 < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const QString shown =
            block.text().mid(line.textStart(), line.textLength()).remove(zeroWidthSpace);
        ASSERT_FALSE(shown.isEmpty());
        // After a separator, or after a Korean syllable.
        const QChar last = shown.back();
        EXPECT_TRUE(QStringLiteral("/\\_-.").contains(last) || last.unicode() > 0x7F)
            << "line " << i << " ends inside a part: \"" << shown.toStdString() << "\"";
      }
    }
    auto* detail = card_->findChild<QTextEdit*>("pinnedNoticeDetail");
    QApplication::clipboard()->clear();
    QTest::keyClick(detail, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(detail, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), path) << "the path as given";
  }
}

}  // namespace
}  // namespace zw::frame
