#include "frame/widget/sheet_host.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "frame/widget/feedback.h"
#include "frame/widget/pinned_notice.h"
#include "support/app_test_support.h"
#include "support/keyboard.h"

namespace zw::frame {
namespace {

using apptest::waitUntil;

TEST(SheetHostWidthTest, FromThreeHundredTwentyToFourHundredAsTheWindowAllows) {
  const std::vector<std::pair<int, int>> table = {{300, 300}, {320, 320}, {360, 360},
                                                  {400, 400}, {401, 400}, {1200, 400}};
  for (const auto& [available, width] : table) {
    EXPECT_EQ(SheetHost::sheetWidth(available), width) << available;
  }
}

// A sheet's content: a field, a default button and a plain button.
struct Form {
  QWidget* widget = new QWidget;
  QLineEdit* field = new QLineEdit(widget);
  QPushButton* ok = new QPushButton("ok", widget);
  QPushButton* other = new QPushButton("other", widget);
  Form() {
    auto* column = new QVBoxLayout(widget);
    column->addWidget(field);
    column->addWidget(ok);
    column->addWidget(other);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, widget,
                     [w = widget] { SheetHost::close(w, QVariant("ok")); });
  }
};

class SheetHostTest : public ::testing::Test {
 protected:
  SheetHostTest()
      : navigator_(RouteTable{{"/", [] { return new QLabel("home"); }},
                              {"/page", [] { return new QLabel("page"); }}}) {
    navigator_.resize(480, 720);
    navigator_.show();
    navigator_.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&navigator_));
    navigator_.reset("/");
  }
  // An open sheet ends, and its waiting flow resumes, while the fixture lives:
  // the flow writes into the fixture, and under load its resumption may come
  // well after the reset.
  ~SheetHostTest() override {
    navigator_.reset("/");
    EXPECT_TRUE(waitUntil([&] { return running_ == 0; })) << "a sheet's flow never ended";
  }

  // Opens the form's sheet and records how it ends.
  SheetFrame* open(SheetOptions options = SheetOptions("Title")) {
    run(SheetHost::open(form_.widget, std::move(options), &navigator_));
    auto* frame = qobject_cast<SheetFrame*>(navigator_.currentWidget());
    EXPECT_NE(frame, nullptr);
    EXPECT_TRUE(waitUntil([&] { return frame && frame->panel()->isVisible(); }));
    return frame;
  }
  QCoro::Task<void> run(QCoro::Task<RouteResult> sheet) {
    ++running_;
    result_ = co_await sheet;
    ended_ = true;
    --running_;
  }
  bool waitEnded() {
    return waitUntil([&] { return ended_; });
  }

  Navigator navigator_;
  Form form_;
  RouteResult result_;
  bool ended_ = false;
  int running_ = 0;
};

TEST_F(SheetHostTest, ASheetSitsAtTheBottomInTheMiddleOverTheVisiblePage) {
  SheetFrame* frame = open();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->geometry(), navigator_.rect()) << "the backdrop covers the page";
  const QRect panel = frame->panel()->geometry();
  EXPECT_EQ(panel.width(), 400);
  EXPECT_EQ(panel.bottom(), frame->height() - 1);
  EXPECT_EQ(panel.left(), (480 - 400) / 2);
  EXPECT_LT(panel.height(), 720 - SheetHost::kTopGap + 1);
  EXPECT_TRUE(navigator_.currentPage()->isVisible()) << "the page stays visible beneath";
  EXPECT_TRUE(form_.field->hasFocus()) << "the content's first field takes the focus";
}

TEST_F(SheetHostTest, ContentTallerThanTheWindowIsLimitedToIt) {
  form_.widget->setMinimumHeight(2000);
  SheetFrame* frame = open();
  EXPECT_EQ(frame->panel()->height(), 720 - SheetHost::kTopGap);
}

