#include "frame/widget/feedback.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <coroutine>
#include <memory>
#include <stdexcept>
#include <thread>

#include "support/app_test_support.h"

namespace zw::frame {
namespace {

using namespace std::chrono_literals;
using apptest::waitUntil;
using Kind = Feedback::Kind;

class FeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override { Feedback::instance().dismiss(); }
  void TearDown() override { Feedback::instance().dismiss(); }
  static Feedback& feedback() { return Feedback::instance(); }
  static std::optional<Kind> shown() {
    const auto& m = feedback().current();
    return m ? std::optional<Kind>(m->kind) : std::nullopt;
  }
};

// One slot: whatever comes last shows.
struct Step {
  const char* name;
  std::function<void()> act;
  std::optional<Kind> shows;
};

TEST_F(FeedbackTest, WhatComesLastReplacesWhatShows) {
  const std::vector<Step> steps = {
      {"progress", [] { feedback().showProgress("loading"); }, Kind::Progress},
      {"a toast replaces the progress", [] { feedback().showError("failed", 10s); }, Kind::Error},
      {"a progress replaces the toast", [] { feedback().showProgress("again", false); },
       Kind::Progress},
      {"a success toast", [] { feedback().showSuccess("done", 10s); }, Kind::Success},
      {"a plain toast", [] { feedback().showToast("note", 10s); }, Kind::Toast},
      {"dismiss", [] { feedback().dismiss(); }, std::nullopt},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(shown(), step.shows) << step.name;
  }
}

TEST_F(FeedbackTest, AScopeTakesItsProgressDownOnEveryWayOut) {
  {
    ProgressScope scope("working");
    EXPECT_EQ(shown(), Kind::Progress);
  }
  EXPECT_EQ(shown(), std::nullopt) << "left normally";

  EXPECT_THROW(
      {
        ProgressScope scope("working");
        throw std::runtime_error("failed");
      },
      std::runtime_error);
  EXPECT_EQ(shown(), std::nullopt) << "left by an exception";

  bool finished = false;
  auto flow = [&]() -> QCoro::Task<void> {
    ProgressScope scope("working");
    co_await QCoro::sleepFor(20ms);
    finished = true;
  };
  flow();
  EXPECT_EQ(shown(), Kind::Progress) << "up while the flow waits";
  ASSERT_TRUE(waitUntil([&] { return finished; }));
  apptest::spin(5ms);
  EXPECT_EQ(shown(), std::nullopt) << "left by a coroutine";
}

TEST_F(FeedbackTest, AScopeLeavesWhatReplacedItsProgress) {
  {
    ProgressScope scope("working");
    feedback().showError("could not", 10s);
  }
  EXPECT_EQ(shown(), Kind::Error);
  EXPECT_EQ(feedback().current()->text, "could not");

  {
    ProgressScope scope("step 1");
    scope.update("step 2");
    EXPECT_EQ(feedback().current()->text, "step 2");
  }
  EXPECT_EQ(shown(), std::nullopt) << "the updated text is still the scope's";
}

// A coroutine that is abandoned while it waits (its frame destroyed, as a
// cancelled flow's is): what it holds is destroyed without a return.
struct Abandonable {
  struct promise_type {
    Abandonable get_return_object() {
      return {std::coroutine_handle<promise_type>::from_promise(*this)};
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  std::coroutine_handle<promise_type> handle;
};

TEST_F(FeedbackTest, AScopeIsTakenDownByACancelledCoroutine) {
  auto flow = []() -> Abandonable {
    ProgressScope scope("working");
    co_await std::suspend_always{};
  };
  Abandonable waiting = flow();
  EXPECT_EQ(shown(), Kind::Progress) << "up while the flow waits";
  waiting.handle.destroy();
  EXPECT_EQ(shown(), std::nullopt);
}

TEST_F(FeedbackTest, AnIdleScopeShowsStepsAndTakesThemDown) {
  ProgressScope steps;
  EXPECT_FALSE(steps.isShown());
  EXPECT_EQ(shown(), std::nullopt) << "nothing until a step shows";
  steps.update("ignored");
  EXPECT_EQ(shown(), std::nullopt) << "an update does not put a taken-down scope up";

  steps.show("step 1", false);
  ASSERT_EQ(shown(), Kind::Progress);
  EXPECT_FALSE(feedback().current()->mask);
  steps.show("step 2");
  EXPECT_EQ(feedback().current()->text, "step 2");
  EXPECT_TRUE(feedback().current()->mask);
  steps.dismiss();
  EXPECT_EQ(shown(), std::nullopt);

  // A failure replaces the step; the next step shows again, and taking it
  // down leaves nothing of the failure's.
  steps.show("step 3");
  feedback().showError("could not", 10s);
  EXPECT_FALSE(steps.isShown());
  steps.dismiss();
  EXPECT_EQ(shown(), Kind::Error) << "the error stays";
  steps.show("step 4");
  EXPECT_TRUE(steps.isShown());
  EXPECT_EQ(feedback().current()->text, "step 4");
}

TEST_F(FeedbackTest, AProgressPortCarriesAWorkersCallsToTheGuiThreadInOrder) {
  QObject gui;
  auto port = std::make_unique<ProgressPort>(&gui);
  std::thread([&] {
    port->show("waiting");
    port->dismiss();
    port->show("waiting again", false);
  }).join();
  EXPECT_EQ(shown(), std::nullopt) << "nothing shows from the worker's own thread";
  ASSERT_TRUE(waitUntil([] { return feedback().isProgress(); }));
  apptest::spin(20ms);
  ASSERT_EQ(shown(), Kind::Progress);
  EXPECT_EQ(feedback().current()->text, "waiting again") << "the last call wins";
  EXPECT_FALSE(feedback().current()->mask);

  // The flow ends without a dismiss: the port going takes the overlay down,
  // even when the port goes on the worker.
  std::thread([&] { port.reset(); }).join();
  EXPECT_TRUE(waitUntil([] { return !feedback().isShow(); }));

  // An error that replaced the port's overlay stays when the port dismisses.
  port = std::make_unique<ProgressPort>(&gui);
  std::thread([&] { port->show("waiting"); }).join();
  ASSERT_TRUE(waitUntil([] { return feedback().isProgress(); }));
  feedback().showError("failed", 10s);
  std::thread([&] {
    port->dismiss();
    port.reset();
  }).join();
  apptest::spin(30ms);
  ASSERT_EQ(shown(), Kind::Error);
  EXPECT_EQ(feedback().current()->text, "failed");
}

TEST_F(FeedbackTest, AToastGoesAfterItsDurationAProgressStays) {
  feedback().showToast("brief", 40ms);
  EXPECT_EQ(shown(), Kind::Toast);
  EXPECT_TRUE(waitUntil([] { return !feedback().isShow(); }));

  feedback().showProgress("long");
  apptest::spin(120ms);
  EXPECT_EQ(shown(), Kind::Progress);

  // A replaced toast's time does not end its successor.
  feedback().showToast("first", 40ms);
  feedback().showToast("second", 10s);
  apptest::spin(120ms);
  ASSERT_TRUE(feedback().isShow());
  EXPECT_EQ(feedback().current()->text, "second");
}

TEST_F(FeedbackTest, ATapDismissesOnlyAToastThatAllowsIt) {
  const std::vector<std::tuple<const char*, std::function<void()>, bool>> table = {
      {"plain toast", [] { feedback().showToast("t", 10s); }, true},
      {"information that stays", [] { feedback().showInfo("i", 10s, false); }, false},
      // Read, an error is put away.
      {"error", [] { feedback().showError("e", 10s); }, true},
      {"progress", [] { feedback().showProgress("p"); }, false},
  };
  for (const auto& [name, show, goes] : table) {
    show();
    feedback().tap();
    EXPECT_EQ(!feedback().isShow(), goes) << name;
    feedback().dismiss();
  }
}

// Errors were gone in half a second, before anyone could read them: an
// error stays for seconds whatever its caller asked (longer for a longer
// text), and goes at a click or Esc; so does a warning (a partner's
// request done, with a line about what went wrong beside it). The other
// toasts keep their durations.
TEST_F(FeedbackTest, AnErrorStaysUntilReadOrDismissed) {
  const QString sentence = QStringLiteral("The password is wrong.");
  const QString paragraph = QString(sentence + QLatin1Char(' ')).repeated(12);
  const struct {
    Kind kind;
    int (Feedback::*show)(const QString&, std::chrono::milliseconds);
  } lasting[] = {{Kind::Error, &Feedback::showError}, {Kind::Warning, &Feedback::showWarning}};
  for (const auto& c : lasting) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    (feedback().*c.show)(sentence, 500ms);
    const auto shortStay = feedback().current()->duration;
    EXPECT_GE(shortStay, 5s);
    (feedback().*c.show)(paragraph, 500ms);
    EXPECT_GT(feedback().current()->duration, shortStay) << "a longer text stays longer";
    (feedback().*c.show)(sentence, 1min);
    EXPECT_EQ(feedback().current()->duration, 1min) << "a longer stay asked for is kept";

    (feedback().*c.show)(sentence, 500ms);
    apptest::spin(1200ms);
    EXPECT_EQ(shown(), c.kind) << "still there after its caller's half second";
    feedback().dismiss();
  }

