#include "frame/widget/navigator.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "frame/widget/feedback.h"
#include "frame/widget/sheet_host.h"
#include "support/app_test_support.h"
#include "support/keyboard.h"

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
    // The screen turns its button off while what it opened is up: the
    // keyboard then starts at the screen's first control.
    bool openerTurnedOff = false;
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
      {"a sheet whose opener was turned off meanwhile", true,
       [](Navigator& n, QWidget* opened) { n.finish(opened); }, true},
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
    ASSERT_NO_FATAL_FAILURE(apptest::tabTo(buttons[2]));

    auto* opened = new QWidget;
    auto* field = new QLineEdit(opened);
    if (c.overlay) {
      outcomes_.watch("opened", navigator_.pushOverlay(opened, "opened"));
    } else {
      outcomes_.watch("opened", navigator_.pushPage(opened, "opened"));
    }
    ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); })) << "the keyboard moves up";
    if (c.openerTurnedOff) buttons[2]->setEnabled(false);
    c.close(navigator_, opened);
    ASSERT_TRUE(waitUntil([&] { return outcomes_.ended("opened"); }));
    EXPECT_EQ(QApplication::focusWidget(), c.openerTurnedOff ? buttons[0] : buttons[2]);
    navigator_.pop();
  }
}

// Where the keyboard lands on what opens, or comes back, by the person's last
// press. Put on a page's first button after a click, it would draw its mark
// there and take the next Enter, on a control nobody chose.
TEST_F(NavigatorTest, AfterTheMouseAPageHoldsTheKeyboardItselfUnlessItsFirstStopTakesText) {
  enum class First { Button, Field };
  struct Case {
    const char* what;
    bool byKey;
    First first;
    bool overlay;
  };
  const Case cases[] = {
      {"a page opened by a click", false, First::Button, false},
      {"a page opened by Enter", true, First::Button, false},
      {"a page whose first stop is a field, by a click", false, First::Field, false},
      {"a sheet opened by a click", false, First::Button, true},
  };
  QApplication::setActiveWindow(&navigator_);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&navigator_));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* opened = new QWidget;
    QWidget* firstStop = c.first == First::Field ? static_cast<QWidget*>(new QLineEdit(opened))
                                                 : new QPushButton("first", opened);
    auto* column = new QVBoxLayout(opened);
    column->addWidget(firstStop);
    column->addWidget(new QPushButton("second", opened));

    auto* screenPage = new QWidget;
    auto* opener = new QPushButton("open", screenPage);
    (new QVBoxLayout(screenPage))->addWidget(opener);
    QObject::connect(opener, &QPushButton::clicked, screenPage, [&, opened] {
      outcomes_.watch("opened", c.overlay ? navigator_.pushOverlay(opened, "opened")
                                          : navigator_.pushPage(opened, "opened"));
    });
    outcomes_.watch("screen", navigator_.pushPage(screenPage, "screen"));
    if (c.byKey) {
      ASSERT_NO_FATAL_FAILURE(apptest::tabTo(opener));
      apptest::pressKey(Qt::Key_Return);
    } else {
      QTest::mouseClick(opener, Qt::LeftButton);
    }
    ASSERT_TRUE(waitUntil([&] { return opened->isVisible(); }));

    const bool onFirst = c.byKey || c.overlay || c.first == First::Field;
    EXPECT_EQ(QApplication::focusWidget(), onFirst ? firstStop : opened);
    if (!onFirst) {
      apptest::pressKey(Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), firstStop) << "Tab starts at its first stop";
    }
    navigator_.popUntil("/");
  }
}