// A pinned notice's card is drawn above every route: a sheet keeps its
// title and close control below the card while it shows, and takes the
// room back when it goes.
TEST_F(SheetHostTest, ASheetStaysBelowAPinnedNoticesCardWhileItShows) {
  form_.widget->setMinimumHeight(2000);
  auto* card = new PinnedNoticeLayer(&navigator_);
  card->placeIn(navigator_.rect());
  SheetFrame* frame = open();
  ASSERT_NE(frame, nullptr);
  card->raise();
  EXPECT_EQ(frame->panel()->height(), 720 - SheetHost::kTopGap);

  PinnedNotice::instance().show("A backup of the new wallet was written.",
                                "/home/person/.local/share/zorwallet/exports/backup_1.json");
  ASSERT_TRUE(waitUntil([&] { return card->isVisible(); }));
  const QRect panel(frame->mapTo(&navigator_, frame->panel()->geometry().topLeft()),
                    frame->panel()->size());
  EXPECT_GT(panel.top(), card->geometry().bottom()) << "the card covered the sheet's title";
  EXPECT_EQ(panel.bottom(), 719) << "the sheet still stands on the window's bottom";

  QTest::mouseClick(card->okButton(), Qt::LeftButton);
  EXPECT_FALSE(card->isVisible());
  EXPECT_EQ(frame->panel()->height(), 720 - SheetHost::kTopGap);
  PinnedNotice::instance().dismiss();
}

// A plain toast sits low in the window, where a bottom sheet has its
// fields: over an open sheet it shows above the panel (or at the top when
// the panel leaves no room), and a tap where it is drawn still takes it.
TEST_F(SheetHostTest, AToastOverAnOpenSheetLeavesThePanelFree) {
  using namespace std::chrono_literals;
  auto* layer = new FeedbackLayer(&navigator_);
  layer->setGeometry(navigator_.rect());
  layer->raise();
  const auto inNavigator = [&](SheetFrame* frame) {
    return QRect(frame->mapTo(&navigator_, frame->panel()->geometry().topLeft()),
                 frame->panel()->size());
  };
  const QString text = "A payment link arrived. It opens when this send is finished or cancelled.";

  Feedback::instance().showToast(text, 10s);
  EXPECT_GT(layer->bubbleRect().top(), 720 / 2) << "without a sheet a toast sits low";

  SheetFrame* frame = open();
  ASSERT_NE(frame, nullptr);
  Feedback::instance().showToast(text, 10s);
  const QRect panel = inNavigator(frame);
  ASSERT_GT(panel.top(), layer->bubbleRect().height()) << "the form leaves room above it";
  EXPECT_FALSE(layer->bubbleRect().intersects(panel)) << "the toast covered the sheet";
  EXPECT_GE(layer->bubbleRect().top(), 0);
  frame->closeWith(std::nullopt);
  ASSERT_TRUE(waitEnded());

  form_.widget->setMinimumHeight(2000);
  ended_ = false;
  frame = open();
  ASSERT_NE(frame, nullptr);
  layer->raise();  // in the window the layer lies above every route
  Feedback::instance().showToast(text, 10s);
  const QRect bubble = layer->bubbleRect();
  EXPECT_LT(bubble.bottom(), inNavigator(frame).top() + inNavigator(frame).height() / 4)
      << "a sheet as tall as the window has the toast at its top, away from its fields";
  EXPECT_GE(bubble.top(), 0);
  ASSERT_EQ(navigator_.childAt(bubble.center()), layer) << "the toast takes no tap where drawn";
  QTest::mouseClick(layer, Qt::LeftButton, {}, bubble.center());
  EXPECT_FALSE(Feedback::instance().isShow());
  EXPECT_TRUE(frame->isVisible());
  Feedback::instance().dismiss();
}

// In a small window a card with a long detail reaches far down: the sheet
// still keeps the window's lower half, less the gap under the card, rather
// than being squeezed to nothing (the card can be put away).
TEST_F(SheetHostTest, ACardTallerThanHalfASmallWindowLeavesTheSheetTheLowerHalf) {
  navigator_.resize(480, 360);
  form_.widget->setMinimumHeight(2000);
  auto* card = new PinnedNoticeLayer(&navigator_);
  QStringList lines;
  for (int i = 0; i < 30; ++i) lines << QStringLiteral("/home/person/exports/backup_%1.json").arg(i);
  PinnedNotice::instance().show("A backup of the new wallet was written.", lines.join('\n'));
  card->placeIn(navigator_.rect());
  card->raise();
  ASSERT_TRUE(waitUntil([&] { return card->isVisible(); }));
  ASSERT_GT(card->geometry().bottom(), 360 / 2) << "the card reaches past the middle";
  SheetFrame* frame = open();
  ASSERT_NE(frame, nullptr);
  EXPECT_GE(frame->panel()->height(), 360 / 2 - 12);
  EXPECT_EQ(frame->panel()->geometry().bottom(), 359);
  PinnedNotice::instance().dismiss();
}

