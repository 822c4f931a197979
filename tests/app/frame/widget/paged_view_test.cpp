#include "frame/widget/paged_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "frame/widget/theme.h"
#include "support/app_test_support.h"
#include "support/page_dots.h"

namespace zw::frame {
namespace {

using apptest::await;

class PagedViewTest : public ::testing::Test {
 protected:
  PagedViewTest() : view_(PagedView::Options()) {
    for (int i = 0; i < 3; ++i) view_.addPage(new QLabel(QString::number(i)));
    view_.resize(400, 600);
    view_.show();
  }
  PagedView view_;
};

TEST_F(PagedViewTest, TheArrowsMoveOnePageAtATimeWithinThePages) {
  struct Step {
    const char* press;
    int index;
    bool back, forward;
  };
  const std::vector<Step> steps = {{"back", 0, false, true},
                                   {"forward", 1, true, true},
                                   {"forward", 2, true, false},
                                   {"forward", 2, true, false},
                                   {"back", 1, true, true}};
  for (const Step& step : steps) {
    QToolButton* arrow =
        std::string(step.press) == "back" ? view_.backButton() : view_.forwardButton();
    if (arrow->isEnabled()) arrow->click();
    ASSERT_TRUE(apptest::waitUntil([&] { return view_.position() == step.index; }));
    EXPECT_EQ(view_.currentIndex(), step.index) << step.press;
    EXPECT_EQ(view_.backButton()->isEnabled(), step.back) << step.index;
    EXPECT_EQ(view_.forwardButton()->isEnabled(), step.forward) << step.index;
  }
  QTest::keyClick(&view_, Qt::Key_Left);
  ASSERT_TRUE(apptest::waitUntil([&] { return view_.position() == 0; }));
}

TEST_F(PagedViewTest, AMoveTakes150MsOnTheFastOutSlowInCurve) {
  const QEasingCurve curve = PagedView::fastOutSlowIn();
  EXPECT_DOUBLE_EQ(curve.valueForProgress(0.0), 0.0);
  EXPECT_DOUBLE_EQ(curve.valueForProgress(1.0), 1.0);
  EXPECT_GT(curve.valueForProgress(0.5), 0.75) << "fast out";
  EXPECT_LT(curve.valueForProgress(0.1), 0.1) << "a gentle start";

  QElapsedTimer clock;
  clock.start();
  std::vector<double> seen;
  QObject listening;
  QObject::connect(&view_, &PagedView::currentChanged, &listening, [&] { seen.push_back(1); });
  await(view_.animateToPage(1));
  // Never sooner; a busy machine may make it later.
  EXPECT_GE(clock.elapsed(), PagedView::kPageMs - 5);
  EXPECT_EQ(view_.position(), 1.0);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(view_.findChildren<QLabel*>()[1]->geometry().left(), 0) << "the page fills the view";
}

TEST_F(PagedViewTest, OneDotPerPageSizedByTheWindowsShorterSide) {
  const QVector<QRectF> dots = view_.dotRects();
  ASSERT_EQ(dots.size(), 3);
  const double u = 2.5 * 400 / 400;  // the shorter side is 400
  for (const QRectF& dot : dots) {
    EXPECT_DOUBLE_EQ(dot.width(), 2 * u);
    EXPECT_DOUBLE_EQ(dot.center().y(), 600 / 2.0 * 1.75) << "at alignment 0.75";
  }
  EXPECT_DOUBLE_EQ(dots[1].left() - dots[0].right(), 2 * u) << "a gap of u on each side";
  EXPECT_DOUBLE_EQ(dots[0].left() + dots[2].right(), 400.0) << "centred";
}

// A window showing a view of three pages, the first shown, in `look`.
struct ThreePages {
  explicit ThreePages(Brightness look) {
    Theme::apply(look);
    window.setAutoFillBackground(true);
    view = new PagedView(PagedView::Options(), &window);
    for (int i = 0; i < 3; ++i) view->addPage(new QLabel(QString::number(i)));
    window.resize(400, 600);
    view->resize(400, 600);
    window.show();
  }
  QWidget window;
  PagedView* view = nullptr;
};

// The dots mark the page that shows, on the window of either look: the dark
// look's primary, a dull grey, once left the other pages' light dots to
// stand out instead.
TEST(PagedViewLookTest, TheDotOfThePageShownStandsOutInBothLooks) {
  const Brightness before = SystemColorScheme::instance().brightness();
  for (const Brightness look : {Brightness::Light, Brightness::Dark}) {
    SCOPED_TRACE(look == Brightness::Light ? "light" : "dark");
    ThreePages shown(look);
    QWidget& window = shown.window;
    PagedView* view = shown.view;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int page = 0; page < 3; ++page) {
      if (page > 0) QTest::mouseClick(view->forwardButton(), Qt::LeftButton);
      ASSERT_TRUE(apptest::waitUntil([&] { return view->position() == page; }));
      EXPECT_EQ(apptest::markedDot(window.grab().toImage(), view->dotRects()), page);
    }
  }
  Theme::apply(before);
}

// The arrow with no page beyond it reads as off beside the one that turns a
// page, in both looks: on the dark look the style greyed it as dark as the
// other.
TEST(PagedViewLookTest, TheArrowWithNoPageBeyondItIsFaintInBothLooks) {
  // The darkest pixel of the arrow's middle: the arrow's own strength on
  // its light button.
  const auto darkest = [](QToolButton* arrow) {
    const QImage image = arrow->grab().toImage();
    const QRect middle = arrow->rect().adjusted(arrow->width() / 4, arrow->height() / 3,
                                                -arrow->width() / 4, -arrow->height() / 3);
    int lowest = 255;
    for (int y = middle.top(); y <= middle.bottom(); ++y) {
      for (int x = middle.left(); x <= middle.right(); ++x) {
        lowest = std::min(lowest, qGray(image.pixel(x, y)));
      }
    }
    return lowest;
  };
  const Brightness before = SystemColorScheme::instance().brightness();
  for (const Brightness look : {Brightness::Light, Brightness::Dark}) {
    SCOPED_TRACE(look == Brightness::Light ? "light" : "dark");
    ThreePages shown(look);
    PagedView* view = shown.view;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.window));
    ASSERT_FALSE(view->backButton()->isEnabled());
    ASSERT_TRUE(view->forwardButton()->isEnabled());
    // Well apart on a scale of 0 to 255, as the light look drew it (about
    // 40); on the dark look the style drew the off arrow darker than the
    // other.
    EXPECT_GT(darkest(view->backButton()) - darkest(view->forwardButton()), 30);
  }
  Theme::apply(before);
}

