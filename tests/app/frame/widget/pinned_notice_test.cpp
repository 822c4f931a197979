#include "frame/widget/pinned_notice.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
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

}  // namespace
}  // namespace zw::frame
