// The keyboard under what covers a page: an open sheet or pop-up keeps it,
// and a masked progress overlay lets no key reach what lies beneath it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "frame/widget/feedback.h"
#include "frame/widget/navigator.h"
#include "frame/widget/sheet_host.h"
#include "support/app_test_support.h"
#include "support/keyboard.h"

namespace zw::frame {
namespace {

using apptest::waitUntil;
using namespace std::chrono_literals;

// Counts the clicks of every button it is given.
struct Clicks {
  std::map<const QAbstractButton*, int> of;
  void watch(QAbstractButton* button) {
    QObject::connect(button, &QAbstractButton::clicked, button, [this, button] { ++of[button]; });
  }
  int total() const {
    int all = 0;
    for (const auto& [button, count] : of) all += count;
    return all;
  }
};

// A page as a screen has it: a field and two buttons.
struct Page {
  QWidget* widget = new QWidget;
  QLineEdit* field = new QLineEdit(widget);
  QPushButton* send = new QPushButton("send", widget);
  QPushButton* receive = new QPushButton("receive", widget);
  explicit Page(Clicks& clicks) {
    auto* column = new QVBoxLayout(widget);
    for (QWidget* w : {static_cast<QWidget*>(field), static_cast<QWidget*>(send),
                       static_cast<QWidget*>(receive)}) {
      column->addWidget(w);
    }
    clicks.watch(send);
    clicks.watch(receive);
  }
};

// What opens above the page, and its controls in the order Tab visits them.
struct Opened {
  QWidget* widget = nullptr;
  std::vector<QWidget*> stops;
};

// A column of `controls` (owned by the result); those hidden or turned off
// are no stops. Every button is counted and none closes anything.
Opened column(std::vector<QWidget*> controls, Clicks& clicks) {
  Opened opened;
  opened.widget = new QWidget;
  auto* layout = new QVBoxLayout(opened.widget);
  for (QWidget* control : controls) {
    control->setParent(opened.widget);
    layout->addWidget(control);
    if (auto* button = qobject_cast<QAbstractButton*>(control)) clicks.watch(button);
  }
  for (QWidget* control : controls) {
    if (!control->isHidden() && control->isEnabled()) opened.stops.push_back(control);
  }
  return opened;
}

QWidget* hidden(QWidget* w) {
  w->hide();
  return w;
}
QWidget* off(QWidget* w) {
  w->setEnabled(false);
  return w;
}

// A window laid out as the application's: the routes at the bottom, a
// card beside them (as the pinned notice), the toast and progress layer
// over both and, stacked above that, a field standing for the screen lock.
class OverlayKeyboardTest : public ::testing::Test {
 protected:
  OverlayKeyboardTest() {
    host_.resize(420, 700);
    navigator_ = new Navigator(RouteTable{{"/", [] { return new QWidget; }}}, &host_);
    navigator_->setGeometry(host_.rect());
    notice_ = new QPushButton("notice", &host_);
    notice_->setGeometry(10, 10, 200, 30);
    clicks_.watch(notice_);
    layer_ = new FeedbackLayer(&host_);
    layer_->setGeometry(host_.rect());
    lock_ = new QLineEdit(&host_);
    lock_->setGeometry(10, 300, 200, 30);
    lock_->hide();
    host_.show();
    QApplication::setActiveWindow(&host_);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&host_));
    navigator_->reset("/");
    watch("page", navigator_->pushPage(page_.widget, "page"));
    page_.send->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(waitUntil([&] { return page_.send->hasFocus(); }));
  }
  ~OverlayKeyboardTest() override {
    Feedback::instance().dismiss();
    navigator_->reset("/");
    apptest::spin(10ms);
  }

  QCoro::Task<void> watch(QString name, QCoro::Task<RouteResult> route) {
    ended_[name] = false;
    co_await route;
    ended_[name] = true;
  }
  bool ended(const QString& name) { return ended_[name]; }

  // Opens `opened` as a sheet (or, when `popUp`, as a bare overlay) and
  // waits for the keyboard to be in it.
  void open(const Opened& opened, const QString& name, bool popUp = false) {
    if (popUp) {
      watch(name, navigator_->pushOverlay(opened.widget, name));
    } else {
      watch(name, SheetHost::open(opened.widget, SheetOptions(name), navigator_));
    }
    ASSERT_TRUE(waitUntil([&] { return opened.widget->isAncestorOf(QApplication::focusWidget()); }))
        << "the keyboard moves into what opened";
  }

