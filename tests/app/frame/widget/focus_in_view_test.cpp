#include "frame/widget/focus_in_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <vector>

namespace zw::frame {
namespace {

// A window as a sheet is built: a button above a list that scrolls, one
// below it.
class FocusInViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    keepKeyboardFocusInView();
    auto* column = new QVBoxLayout(&window_);
    above_ = new QPushButton(QStringLiteral("above"));
    column->addWidget(above_);
    area_ = new QScrollArea;
    area_->setFixedHeight(200);
    area_->setWidgetResizable(true);
    area_->setFocusPolicy(Qt::NoFocus);
    auto* rows = new QWidget;
    auto* rowsColumn = new QVBoxLayout(rows);
    for (int i = 0; i < 20; ++i) {
      auto* row = new QPushButton(QString::number(i));
      row->setFixedHeight(40);
      rowsColumn->addWidget(row);
      rows_.push_back(row);
    }
    area_->setWidget(rows);
    column->addWidget(area_);
    below_ = new QPushButton(QStringLiteral("below"));
    column->addWidget(below_);
    window_.show();
    QApplication::setActiveWindow(&window_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }

  bool inView(QWidget* row) const {
    const QRect shown(row->mapTo(area_->viewport(), QPoint(0, 0)), row->size());
    return area_->viewport()->rect().contains(shown);
  }
  QScrollBar* bar() const { return area_->verticalScrollBar(); }

  QWidget window_;
  QPushButton* above_ = nullptr;
  QPushButton* below_ = nullptr;
  QScrollArea* area_ = nullptr;
  std::vector<QPushButton*> rows_;
};

// Tab into the list from outside it reaches a row the list had scrolled
// away from: the row comes into view. The list alone scrolled only for Tab
// between two of its own rows.
TEST_F(FocusInViewTest, TheRowTheKeyboardReachesFromOutsideComesIntoView) {
  const struct {
    const char* what;
    std::function<void()> scroll;
    QPushButton* from;
    bool back;
    QPushButton* reached;
  } cases[] = {
      {"Tab from above with the list at its end", [this] { bar()->setValue(bar()->maximum()); },
       above_, false, rows_.front()},
      {"Shift+Tab from below with the list at its start", [this] { bar()->setValue(0); }, below_,
       true, rows_.back()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.scroll();
    c.from->setFocus(Qt::TabFocusReason);
    ASSERT_FALSE(inView(c.reached));
    QTest::keyClick(c.from, Qt::Key_Tab, c.back ? Qt::ShiftModifier : Qt::NoModifier);
    ASSERT_EQ(QApplication::focusWidget(), c.reached);
    EXPECT_TRUE(inView(c.reached));
  }
}

// A click on a row half in view leaves the list where it is: scrolling
// under the pointer would move the list in the middle of the click.
TEST_F(FocusInViewTest, AClickedRowDoesNotScrollTheList) {
  bar()->setValue(0);
  QPushButton* half = nullptr;
  for (QPushButton* row : rows_) {
    if (!inView(row)) {
      half = row;
      break;
    }
  }
  ASSERT_NE(half, nullptr);
  const QPoint top = half->mapTo(area_->viewport(), QPoint(0, 0));
  ASSERT_LT(top.y(), area_->viewport()->height()) << "the row is not in view at all";
  QTest::mouseClick(half, Qt::LeftButton, Qt::NoModifier, QPoint(5, 3));
  ASSERT_EQ(QApplication::focusWidget(), half);
  EXPECT_EQ(bar()->value(), 0);
}

}  // namespace
}  // namespace zw::frame