// A notice put up while the keyboard was nowhere, closed with the mouse: the
// page beneath holds the keyboard, with no mark on its first button.
TEST_F(NavigatorTest, AnOverlayClosedWithTheMouseLeavesNoControlItDidNotComeFrom) {
  QApplication::setActiveWindow(&navigator_);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&navigator_));
  auto* screenPage = new QWidget;
  auto* first = new QPushButton("refresh", screenPage);
  (new QVBoxLayout(screenPage))->addWidget(first);
  QTest::mouseClick(&navigator_, Qt::LeftButton);
  outcomes_.watch("screen", navigator_.pushPage(screenPage, "screen"));
  ASSERT_TRUE(waitUntil([&] { return screenPage->isVisible(); }));
  ASSERT_FALSE(first->hasFocus());

  auto* notice = new QWidget;
  auto* close = new QPushButton("close", notice);
  (new QVBoxLayout(notice))->addWidget(close);
  QObject::connect(close, &QPushButton::clicked, notice,
                   [this, notice] { navigator_.finish(notice); });
  outcomes_.watch("notice", navigator_.pushOverlay(notice, "notice"));
  ASSERT_TRUE(waitUntil([&] { return close->isVisible(); }));
  QTest::mouseClick(close, Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return outcomes_.ended("notice"); }));

  EXPECT_EQ(QApplication::focusWidget(), screenPage);
  navigator_.pop();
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

// Enter on a page. The page holds what a screen holds: a field, a row of a
// push button and a tool button, a list and a note; each button counts how
// it was pressed.
struct EnterPage {
  struct Presses {
    int pressed = 0;
    int released = 0;
    int clicked = 0;
  };
  QWidget* widget = new QWidget;
  QLineEdit* field = new QLineEdit(widget);
  QWidget* row = new QWidget(widget);
  QPushButton* send = new QPushButton("send", row);
  QToolButton* tool = new QToolButton(row);
  QListWidget* list = new QListWidget(widget);
  QPlainTextEdit* note = new QPlainTextEdit(widget);
  std::map<QAbstractButton*, Presses> presses;
  int returns = 0;
  int activated = 0;
  // What "send" does besides being counted.
  std::function<void()> onSend;

  EnterPage() {
    auto* column = new QVBoxLayout(widget);
    column->addWidget(field);
    auto* buttons = new QHBoxLayout(row);
    buttons->addWidget(send);
    buttons->addWidget(tool);
    column->addWidget(row);
    list->addItems({"first", "second"});
    column->addWidget(list);
    note->setTabChangesFocus(true);
    column->addWidget(note);
    tool->setText("tool");
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(send), static_cast<QAbstractButton*>(tool)}) {
      QObject::connect(button, &QAbstractButton::pressed, widget,
                       [this, button] { ++presses[button].pressed; });
      QObject::connect(button, &QAbstractButton::released, widget,
                       [this, button] { ++presses[button].released; });
      QObject::connect(button, &QAbstractButton::clicked, widget,
                       [this, button] { ++presses[button].clicked; });
    }
    QObject::connect(send, &QPushButton::clicked, widget, [this] {
      if (onSend) onSend();
    });
    QObject::connect(field, &QLineEdit::returnPressed, widget, [this] { ++returns; });
    QObject::connect(list, &QListWidget::activated, widget, [this] { ++activated; });
  }
  // Every press, release and click of every button.
  int total() const {
    int all = 0;
    for (const auto& [button, counted] : presses) {
      all += counted.pressed + counted.released + counted.clicked;
    }
    return all;
  }
  void forget() {
    presses.clear();
    returns = 0;
    activated = 0;
    note->clear();
  }
};

// A sheet's content: a field and a default "ok" that closes it with "ok".
struct EnterSheet {
  QWidget* widget = new QWidget;
  QLineEdit* field = new QLineEdit(widget);
  QPushButton* ok = new QPushButton("ok", widget);
  EnterSheet() {
    auto* column = new QVBoxLayout(widget);
    column->addWidget(field);
    column->addWidget(ok);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, widget,
                     [w = widget] { SheetHost::close(w, QVariant("ok")); });
  }
};

class PageEnterTest : public NavigatorTest {
 protected:
  PageEnterTest() {
    QApplication::setActiveWindow(&navigator_);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&navigator_));
    outcomes_.watch("page", navigator_.pushPage(page_.widget, "page"));
    EXPECT_TRUE(waitUntil([&] { return page_.field->hasFocus(); }));
  }
  ~PageEnterTest() override { Feedback::instance().dismiss(); }

  // Opens a sheet with `content` over the page, as "send" would.
  SheetFrame* openSheet(EnterSheet& content, SheetOptions options = SheetOptions("Sheet")) {
    outcomes_.watch("sheet", SheetHost::open(content.widget, std::move(options), &navigator_));
    auto* frame = qobject_cast<SheetFrame*>(navigator_.currentWidget());
    EXPECT_NE(frame, nullptr);
    return frame;
  }
  bool sheetEnded() const { return outcomes_.ended("sheet"); }
  RouteResult sheetResult() { return *outcomes_.of["sheet"]; }

  EnterPage page_;
};