  QWidget host_;
  Navigator* navigator_ = nullptr;
  QPushButton* notice_ = nullptr;
  FeedbackLayer* layer_ = nullptr;
  QLineEdit* lock_ = nullptr;
  Clicks clicks_;
  Page page_{clicks_};
  std::map<QString, bool> ended_;
};

// Tab goes round the controls of the top sheet or pop-up, from the last to
// the first, and Shift+Tab the other way round; never onto the page beneath
// (or a sheet beneath). When it closes, the keyboard is on the button that
// opened it again.
TEST_F(OverlayKeyboardTest, TabAndShiftTabGoRoundInsideTheTopSheetOrPopUp) {
  struct Case {
    const char* what;
    std::function<Opened(Clicks&)> make;
    bool popUp = false;
    bool overASheet = false;
  };
  const std::vector<Case> cases = {
      {"a sheet with several controls",
       [](Clicks& c) {
         return column(
             {new QLineEdit, new QCheckBox("agree"), new QPushButton("a"),
              off(new QPushButton("off")), hidden(new QPushButton("hidden")), new QPushButton("b")},
             c);
       }},
      {"a sheet with one control", [](Clicks& c) { return column({new QPushButton("only")}, c); }},
      {"a pop-up",
       [](Clicks& c) {
         return column({new QPushButton("yes"), new QPushButton("no")}, c);
       },
       true},
      {"a sheet over a sheet",
       [](Clicks& c) {
         return column({new QLineEdit, new QPushButton("top")}, c);
       },
       false, true},
  };
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool forward;
  } directions[] = {{"Tab", Qt::Key_Tab, Qt::NoModifier, true},
                    {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Opened below;
    if (c.overASheet) {
      below = column({new QLineEdit, new QPushButton("below")}, clicks_);
      ASSERT_NO_FATAL_FAILURE(open(below, "below"));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      ASSERT_EQ(QApplication::focusWidget(), below.stops[1]);
    }
    const Opened opened = c.make(clicks_);
    ASSERT_NO_FATAL_FAILURE(open(opened, "opened", c.popUp));
    const std::vector<QWidget*>& stops = opened.stops;
    ASSERT_EQ(QApplication::focusWidget(), stops.front()) << "it opens on its first control";
    size_t at = 0;
    for (const auto& d : directions) {
      SCOPED_TRACE(d.name);
      // Twice round, and one more.
      for (size_t i = 0; i < 2 * stops.size() + 1; ++i) {
        ASSERT_NO_FATAL_FAILURE(apptest::pressKey(d.key, d.modifiers));
        at = d.forward ? (at + 1) % stops.size() : (at + stops.size() - 1) % stops.size();
        ASSERT_EQ(QApplication::focusWidget(), stops[at]) << "after " << i + 1;
      }
    }
    apptest::pressKey(Qt::Key_Escape);
    if (c.popUp) navigator_->finish(opened.widget);  // a bare overlay takes no Esc
    ASSERT_TRUE(waitUntil([&] { return ended("opened"); }));
    if (c.overASheet) {
      ASSERT_TRUE(waitUntil([&] { return below.stops[1]->hasFocus(); })) << "back in the sheet";
      apptest::pressKey(Qt::Key_Escape);
      ASSERT_TRUE(waitUntil([&] { return ended("below"); }));
    }
    ASSERT_TRUE(waitUntil([&] { return page_.send->hasFocus(); })) << "back on its opener";
    EXPECT_EQ(clicks_.total(), 0);
  }
}

// However many Tabs or Shift+Tabs come first, Space and Enter act in the
// sheet or pop-up, never on the page beneath it.
TEST_F(OverlayKeyboardTest, SpaceAndEnterAfterAnyTabsPressNothingBeneath) {
  for (const bool popUp : {false, true}) {
    SCOPED_TRACE(popUp ? "a pop-up" : "a sheet");
    Clicks inside;
    const Opened opened =
        column({new QLineEdit, new QPushButton("one"), new QPushButton("two")}, inside);
    ASSERT_NO_FATAL_FAILURE(open(opened, "opened", popUp));
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
      for (int tabs = 0; tabs < 8; ++tabs) {
        SCOPED_TRACE(testing::Message() << tabs << (key == Qt::Key_Tab ? " Tabs" : " Shift+Tabs"));
        for (int i = 0; i < tabs; ++i) {
          apptest::pressKey(key, key == Qt::Key_Tab ? Qt::NoModifier : Qt::ShiftModifier);
        }
        const int before = inside.total();
        apptest::pressKey(Qt::Key_Space);
        apptest::pressKey(Qt::Key_Return);
        apptest::pressKey(Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(clicks_.total(), 0) << "nothing beneath was pressed";
        // A sheet presses its focused button on Enter as well; a bare
        // pop-up leaves Enter to its content.
        const bool onButton = qobject_cast<QPushButton*>(QApplication::focusWidget()) != nullptr;
        EXPECT_EQ(inside.total() - before, onButton ? (popUp ? 1 : 3) : 0)
            << "the keys act in what is open";
      }
    }
    navigator_->finish(opened.widget);
    ASSERT_TRUE(waitUntil([&] { return ended("opened"); }));
  }
}