  feedback().showSuccess("done", 40ms);
  EXPECT_TRUE(waitUntil([] { return !feedback().isShow(); })) << "a success keeps its time";
  feedback().showToast("note", 40ms);
  EXPECT_TRUE(waitUntil([] { return !feedback().isShow(); })) << "a plain toast keeps its time";
}

// A toast that comes while an error shows (a load's "Loaded." just after a
// failure) waits for the error to go, by its time or a tap, and then shows
// for its own time; another error or a progress takes the error's place.
TEST_F(FeedbackTest, AToastWaitsForTheErrorThatShows) {
  const auto text = [] { return feedback().current() ? feedback().current()->text : QString(); };
  feedback().showError("failed", 300ms);
  const int loaded = feedback().showSuccess("Loaded.", 10s);
  feedback().showToast("Copied.", 10s);
  EXPECT_EQ(text(), "failed");
  feedback().tap();
  EXPECT_EQ(text(), "Copied.") << "the last one that waited";
  EXPECT_FALSE(feedback().dismiss(loaded)) << "replaced while it waited";

  feedback().showError("failed", 300ms);
  feedback().showInfo("note", 40ms);
  feedback().showError("failed again", 300ms);
  EXPECT_EQ(text(), "failed again");
  feedback().tap();
  EXPECT_FALSE(feedback().isShow()) << "a new error drops what waited for the old";

  feedback().showWarning("sent, but the service was not told", 300ms);
  feedback().showSuccess("Loaded.", 10s);
  EXPECT_EQ(text(), "sent, but the service was not told") << "a warning is waited for too";
  feedback().tap();
  EXPECT_EQ(text(), "Loaded.");
  feedback().showError("failed", 300ms);
  EXPECT_EQ(text(), "failed") << "an error replaces a toast at once";

  feedback().showError("failed", 300ms);
  const int waiting = feedback().showSuccess("Loaded.", 10s);
  EXPECT_TRUE(feedback().dismiss(waiting)) << "taken back before it showed";
  feedback().showSuccess("Loaded.", 40ms);
  feedback().showProgress("loading");
  EXPECT_EQ(shown(), Kind::Progress);
  feedback().dismiss();

  feedback().showError("failed", 300ms);
  feedback().showSuccess("Loaded.", 40ms);
  const auto errorTime = Feedback::readingTime("failed");
  ASSERT_TRUE(waitUntil([&] { return text() == "Loaded."; }, errorTime + 2s));
  EXPECT_EQ(feedback().current()->duration, 40ms);
  EXPECT_TRUE(waitUntil([] { return !feedback().isShow(); }));
}

// Esc goes to the error first, and only to the error: on another toast,
// or in another window, it reaches the focused widget as before.
TEST_F(FeedbackTest, EscDismissesAnErrorAndGoesNoFurther) {
  struct EscCounter : QLineEdit {
    int escapes = 0;
    void keyPressEvent(QKeyEvent* event) override {
      if (event->key() == Qt::Key_Escape) ++escapes;
      QLineEdit::keyPressEvent(event);
    }
  };
  QWidget host;
  host.resize(400, 600);
  auto* field = new EscCounter;
  field->setParent(&host);
  field->setGeometry(10, 10, 200, 30);
  auto* layer = new FeedbackLayer(&host);
  layer->setGeometry(host.rect());
  QWidget elsewhere;
  auto* otherField = new EscCounter;
  otherField->setParent(&elsewhere);
  host.show();
  elsewhere.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));