// Enter pressed again 100 ms after it was let go, by the window system's
// clock, is a second press, not a repeat of a held key: only a press at the
// very moment of the last release is one.
TEST_F(PageEnterTest, EnterPressedAgainSoonAfterIsASecondPress) {
  ASSERT_NO_FATAL_FAILURE(apptest::tabTo(page_.send));
  page_.forget();
  ASSERT_NO_FATAL_FAILURE(apptest::pressTwice(Qt::Key_Return, std::chrono::milliseconds(100)));
  EXPECT_EQ(page_.presses[page_.send].clicked, 2);
}

TEST_F(PageEnterTest, EnterPressesTheButtonTheKeyboardIsOnOnce) {
  const struct {
    const char* what;
    QAbstractButton* button;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } cases[] = {
      {"Return on a push button", page_.send, Qt::Key_Return, Qt::NoModifier},
      {"keypad Enter on a push button", page_.send, Qt::Key_Enter, Qt::KeypadModifier},
      {"Return on a tool button", page_.tool, Qt::Key_Return, Qt::NoModifier},
      {"keypad Enter on a tool button", page_.tool, Qt::Key_Enter, Qt::KeypadModifier},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    page_.forget();
    ASSERT_NO_FATAL_FAILURE(apptest::tabTo(c.button));
    apptest::pressKey(c.key, c.modifiers);
    const EnterPage::Presses& counted = page_.presses[c.button];
    EXPECT_EQ(counted.pressed, 1);
    EXPECT_EQ(counted.released, 1);
    EXPECT_EQ(counted.clicked, 1);
    EXPECT_EQ(page_.total(), 3) << "no other button";
    EXPECT_EQ(page_.returns, 0);
  }
}

// A key the window system hands to the window while another window has the
// desktop's focus (no window of the program is active) goes to the
// window's focused widget, and presses it there as well.
TEST_F(PageEnterTest, EnterSentToAnInactiveWindowPressesItsFocusedButton) {
  ASSERT_NO_FATAL_FAILURE(apptest::tabTo(page_.send));
  QApplication::setActiveWindow(nullptr);
  ASSERT_EQ(QApplication::focusWidget(), nullptr);
  ASSERT_EQ(navigator_.focusWidget(), page_.send);
  QTest::keyClick(navigator_.focusWidget(), Qt::Key_Return);
  EXPECT_EQ(page_.presses[page_.send].clicked, 1);
  EXPECT_EQ(page_.total(), 3);
}