// The keyboard can reach the page beneath an open sheet by other ways than
// Tab inside it: the page focusing one of its own controls when its work
// ends, or Tab from the card beside the routes. It is taken back to where it
// was in the sheet, so Space presses nothing beneath.
TEST_F(OverlayKeyboardTest, TheKeyboardLandingBeneathAnOpenSheetIsTakenBack) {
  Clicks inside;
  const Opened opened = column({new QLineEdit, new QPushButton("one")}, inside);
  ASSERT_NO_FATAL_FAILURE(open(opened, "sheet"));
  apptest::pressKey(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), opened.stops[1]);

  const struct {
    const char* what;
    std::function<void()> move;
  } ways[] = {
      {"the page focuses its button", [&] { page_.receive->setFocus(Qt::OtherFocusReason); }},
      {"Tab from the card beside the routes",
       [&] {
         notice_->setFocus(Qt::MouseFocusReason);
         ASSERT_TRUE(notice_->hasFocus());
         apptest::pressKey(Qt::Key_Tab);
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    ASSERT_NO_FATAL_FAILURE(way.move());
    EXPECT_EQ(QApplication::focusWidget(), opened.stops[1]) << "where it was in the sheet";
    apptest::pressKey(Qt::Key_Space);
    EXPECT_EQ(clicks_.of[page_.send] + clicks_.of[page_.receive], 0);
  }
  EXPECT_FALSE(ended("sheet"));
}

// While a masked progress overlay shows, no key presses or reaches anything
// under it, wherever the keyboard is; once the overlay is gone, keys work
// again. An unmasked progress takes no key.
TEST_F(OverlayKeyboardTest, AMaskedProgressLetsNoKeyPressWhatItCovers) {
  Clicks inside;
  auto* sheetDefault = new QPushButton("sign");
  sheetDefault->setDefault(true);
  const Opened opened = column({new QLineEdit, new QPushButton("one"), sheetDefault}, inside);
  auto* sheetField = static_cast<QLineEdit*>(opened.stops[0]);

  const struct {
    const char* what;
    std::function<QWidget*()> placeKeyboard;
    const Clicks* counted;
    // Presses Space makes with an unmasked progress up, and Space and
    // Return together once it is gone.
    int unmasked;
    int afterwards;
  } places[] = {
      // The navigator presses a page's focused button on Enter.
      {"a page's button", [&]() -> QWidget* { return page_.send; }, &clicks_, 1, 2},
      {"the card beside the routes", [&]() -> QWidget* { return notice_; }, &clicks_, 1, 1},
      {"a sheet's field over its default",
       [&]() -> QWidget* {
         open(opened, "sheet");
         return sheetField;
       },
       &inside, 0, 1},
      {"a sheet's button", [&]() -> QWidget* { return opened.stops[1]; }, &inside, 1, 2},
  };
  for (const auto& place : places) {
    SCOPED_TRACE(place.what);
    QWidget* target = place.placeKeyboard();
    ASSERT_NE(target, nullptr);
    target->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([&] { return target->hasFocus(); }));
    const int before = place.counted->total();
    const QString typed = page_.field->text() + sheetField->text();

    Feedback::instance().showProgress("working", true);
    for (const auto& [key, modifiers] : std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
             {Qt::Key_Space, Qt::NoModifier},
             {Qt::Key_Return, Qt::NoModifier},
             {Qt::Key_Enter, Qt::KeypadModifier},
             {Qt::Key_Tab, Qt::NoModifier},
             {Qt::Key_Backtab, Qt::ShiftModifier},
             {Qt::Key_A, Qt::NoModifier}}) {
      apptest::pressKey(key, modifiers);
    }
    EXPECT_EQ(place.counted->total(), before) << "nothing under the veil was pressed";
    EXPECT_TRUE(target->hasFocus()) << "the keyboard stayed where it was";
    EXPECT_EQ(page_.field->text() + sheetField->text(), typed) << "nothing typed";

    Feedback::instance().showProgress("working, unmasked", false);
    apptest::pressKey(Qt::Key_Space);
    EXPECT_EQ(place.counted->total() - before, place.unmasked) << "an unmasked one takes none";

    Feedback::instance().dismiss();
    const int shown = place.counted->total();
    apptest::pressKey(Qt::Key_Space);
    apptest::pressKey(Qt::Key_Return);
    EXPECT_EQ(place.counted->total() - shown, place.afterwards) << "keys work again";
  }
  EXPECT_FALSE(ended("sheet"));
}