  struct Case {
    const char* name;
    std::function<void()> show;
    EscCounter* pressedIn;
    bool dismissed;
  };
  const Case cases[] = {
      {"an error", [] { feedback().showError("failed", 500ms); }, field, true},
      {"an error, Esc in another window", [] { feedback().showError("failed", 10s); }, otherField,
       false},
      {"a warning", [] { feedback().showWarning("sent, but", 10s); }, field, true},
      {"a plain toast", [] { feedback().showToast("note", 10s); }, field, false},
      {"a success", [] { feedback().showSuccess("done", 10s); }, field, false},
      {"a progress", [] { feedback().showProgress("working", false); }, field, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.show();
    const int before = c.pressedIn->escapes;
    QTest::keyClick(c.pressedIn, Qt::Key_Escape);
    EXPECT_EQ(!feedback().isShow(), c.dismissed);
    EXPECT_EQ(c.pressedIn->escapes - before, c.dismissed ? 0 : 1)
        << "Esc reaches the widget only when no error took it";
    feedback().dismiss();
  }
  // The key is watched only while an error shows: afterwards Esc is the
  // widget's again.
  const int before = field->escapes;
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_EQ(field->escapes, before + 1);

  // And a click on the error's bubble puts it away too.
  feedback().showError("failed", 500ms);
  QTest::mouseClick(layer, Qt::LeftButton, {}, layer->bubbleRect().center());
  EXPECT_FALSE(feedback().isShow());
}

TEST_F(FeedbackTest, TheLayerBlocksInputOnlyBehindAMaskedProgress) {
  QWidget host;
  host.resize(400, 600);
  auto* below = new QPushButton("below", &host);
  below->setGeometry(0, 0, 400, 600);
  int clicks = 0;
  QObject::connect(below, &QPushButton::clicked, [&] { ++clicks; });
  auto* layer = new FeedbackLayer(&host);
  layer->setGeometry(host.rect());
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  const QPoint corner(10, 10);

  EXPECT_FALSE(layer->isVisible()) << "nothing to show";
  feedback().showProgress("masked", true);
  EXPECT_TRUE(layer->isVisible());
  EXPECT_EQ(host.childAt(corner), layer) << "a masked progress takes every click";

  feedback().showProgress("unmasked", false);
  EXPECT_NE(host.childAt(corner), layer);
  QTest::mouseClick(below, Qt::LeftButton, {}, corner);
  EXPECT_EQ(clicks, 1) << "an unmasked progress lets clicks through";

  feedback().showToast("tap me", 10s);
  EXPECT_NE(host.childAt(corner), layer) << "around the toast clicks go through";
  EXPECT_EQ(host.childAt(layer->bubbleRect().center()), layer);
  QTest::mouseClick(layer, Qt::LeftButton, {}, layer->bubbleRect().center());
  EXPECT_FALSE(feedback().isShow()) << "a tap on the toast dismissed it";
  EXPECT_FALSE(layer->isVisible());
}

// A message that takes the place of another leaves nothing of the one before
// on screen: an error's bubble over a list stayed drawn beside the toast
// that waited for it, as if the error had not gone, until that toast went.
TEST_F(FeedbackTest, TheBubbleBeforeIsGoneFromTheScreenWhenAnotherShows) {
  QWidget host;
  host.resize(400, 600);
  auto* list = new QScrollArea(&host);
  list->setGeometry(host.rect());
  auto* rows = new QWidget;
  rows->setAutoFillBackground(true);
  rows->resize(400, 1200);
  list->setWidget(rows);
  auto* layer = new FeedbackLayer(&host);
  layer->setGeometry(host.rect());
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  const auto onScreen = [&](QPoint at) {
    return QGuiApplication::primaryScreen()->grabWindow(host.winId()).toImage().pixel(at);
  };

  struct Case {
    const char* name;
    std::function<void()> first;
    std::function<void()> then;
  };
  const Case cases[] = {
      {"an error, then the toast that waited for it",
       [] {
         feedback().showError("failed", 10s);
         feedback().showToast("Copied.", 10s);
       },
       [] { feedback().tap(); }},
      {"a success, then a plain toast", [] { feedback().showSuccess("done", 10s); },
       [] { feedback().showToast("Copied.", 10s); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.first();
    const QRect before = layer->bubbleRect();
    ASSERT_TRUE(waitUntil([&] { return onScreen(before.center()) != onScreen(QPoint(2, 2)); }))
        << "the first bubble never showed";
    c.then();
    ASSERT_TRUE(feedback().isShow());
    ASSERT_FALSE(layer->bubbleRect().contains(before.center())) << "the bubble did not move";
    const QRgb drawn = host.grab().toImage().pixel(before.center());
    EXPECT_TRUE(waitUntil([&] { return onScreen(before.center()) == drawn; }, 1s))
        << "the bubble before stayed on screen";
    feedback().dismiss();
  }
}

// The bubble is measured once per message and font, not per spinner turn:
// a new text or a new font must still resize it.
// A partner's request ends with the transaction's hash, one word of 66
// characters: broken only between words, it made the bubble wider than the
// window and its ends were cut off at both edges. It breaks inside the
// hash, and every line of ink stays inside the bubble.
TEST_F(FeedbackTest, AWordWiderThanTheBubbleIsBrokenInsideIt) {
  QWidget host;
  host.resize(360, 600);
  auto* layer = new FeedbackLayer(&host);
  layer->setGeometry(host.rect());
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

  const QString hash =
      QStringLiteral("0x5c0d8e1f3a9b7d2e6f40c1a8b3e9d7f2a6c5e0b4d8f1a3c7e9b2d6f0a4c8e1b3");
  for (const QString& text : {hash, hash + QStringLiteral("\nThe request was completed.")}) {
    SCOPED_TRACE(text.toStdString());
    feedback().showSuccess(text, 1min);
    const QRect bubble = layer->bubbleRect();
    EXPECT_TRUE(layer->rect().contains(bubble)) << "the bubble fits the window";

    // The bubble alone, drawn on nothing: its text is the white ink below
    // the icon.
    QImage drawn(bubble.size(), QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    layer->render(&drawn, QPoint(), QRegion(bubble));
    const int textTop = 16 + 36 + 8;
    int inkLeft = drawn.width();
    int inkRight = -1;
    int inkRows = 0;
    for (int y = textTop; y < drawn.height(); ++y) {
      bool rowInked = false;
      for (int x = 0; x < drawn.width(); ++x) {
        const QColor pixel = drawn.pixelColor(x, y);
        if (pixel.alpha() == 255 && pixel.lightness() > 200) {
          inkLeft = std::min(inkLeft, x);
          inkRight = std::max(inkRight, x);
          rowInked = true;
        }
      }
      inkRows += rowInked ? 1 : 0;
    }
    ASSERT_GE(inkRight, 0) << "no text drawn";
    EXPECT_GE(inkLeft, 8) << "inside the bubble's padding";
    EXPECT_LT(inkRight, drawn.width() - 8) << "inside the bubble's padding";
    EXPECT_GT(inkRows, layer->fontMetrics().height()) << "the hash takes two lines or more";
  }
  feedback().dismiss();
}

TEST_F(FeedbackTest, TheBubbleFollowsItsTextAndFont) {
  QWidget host;
  host.resize(400, 600);
  auto* layer = new FeedbackLayer(&host);
  layer->setGeometry(host.rect());
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

  feedback().showProgress("wait", true);
  const QRect small = layer->bubbleRect();
  feedback().showProgress("waiting for the network to answer every request", true);
  const QRect wide = layer->bubbleRect();
  EXPECT_GT(wide.width(), small.width());
  apptest::spin(std::chrono::milliseconds(50));
  EXPECT_EQ(layer->bubbleRect(), wide) << "the spinner turning leaves the bubble as it is";

  QFont larger = layer->font();
  larger.setPixelSize(larger.pixelSize() > 0 ? larger.pixelSize() * 2 : 28);
  layer->setFont(larger);
  EXPECT_GT(layer->bubbleRect().height(), wide.height());
  feedback().dismiss();
  EXPECT_TRUE(layer->bubbleRect().isEmpty());
}

}  // namespace
}  // namespace zw::frame