// Tab stops on the view (its arrow keys turn the pages): with the keyboard
// on it, a ring of the look's focus colour surrounds the dots in both looks,
// and goes when the keyboard leaves. Tab used to stop on nothing to be seen.
TEST(PagedViewLookTest, TheKeyboardOnTheViewIsShownAroundTheDots) {
  const Brightness before = SystemColorScheme::instance().brightness();
  for (const Brightness look : {Brightness::Light, Brightness::Dark}) {
    SCOPED_TRACE(look == Brightness::Light ? "light" : "dark");
    Theme::apply(look);
    QWidget window;
    window.setAutoFillBackground(true);
    auto* view = new PagedView(PagedView::Options(), &window);
    for (int i = 0; i < 2; ++i) view->addPage(new QLabel(QString::number(i)));
    auto* other = new QPushButton(QStringLiteral("other"), &window);
    other->move(10, 10);
    window.resize(400, 600);
    view->resize(400, 600);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QColor focus = QColor::fromRgba(Theme::colors(look).focus);
    // The focus colour's pixels in a band around the dots (a ring, not
    // the dots themselves).
    const auto ringPixels = [&] {
      const QImage image = window.grab().toImage();
      const QRectF row = view->dotRects().front().united(view->dotRects().back());
      const QRect band = row.toAlignedRect().adjusted(-40, -30, 40, 30);
      int count = 0;
      for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x) {
          if (row.adjusted(-2, -2, 2, 2).contains(QPointF(x, y))) continue;
          const QColor pixel = image.pixelColor(x, y);
          if (std::abs(pixel.red() - focus.red()) + std::abs(pixel.green() - focus.green()) +
                  std::abs(pixel.blue() - focus.blue()) < 30)
            ++count;
        }
      }
      return count;
    };
    other->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(apptest::waitUntil([&] { return other->hasFocus(); }));
    EXPECT_EQ(ringPixels(), 0) << "no ring while the keyboard is elsewhere";
    QTest::keyClick(other, Qt::Key_Tab);
    ASSERT_TRUE(apptest::waitUntil([&] { return view->hasFocus(); })) << "Tab stops on the view";
    EXPECT_GT(ringPixels(), 40) << "a ring around the dots";
    QTest::keyClick(view, Qt::Key_Tab);
    ASSERT_TRUE(apptest::waitUntil([&] { return !view->hasFocus(); }));
    EXPECT_EQ(ringPixels(), 0) << "the ring goes with the keyboard";
  }
  Theme::apply(before);
}

}  // namespace
}  // namespace zw::frame
