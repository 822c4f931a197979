#include "frame/widget/navigator.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "support/app_test_support.h"

namespace zw::frame {
namespace {

using apptest::waitUntil;

// A screen that knows the route it was built for.
QWidget* screen(const QString& name) {
  auto* label = new QLabel(name);
  label->setObjectName(name);
  return label;
}

RouteTable routes() {
  RouteTable table;
  for (const QString name : {"/", "/a", "/b", "/c"}) table[name] = [name] { return screen(name); };
  return table;
}

// Remembers what each push resolved with.
struct Outcomes {
  std::map<QString, std::optional<RouteResult>> of;
  QCoro::Task<void> watch(QString name, QCoro::Task<RouteResult> push) {
    of[name] = std::nullopt;
    RouteResult result = co_await push;
    of[name] = result;
  }
  bool ended(const QString& name) const {
    const auto it = of.find(name);
    return it != of.end() && it->second.has_value();
  }
};

class NavigatorTest : public ::testing::Test {
 protected:
  NavigatorTest() : navigator_(routes()) {
    navigator_.resize(400, 600);
    navigator_.show();
    navigator_.reset("/");
  }
  // Open routes end, and what waits on them resumes, while `outcomes_` lives.
  ~NavigatorTest() override {
    navigator_.reset("/");
    apptest::spin(std::chrono::milliseconds(10));
  }
  void push(const QString& name) { outcomes_.watch(name, navigator_.push(name)); }
  bool shows(const QString& name) const {
    auto* w = navigator_.findChild<QWidget*>(name);
    return w && w->isVisible();
  }

  Navigator navigator_;
  Outcomes outcomes_;
};

TEST_F(NavigatorTest, APushResolvesWithTheValueItsRouteIsPoppedWith) {
  push("/a");
  push("/b");
  EXPECT_EQ(navigator_.routeNames(), QStringList({"/", "/a", "/b"}));
  EXPECT_TRUE(shows("/b"));
  EXPECT_FALSE(shows("/a")) << "a page hides the pages below it";

  EXPECT_TRUE(navigator_.pop(QVariant(42)));
  ASSERT_TRUE(waitUntil([&] { return outcomes_.ended("/b"); }));
  EXPECT_EQ(*outcomes_.of["/b"], RouteResult(QVariant(42)));
  EXPECT_FALSE(outcomes_.ended("/a"));
  EXPECT_TRUE(shows("/a"));

  EXPECT_TRUE(navigator_.pop());
  ASSERT_TRUE(waitUntil([&] { return outcomes_.ended("/a"); }));
  EXPECT_EQ(*outcomes_.of["/a"], RouteResult()) << "popped without a value";
  EXPECT_FALSE(navigator_.pop()) << "the first route stays";
  EXPECT_EQ(navigator_.routeNames(), QStringList({"/"}));
}

// How each way of ending a route resolves the pushes it ends.
struct Ending {
  const char* name;
  std::function<void(Navigator&)> act;
  QStringList stackAfter;
  std::map<QString, RouteResult> resolved;  // pushes that ended, with their value
};

class NavigatorEndingTest : public NavigatorTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(NavigatorEndingTest, EndsExactlyTheRoutesItRemoves) {
  push("/a");
  push("/b");
  GetParam().act(navigator_);
  EXPECT_EQ(navigator_.routeNames(), GetParam().stackAfter);
  apptest::spin(std::chrono::milliseconds(30));
  for (const QString name : {"/a", "/b"}) {
    const auto expected = GetParam().resolved.find(name);
    if (expected == GetParam().resolved.end()) {
      EXPECT_FALSE(outcomes_.ended(name)) << name.toStdString() << " is still open";
    } else {
      ASSERT_TRUE(outcomes_.ended(name)) << name.toStdString();
      EXPECT_EQ(*outcomes_.of[name], expected->second) << name.toStdString();
    }
  }
  EXPECT_TRUE(shows(navigator_.routeNames().constLast()));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, NavigatorEndingTest,
    ::testing::Values(Ending{"ReplaceGivesTheReplacedRouteItsValue",
                             [](Navigator& n) { n.replace("/c", QVariant("moved")); },
                             {"/", "/a", "/c"},
                             {{"/b", RouteResult(QVariant("moved"))}}},
                      Ending{"PopUntilEndsEveryRouteAboveWithNothing",
                             [](Navigator& n) { n.popUntil("/"); },
                             {"/"},
                             {{"/a", RouteResult()}, {"/b", RouteResult()}}},
                      Ending{"PopUntilARouteInTheMiddle",
                             [](Navigator& n) { n.popUntil("/a"); },
                             {"/", "/a"},
                             {{"/b", RouteResult()}}},
                      Ending{"PopUntilAnAbsentNameStopsAtTheFirst",
                             [](Navigator& n) { n.popUntil("/zzz"); },
                             {"/"},
                             {{"/a", RouteResult()}, {"/b", RouteResult()}}},
                      Ending{"ResetEndsAllAndShowsOneRoute",
                             [](Navigator& n) { n.reset("/c"); },
                             {"/c"},
                             {{"/a", RouteResult()}, {"/b", RouteResult()}}},
                      Ending{
                          "FinishFromInsideAPageBelowTheTop",
                          [](Navigator& n) { n.finish(n.findChild<QWidget*>("/a"), QVariant(7)); },
                          {"/", "/b"},
                          {{"/a", RouteResult(QVariant(7))}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigatorTest, AnUnknownRouteThrowsAndChangesNothing) {
  push("/a");
  EXPECT_THROW(navigator_.push("/nowhere"), UnknownRouteError);
  EXPECT_THROW(navigator_.reset("/nowhere"), UnknownRouteError);
  EXPECT_THROW(navigator_.replace("/nowhere"), UnknownRouteError);
  EXPECT_EQ(navigator_.routeNames(), QStringList({"/", "/a"}));
  EXPECT_TRUE(shows("/a"));
  EXPECT_FALSE(outcomes_.ended("/a"));
}

TEST_F(NavigatorTest, AnOverlayKeepsThePageBeneathItVisibleAndAPageAboveCoversBoth) {
  push("/a");
  auto* overlay = new QLabel("sheet");
  overlay->setObjectName("sheet");
  outcomes_.watch("sheet", navigator_.pushOverlay(overlay, "sheet"));
  EXPECT_TRUE(shows("/a"));
  EXPECT_TRUE(shows("sheet"));
  EXPECT_EQ(navigator_.currentPage(), navigator_.findChild<QWidget*>("/a"));
  EXPECT_EQ(navigator_.currentWidget(), overlay);

  push("/b");  // a page opened from the sheet goes above it
  EXPECT_TRUE(shows("/b"));
  EXPECT_FALSE(shows("sheet"));
  EXPECT_FALSE(shows("/a"));
  navigator_.pop(QVariant("scanned"));
  EXPECT_TRUE(shows("sheet"));
  EXPECT_TRUE(shows("/a"));
}

// A sheet or a page opened from the third button of a screen: when it ends,
// the keyboard is on that button again, whichever way it ended, and not on
// the screen's first control (a person tabbing through had to start over).
TEST_F(NavigatorTest, TheKeyboardGoesBackToWhereItWasWhenWhatOpenedAboveEnds) {
  struct Case {
    const char* what;
    bool overlay;
    std::function<void(Navigator&, QWidget* opened)> close;
  };
  const std::vector<Case> cases = {
      {"a sheet finished", true, [](Navigator& n, QWidget* opened) { n.finish(opened); }},
      {"a sheet popped", true, [](Navigator& n, QWidget*) { n.pop(); }},
      {"a page popped", false, [](Navigator& n, QWidget*) { n.pop(); }},
      {"two popped to the screen", false,
       [this](Navigator& n, QWidget*) {
         auto* more = new QPushButton("more");
         outcomes_.watch("more", n.pushOverlay(more, "more"));
         n.popUntil("screen");
       }},
  };
  QApplication::setActiveWindow(&navigator_);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&navigator_));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* screenPage = new QWidget;
    auto* layout = new QVBoxLayout(screenPage);
    std::vector<QPushButton*> buttons;
    for (int i = 0; i < 3; ++i) buttons.push_back(new QPushButton(QString::number(i)));
    for (QPushButton* button : buttons) layout->addWidget(button);
    outcomes_.watch("screen", navigator_.pushPage(screenPage, "screen"));
    buttons[2]->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return buttons[2]->hasFocus(); }));