// Each way out of a sheet and what it ends with.
struct Way {
  const char* name;
  std::function<void(SheetFrame&, Form&)> act;
  RouteResult expected;
};

class SheetHostWayTest : public SheetHostTest, public ::testing::WithParamInterface<Way> {};

TEST_P(SheetHostWayTest, EndsTheSheetWithItsValue) {
  SheetOptions options("Title");
  options.closeResult = QVariant("onClose");
  SheetFrame* frame = open(options);
  ASSERT_NE(frame, nullptr);
  GetParam().act(*frame, form_);
  ASSERT_TRUE(waitEnded());
  EXPECT_EQ(result_, GetParam().expected);
  EXPECT_EQ(navigator_.routeNames(), QStringList({"/"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SheetHostWayTest,
    ::testing::Values(
        Way{"ContentClosesWithAValue",
            [](SheetFrame&, Form& f) { SheetHost::close(f.field, QVariant(3)); },
            RouteResult(QVariant(3))},
        Way{"EscapeInTheFieldGivesNothing",
            [](SheetFrame&, Form& f) { QTest::keyClick(f.field, Qt::Key_Escape); }, RouteResult()},
        Way{"TheCloseControlGivesItsValue",
            [](SheetFrame& s, Form&) { s.findChild<QToolButton*>("sheetClose")->click(); },
            RouteResult(QVariant("onClose"))},
        Way{"AClickOnTheBackdropGivesNothing",
            [](SheetFrame& s, Form&) { QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(5, 5)); },
            RouteResult()},
        Way{"EnterInTheFieldClicksTheDefaultButton",
            [](SheetFrame&, Form& f) { QTest::keyClick(f.field, Qt::Key_Return); },
            RouteResult(QVariant("ok"))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SheetHostTest, AClickOnThePanelOrADisabledOrHiddenDefaultLeavesTheSheetOpen) {
  SheetFrame* frame = open();
  const QPoint inside = frame->panel()->geometry().center();
  QTest::mouseClick(frame, Qt::LeftButton, {}, inside);
  form_.ok->setEnabled(false);
  QTest::keyClick(form_.field, Qt::Key_Enter);
  apptest::spin(std::chrono::milliseconds(30));
  EXPECT_FALSE(ended_);
  EXPECT_EQ(navigator_.currentWidget(), frame);
  // A face of the content that is put away (its "ok" hidden while another
  // shows) takes no Enter either.
  form_.ok->setEnabled(true);
  form_.ok->hide();
  QTest::keyClick(form_.field, Qt::Key_Return);
  apptest::spin(std::chrono::milliseconds(30));
  EXPECT_FALSE(ended_);
  EXPECT_EQ(navigator_.currentWidget(), frame);
}

// A sheet held open (work it started is under way) stays through each of
// the person's ways out; its content still closes it, and once the hold
// ends the same ways close it again.
TEST_F(SheetHostTest, AHeldSheetStaysThroughThePersonsWaysOutUntilTheHoldEnds) {
  bool held = true;
  SheetOptions options("Title");
  options.closeResult = QVariant("onClose");
  options.holdOpen = [&held] { return held; };
  SheetFrame* frame = open(options);
  ASSERT_NE(frame, nullptr);
  const struct {
    const char* what;
    std::function<void()> act;
  } ways[] = {
      {"Esc in the field", [this] { QTest::keyClick(form_.field, Qt::Key_Escape); }},
      {"the close control", [frame] { frame->findChild<QToolButton*>("sheetClose")->click(); }},
      {"a click on the backdrop",
       [frame] { QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(5, 5)); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    way.act();
    apptest::spin(std::chrono::milliseconds(30));
    EXPECT_FALSE(ended_);
    EXPECT_EQ(navigator_.currentWidget(), frame);
  }
  // Held, its own content still ends it.
  SheetHost::close(form_.field, QVariant(7));
  ASSERT_TRUE(waitEnded());
  EXPECT_EQ(result_, RouteResult(QVariant(7)));

  // The hold over, the close control closes a sheet again.
  held = false;
  ended_ = false;
  Form second;
  run(SheetHost::open(second.widget, options, &navigator_));
  auto* next = qobject_cast<SheetFrame*>(navigator_.currentWidget());
  ASSERT_NE(next, nullptr);
  ASSERT_TRUE(waitUntil([next] { return next->panel()->isVisible(); }));
  next->findChild<QToolButton*>("sheetClose")->click();
  ASSERT_TRUE(waitEnded());
  EXPECT_EQ(result_, RouteResult(QVariant("onClose")));
}

// A sheet that confirms something takes no input for a moment after it
// shows: the second click of a double click, or a second Enter, that opened
// it lands on nothing. Every way in is tried; then the same input works.
TEST_F(SheetHostTest, AGuardedSheetTakesNoClickOrKeyUntilItsGuardEnds) {
  const struct {
    const char* what;
    std::function<void(SheetFrame&, Form&)> act;
  } inputs[] = {
      {"a click on the default button",
       [](SheetFrame&, Form& f) { QTest::mouseClick(f.ok, Qt::LeftButton); }},
      {"a double click on it",
       [](SheetFrame&, Form& f) {
         QTest::mouseDClick(f.ok, Qt::LeftButton);
       }},
      {"Enter in the field", [](SheetFrame&, Form& f) { QTest::keyClick(f.field, Qt::Key_Return); }},
      {"Enter on the sheet", [](SheetFrame& s, Form&) { QTest::keyClick(&s, Qt::Key_Enter); }},
      {"Esc", [](SheetFrame&, Form& f) { QTest::keyClick(f.field, Qt::Key_Escape); }},
      {"the close control",
       [](SheetFrame& s, Form&) {
         QTest::mouseClick(s.findChild<QToolButton*>("sheetClose"), Qt::LeftButton);
       }},
      {"a click on the backdrop",
       [](SheetFrame& s, Form&) { QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(5, 5)); }},
  };
  SheetOptions options("Title");
  options.inputGuard = std::chrono::milliseconds(400);
  QElapsedTimer sinceOpen;
  sinceOpen.start();
  SheetFrame* frame = open(options);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isGuarded());
  for (const auto& input : inputs) {
    input.act(*frame, form_);
    QTest::keyClicks(form_.field, "typed");
  }
  apptest::spin(std::chrono::milliseconds(20));
  if (sinceOpen.elapsed() < 380) {
    EXPECT_FALSE(ended_) << "nothing reached the guarded sheet";
    EXPECT_TRUE(form_.field->text().isEmpty());
    EXPECT_TRUE(frame->isGuarded());
  }
  ASSERT_TRUE(waitUntil([&] { return !frame->isGuarded(); }));
  EXPECT_GE(sinceOpen.elapsed(), 400);
  EXPECT_EQ(frame->content()->graphicsEffect(), nullptr) << "drawn in full once it takes input";
  QTest::keyClicks(form_.field, "typed");
  EXPECT_EQ(form_.field->text(), QStringLiteral("typed"));
  QTest::mouseClick(form_.ok, Qt::LeftButton);
  ASSERT_TRUE(waitEnded());
  EXPECT_EQ(result_, RouteResult(QVariant("ok")));
}

// Whatever covered a confirming sheet (a page's alert, a notice, a page
// pushed over it) may go at a moment not of the person's choosing: the
// sheet that comes up again under the pointer is guarded again, as when it
// first showed, so the second click or Enter meant for what covered it
// confirms nothing. A sheet without a guard, or one guarded only as it
// first shows, stays free as it was.
TEST_F(SheetHostTest, AGuardedSheetUncoveredTakesNoInputForItsGuardAgain) {
  struct Cover {
    const char* what;
    // Covers the sheet and returns how the cover goes.
    std::function<std::function<void()>(Navigator&)> put;
  };
  const Cover covers[] = {
      {"another sheet, left with Enter",
       [](Navigator& navigator) -> std::function<void()> {
         auto* above = new Form;
         SheetHost::open(above->widget, SheetOptions("Above"), &navigator);
         return [above] {
           QTest::keyClick(above->field, Qt::Key_Return);
           delete above;  // the struct only: its widget goes with its sheet
         };
       }},
      {"another sheet, closed by its opener",
       [](Navigator& navigator) -> std::function<void()> {
         auto* label = new QLabel("above");
         SheetHost::open(label, SheetOptions("Above"), &navigator);
         QPointer<QLabel> watched(label);
         return [watched] { SheetHost::close(watched); };
       }},
      {"a page pushed over it, popped",
       [](Navigator& navigator) -> std::function<void()> {
         navigator.push("/page");
         return [&navigator] { navigator.pop(); };
       }},
  };
  const struct {
    const char* what;
    std::chrono::milliseconds guard;
    bool whenUncovered;
  } sheets[] = {
      {"guarded", std::chrono::milliseconds(400), true},
      {"unguarded", std::chrono::milliseconds(0), true},
      {"guarded as it first shows only", std::chrono::milliseconds(400), false},
  };
  bool firstForm = true;  // the fixture's own, in no sheet yet
  for (const auto& kind : sheets) {
    const bool guarded = kind.guard.count() > 0 && kind.whenUncovered;
    for (const Cover& cover : covers) {
      SCOPED_TRACE(std::string(cover.what) + ", " + kind.what);
      navigator_.reset("/");
      ASSERT_TRUE(waitUntil([&] { return running_ == 0; }));
      // The last one went with its sheet; the fixture's own is used first.
      if (!std::exchange(firstForm, false)) form_ = Form();
      ended_ = false;
      SheetOptions options("Title");
      options.inputGuard = kind.guard;
      options.guardWhenUncovered = kind.whenUncovered;
      SheetFrame* frame = open(options);
      ASSERT_NE(frame, nullptr);
      ASSERT_TRUE(waitUntil([&] { return !frame->isGuarded(); }));

      const std::function<void()> uncover = cover.put(navigator_);
      ASSERT_NE(navigator_.currentWidget(), frame);
      QElapsedTimer sinceUncovered;
      sinceUncovered.start();
      uncover();
      ASSERT_TRUE(waitUntil([&] { return navigator_.currentWidget() == frame; }));
      ASSERT_TRUE(frame->panel()->isVisible());
      QTest::mouseClick(form_.ok, Qt::LeftButton);
      QTest::keyClick(form_.field, Qt::Key_Return);
      apptest::spin(std::chrono::milliseconds(20));
      if (!guarded) {
        EXPECT_FALSE(frame->isGuarded());
        ASSERT_TRUE(waitEnded()) << "the sheet takes the click at once";
        continue;
      }
      if (sinceUncovered.elapsed() < 380) {
        EXPECT_TRUE(frame->isGuarded());
        EXPECT_FALSE(ended_) << "the click and the Enter meant for the cover confirmed nothing";
      }
      ASSERT_TRUE(waitUntil([&] { return !frame->isGuarded(); }));
      QTest::mouseClick(form_.ok, Qt::LeftButton);
      ASSERT_TRUE(waitEnded());
      EXPECT_EQ(result_, RouteResult(QVariant("ok")));
    }
  }
}

TEST_F(SheetHostTest, TheDefaultActionTakesEnterBeforeAnyButton) {
  int actions = 0;
  SheetOptions options("Title");
  options.defaultAction = [&] { ++actions; };
  open(options);
  QTest::keyClick(form_.field, Qt::Key_Return);
  EXPECT_EQ(actions, 1);
  EXPECT_FALSE(ended_) << "the default button was not clicked";

  // Save for a button the keyboard is on: Enter presses that one.
  int others = 0;
  QObject::connect(form_.other, &QPushButton::clicked, form_.other, [&] { ++others; });
  ASSERT_NO_FATAL_FAILURE(apptest::tabTo(form_.other));
  apptest::pressKey(Qt::Key_Return);
  EXPECT_EQ(others, 1);
  EXPECT_EQ(actions, 1) << "the default action took the Enter of a focused button";
}

TEST_F(SheetHostTest, APageOpenedFromASheetShowsAboveItAndHandsItsValueBack) {
  SheetFrame* frame = open();
  RouteResult fromPage;
  bool back = false;
  auto scan = [&]() -> QCoro::Task<void> {
    fromPage = co_await navigator_.push("/page");
    back = true;
  };
  scan();
  EXPECT_FALSE(frame->isVisible());
  navigator_.pop(QVariant("0xabc"));
  ASSERT_TRUE(waitUntil([&] { return back; }));
  EXPECT_EQ(fromPage, RouteResult(QVariant("0xabc")));
  EXPECT_TRUE(frame->isVisible());
  EXPECT_FALSE(ended_);
}

TEST_F(SheetHostTest, TheTitleIsPlainText) {
  SheetFrame* frame = open(SheetOptions("<b>bold</b>"));
  auto* title = frame->findChild<QLabel*>("sheetTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->textFormat(), Qt::PlainText);
}

}  // namespace
}  // namespace zw::frame