// A button held down by a key or the mouse when a masked progress comes is
// let go: its release under the veil clicks nothing, and it is not left
// drawn pressed. Once the veil is gone it works as before.
TEST_F(OverlayKeyboardTest, AButtonHeldDownWhenAMaskedProgressComesIsLetGo) {
  QPushButton* button = page_.send;
  const struct {
    const char* what;
    std::function<void()> press;
    std::function<void()> release;
  } holds[] = {
      {"Space", [&] { QTest::keyPress(button, Qt::Key_Space); },
       [&] { QTest::keyRelease(button, Qt::Key_Space); }},
      {"the mouse", [&] { QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5)); },
       [&] { QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5)); }},
  };
  for (const auto& hold : holds) {
    SCOPED_TRACE(hold.what);
    button->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([&] { return button->hasFocus(); }));
    hold.press();
    ASSERT_TRUE(button->isDown());
    Feedback::instance().showProgress("working", true);
    EXPECT_FALSE(button->isDown()) << "still drawn pressed under the veil";
    hold.release();
    EXPECT_EQ(clicks_.of[button], 0) << "the release under the veil clicked";
    Feedback::instance().dismiss();
    hold.press();
    hold.release();
    EXPECT_EQ(clicks_.of[button], 1) << "the button works again";
    clicks_.of[button] = 0;
  }
}

// A combo box's list is a window of its own, beyond the veil's reach: one
// left open when a masked progress comes is closed, so no key or click
// under the veil picks another entry (a send's wallet while it goes out).
TEST_F(OverlayKeyboardTest, AListLeftOpenWhenAMaskedProgressComesIsClosed) {
  Clicks inside;
  auto* choice = new QComboBox;
  choice->addItems({"Demo wallet 1", "Demo wallet 2"});
  const Opened opened = column({choice}, inside);
  ASSERT_NO_FATAL_FAILURE(open(opened, "sheet"));
  QTest::mouseClick(choice, Qt::LeftButton);
  ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));

  Feedback::instance().showProgress("working", true);
  EXPECT_TRUE(waitUntil([] { return QApplication::activePopupWidget() == nullptr; }))
      << "the list stayed open over the veil";
  // The keys and the click go where a person's would: to the list while it
  // is open.
  for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Return}) {
    const bool listOpen = QApplication::activePopupWidget() != nullptr;
    QTest::keyClick(listOpen ? choice->view() : QApplication::focusWidget(), key);
  }
  if (QApplication::activePopupWidget()) {
    const QRect second = choice->view()->visualRect(choice->model()->index(1, 0));
    QTest::mouseClick(choice->view()->viewport(), Qt::LeftButton, {}, second.center());
  }
  EXPECT_EQ(choice->currentIndex(), 0) << "an entry was picked under the veil";

  Feedback::instance().dismiss();
  QTest::mouseClick(choice, Qt::LeftButton);
  ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
  QTest::keyClick(choice->view(), Qt::Key_Down);
  QTest::keyClick(choice->view(), Qt::Key_Return);
  EXPECT_EQ(choice->currentIndex(), 1) << "the list works again";
}

// What is stacked above the layer (the screen lock) keeps its keys under a
// masked progress, and Esc goes where it went without one: here it closes
// the sheet.
TEST_F(OverlayKeyboardTest, AMaskedProgressLeavesTheLockAboveItAndEsc) {
  Clicks inside;
  const Opened opened = column({new QPushButton("one")}, inside);
  ASSERT_NO_FATAL_FAILURE(open(opened, "sheet"));
  Feedback::instance().showProgress("working", true);

  lock_->show();
  lock_->setFocus(Qt::OtherFocusReason);
  ASSERT_TRUE(waitUntil([&] { return lock_->hasFocus(); }));
  QTest::keyClicks(lock_, "1357");
  EXPECT_EQ(lock_->text(), "1357");
  // The lock gives the keyboard back where it was.
  lock_->hide();
  opened.stops[0]->setFocus(Qt::OtherFocusReason);
  ASSERT_TRUE(waitUntil([&] { return opened.stops[0]->hasFocus(); }));
  apptest::pressKey(Qt::Key_Escape);
  EXPECT_TRUE(waitUntil([&] { return ended("sheet"); }));
  EXPECT_EQ(inside.total() + clicks_.total(), 0);
}

}  // namespace
}  // namespace zw::frame