    auto* opened = new QWidget;
    auto* field = new QLineEdit(opened);
    if (c.overlay) {
      outcomes_.watch("opened", navigator_.pushOverlay(opened, "opened"));
    } else {
      outcomes_.watch("opened", navigator_.pushPage(opened, "opened"));
    }
    ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); })) << "the keyboard moves up";
    c.close(navigator_, opened);
    ASSERT_TRUE(waitUntil([&] { return outcomes_.ended("opened"); }));
    EXPECT_EQ(QApplication::focusWidget(), buttons[2]);
    navigator_.pop();
  }
}

TEST_F(NavigatorTest, ARouteMayPopItselfFromItsOwnHandler) {
  auto* page = new QPushButton("done");
  QObject::connect(page, &QPushButton::clicked, page,
                   [page] { Navigator::of(page)->finish(page, QVariant("clicked")); });
  outcomes_.watch("page", navigator_.pushPage(page, "page"));
  page->click();  // deleted later, not inside its own signal
  ASSERT_TRUE(waitUntil([&] { return outcomes_.ended("page"); }));
  EXPECT_EQ(*outcomes_.of["page"], RouteResult(QVariant("clicked")));
  EXPECT_EQ(navigator_.routeNames(), QStringList({"/"}));
}

TEST_F(NavigatorTest, EveryChangeIsAnnouncedWithTheTopRoute) {
  QStringList seen;
  QObject listening;  // goes before `seen`, and the connection with it
  QObject::connect(&navigator_, &Navigator::routeChanged, &listening,
                   [&](const QString& top) { seen << top; });
  push("/a");
  push("/b");
  navigator_.pop();
  navigator_.reset("/c");
  EXPECT_EQ(seen, QStringList({"/a", "/b", "/a", "/c"}));
}

TEST_F(NavigatorTest, TheApplicationsNavigatorIsFoundFromOutsideAnyWidget) {
  setAppGlobalKey(&navigator_);
  EXPECT_EQ(appGlobalKey(), &navigator_);
  QLabel stray;
  EXPECT_EQ(Navigator::of(&stray), &navigator_) << "a widget outside falls back to it";
  EXPECT_EQ(Navigator::of(navigator_.currentWidget()), &navigator_);
  setAppGlobalKey(nullptr);
  EXPECT_EQ(appGlobalKey(), nullptr);
}

TEST_F(NavigatorTest, DestroyingTheNavigatorEndsWhatWaitsOnIt) {
  Outcomes outcomes;
  {
    Navigator navigator(routes());
    navigator.reset("/");
    outcomes.watch("/a", navigator.push("/a"));
  }
  ASSERT_TRUE(waitUntil([&] { return outcomes.ended("/a"); }));
  EXPECT_EQ(*outcomes.of["/a"], RouteResult());
}

}  // namespace
}  // namespace zw::frame