// Where the keyboard is on no enabled button, Return and keypad Enter press
// none; a widget that uses Enter itself keeps both.
TEST_F(PageEnterTest, EnterPressesNoButtonWhereTheKeyboardIsOnNone) {
  const struct {
    const char* what;
    std::function<void(EnterPage&)> before;
    std::function<void(EnterPage&)> check;
    std::function<void(EnterPage&)> after;
  } cases[] = {
      {"a field", [](EnterPage& p) { apptest::tabTo(p.field); },
       [](EnterPage& p) { EXPECT_EQ(p.returns, 2); }, nullptr},
      {"a list", [](EnterPage& p) { apptest::tabTo(p.list); },
       [](EnterPage& p) { EXPECT_EQ(p.activated, 2); }, nullptr},
      {"a note", [](EnterPage& p) { apptest::tabTo(p.note); },
       [](EnterPage& p) { EXPECT_EQ(p.note->toPlainText(), "\n\n"); }, nullptr},
      // The screen turns its buttons off while its work runs.
      {"a button turned off under the keyboard",
       [](EnterPage& p) {
         apptest::tabTo(p.send);
         p.row->setEnabled(false);
       },
       [](EnterPage&) {}, [](EnterPage& p) { p.row->setEnabled(true); }},
      // A masked progress overlay stands in front of every input while it
      // shows.
      {"a button under a masked progress overlay",
       [](EnterPage& p) {
         apptest::tabTo(p.send);
         Feedback::instance().showProgress("working");
       },
       [](EnterPage& p) { EXPECT_TRUE(p.send->hasFocus()); },
       [](EnterPage&) { Feedback::instance().dismiss(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    page_.forget();
    ASSERT_NO_FATAL_FAILURE(c.before(page_));
    apptest::pressKey(Qt::Key_Return);
    apptest::pressKey(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(page_.total(), 0);
    c.check(page_);
    if (c.after) c.after(page_);
  }
}

// With a sheet or a pop-up open, Enter is the sheet's: wherever the
// keyboard is, the page beneath presses nothing.
TEST_F(PageEnterTest, WithASheetOpenEnterActsInTheSheetOnly) {
  ASSERT_NO_FATAL_FAILURE(apptest::tabTo(page_.send));

  // Enter in the sheet's field presses the sheet's default button.
  EnterSheet first;
  openSheet(first);
  ASSERT_TRUE(first.field->hasFocus());
  apptest::pressKey(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return sheetEnded(); }));
  EXPECT_EQ(sheetResult(), RouteResult(QVariant("ok")));
  EXPECT_EQ(page_.total(), 0);
  ASSERT_TRUE(waitUntil([&] { return page_.send->hasFocus(); })) << "back on the page's button";

  // The sheet's default off: Enter goes on past the sheet, and still
  // presses nothing on the page, not even after Tabs, which keep to the
  // sheet.
  EnterSheet second;
  second.ok->setEnabled(false);
  SheetFrame* frame = openSheet(second);
  ASSERT_TRUE(second.field->hasFocus());
  apptest::pressKey(Qt::Key_Return);
  for (int i = 0; i < 5; ++i) apptest::pressKey(Qt::Key_Tab);
  EXPECT_TRUE(second.field->hasFocus()) << "the sheet's one stop";
  apptest::pressKey(Qt::Key_Return);
  apptest::pressKey(Qt::Key_Enter, Qt::KeypadModifier);
  apptest::spin(std::chrono::milliseconds(30));
  EXPECT_FALSE(sheetEnded());
  EXPECT_EQ(navigator_.currentWidget(), frame);
  EXPECT_EQ(page_.total(), 0);
  navigator_.finish(frame);
  ASSERT_TRUE(waitUntil([&] { return sheetEnded(); }));

  // A pop-up with nothing in it that takes Enter: the same.
  auto* popUp = new QLabel("notice");
  outcomes_.watch("pop-up", navigator_.pushOverlay(popUp, "dialog"));
  apptest::pressKey(Qt::Key_Return);
  for (int i = 0; i < 5; ++i) apptest::pressKey(Qt::Key_Tab);
  EXPECT_TRUE(popUp->hasFocus());
  apptest::pressKey(Qt::Key_Return);
  EXPECT_EQ(page_.total(), 0);
  EXPECT_EQ(navigator_.currentWidget(), popUp);
}

// A held Enter, Return or the keypad's, acts once: its repeats press
// nothing more, wherever the keyboard went after its first press; only a
// note takes each as a line.
TEST_F(PageEnterTest, AHeldEnterActsOnce) {
  std::vector<std::unique_ptr<EnterSheet>> sheets;
  // The first press opens a sheet, and the keyboard moves into it: the
  // repeats must not go on to press the sheet's default.
  const auto opensSheet = [this, &sheets] {
    sheets.push_back(std::make_unique<EnterSheet>());
    page_.onSend = [this, sheet = sheets.back().get()] { openSheet(*sheet); };
  };
  const auto sheetStaysOpen = [this, &sheets] {
    EXPECT_FALSE(sheetEnded());
    EXPECT_TRUE(sheets.back()->field->hasFocus());
    // A new press is no repeat: it presses the default.
    apptest::pressKey(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return sheetEnded(); }));
    EXPECT_EQ(sheetResult(), RouteResult(QVariant("ok")));
    page_.onSend = nullptr;
  };
  const struct {
    const char* what;
    bool keypad;
    std::function<void()> before;
    std::function<void()> check;
  } cases[] = {
      {"on a button", false, [] {}, [] {}},
      // A push button made the default presses itself on Enter.
      {"on a default button", false, [this] { page_.send->setDefault(true); },
       [this] { page_.send->setDefault(false); }},
      {"on a button that opens a sheet", false, opensSheet, sheetStaysOpen},
      {"keypad Enter on a button", true, [] {}, [] {}},
      {"keypad Enter on a default button", true, [this] { page_.send->setDefault(true); },
       [this] { page_.send->setDefault(false); }},
      {"keypad Enter on a button that opens a sheet", true, opensSheet, sheetStaysOpen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    page_.forget();
    c.before();
    ASSERT_NO_FATAL_FAILURE(apptest::tabTo(page_.send));
    ASSERT_NO_FATAL_FAILURE(apptest::holdEnter(5, nullptr, c.keypad));
    EXPECT_EQ(page_.presses[page_.send].clicked, 1);
    EXPECT_EQ(page_.total(), 3);
    c.check();
  }

  for (const bool keypad : {false, true}) {
    SCOPED_TRACE(keypad ? "keypad Enter in a note" : "Return in a note");
    page_.forget();
    ASSERT_NO_FATAL_FAILURE(apptest::tabTo(page_.note));
    ASSERT_NO_FATAL_FAILURE(apptest::holdEnter(3, nullptr, keypad));
    EXPECT_EQ(page_.note->toPlainText(), "\n\n\n\n") << "a line for the press and each repeat";
  }
}

// A sheet that confirms, opened by Enter on a page, is guarded: neither a
// second Enter right after nor the same Enter held down past the guard
// confirms it. A new press once the guard is over does.
TEST_F(PageEnterTest, AConfirmationOpenedByEnterTakesNeitherASecondNorAHeldEnter) {
  constexpr std::chrono::milliseconds guard{300};
  std::vector<std::unique_ptr<EnterSheet>> confirmations;
  SheetFrame* frame = nullptr;
  QElapsedTimer sinceOpen;
  page_.onSend = [&] {
    confirmations.push_back(std::make_unique<EnterSheet>());
    SheetOptions options("Confirm");
    options.inputGuard = guard;
    sinceOpen.start();
    frame = openSheet(*confirmations.back(), options);
  };
  ASSERT_NO_FATAL_FAILURE(apptest::tabTo(page_.send));

  // A double Enter.
  apptest::pressKey(Qt::Key_Return);
  ASSERT_NE(frame, nullptr);
  apptest::pressKey(Qt::Key_Return);
  apptest::spin(std::chrono::milliseconds(20));
  if (sinceOpen.elapsed() < guard.count() - 20) {
    EXPECT_TRUE(frame->isGuarded());
    EXPECT_FALSE(sheetEnded()) << "the guard took the second Enter";
  }
  ASSERT_TRUE(waitUntil([&] { return !frame->isGuarded(); }));
  EXPECT_FALSE(sheetEnded());
  apptest::pressKey(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return sheetEnded(); }));
  EXPECT_EQ(sheetResult(), RouteResult(QVariant("ok")));
  ASSERT_TRUE(waitUntil([&] { return page_.send->hasFocus(); }));

  // Enter held from the page's button until well after the guard ended,
  // its repeats marked as such or, as X11 often hands them over, not.
  int clicked = page_.presses[page_.send].clicked;
  for (const auto marks : {apptest::RepeatMarks::Marked, apptest::RepeatMarks::Unmarked}) {
    SCOPED_TRACE(marks == apptest::RepeatMarks::Marked ? "marked repeats" : "unmarked repeats");
    frame = nullptr;
    ASSERT_NO_FATAL_FAILURE(apptest::holdEnter(20, nullptr, false, marks));
    ASSERT_NE(frame, nullptr);
    EXPECT_GE(sinceOpen.elapsed(), guard.count() + 200) << "the key was held past the guard";
    EXPECT_FALSE(frame->isGuarded());
    EXPECT_FALSE(sheetEnded()) << "no repeat confirmed it";
    EXPECT_EQ(page_.presses[page_.send].clicked, ++clicked);
    apptest::pressKey(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return sheetEnded(); }));
    EXPECT_EQ(sheetResult(), RouteResult(QVariant("ok")));
    ASSERT_TRUE(waitUntil([&] { return page_.send->hasFocus(); }));
  }
}

}  // namespace
}  // namespace zw::frame
