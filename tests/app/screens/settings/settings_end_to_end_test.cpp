#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "common/app_config.h"
#include "common/documents_directory.h"
#include "common/json_reader.h"
#include "common/log.h"
#include "database/app_support_dir.h"
#include "database/db_config.h"
#include "frame/defines/license_registry.h"
#include "frame/defines/pdf_file_cache.h"
#include "frame/defines/translations.h"
#include "frame/widget/feedback.h"
#include "frame/widget/file_drop_widget_window.h"
#include "frame/widget/password_field_ex.h"
#include "frame/widget/pdf_view_widget.h"
#include "frame/widget/pinned_notice.h"
#include "frame/widget/ports.h"
#include "frame/widget/screen_lock_controller.h"
#include "frame/widget/screen_lock_widget.h"
#include "keystore/keystores.h"
#include "keystore/screen_lock_pin.h"
#include "network/config/configuration.h"
#include "network/initialize/package_info.h"
#include "screens/debug/database_viewer_page.h"
#include "screens/debug/touch_speed_test.h"
#include "screens/settings/keystore_file_picture.h"
#include "screens/settings/licences_page.h"
#include "screens/settings/pin_pad_overlay.h"
#include "screens/settings/scripted_settings_ports.h"
#include "screens/settings/settings_screen.h"
#include "services/lock_pin_service.h"
#include "support/app_test_support.h"
#include "support/file_drop_support.h"
#include "support/focus_mark.h"
#include "support/refused_writes.h"
#include "support/sheet_input.h"
#include "support/tool_tip.h"
#include "support/wallet_app.h"
#include "testnet/demo/demo_wallets.h"

namespace zw::settings {
namespace {

using namespace std::chrono_literals;
using apptest::await;
using apptest::waitUntil;

// The settings as a person reaches them in the real main window.
class SettingsEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.storeDemoWallets();
    app_.start();
    openSettings();
  }
  void openSettings() {
    app_.navigator().push("/settings");
    ASSERT_TRUE(app_.waitForRoute("/settings"));
  }
  SettingsScreen* screen() { return qobject_cast<SettingsScreen*>(app_.navigator().currentPage()); }
  QCheckBox* box(const char* name) {
    return screen() ? qobject_cast<QCheckBox*>(screen()->tile(name)) : nullptr;
  }
  PinPadOverlay* pad() { return qobject_cast<PinPadOverlay*>(app_.navigator().currentWidget()); }

  // Waits for the keystore file flows' next password sheet, checks what it
  // asks for, types the password as a person does and confirms.
  // `askedAgain`: the line that the last answer was wrong shows.
  void answerSheet(const char* promptKey, const QString& password, bool twice,
                   bool askedAgain = false) {
    ASSERT_TRUE(waitUntil(
        [&] {
          return app_.navigator().currentName() == "/settings/password" &&
                 app_.navigator().currentWidget() != lastSheet_.data();
        },
        30s))
        << promptKey;
    QWidget* sheet = app_.navigator().currentWidget();
    lastSheet_ = sheet;
    const char* titleKey = "wallet_send_input_password_title";
    // The application's one password sheet, past its device check.
    frame::PasswordFieldEx* first = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      first = sheet->findChild<frame::PasswordFieldEx*>("passwordField");
      return first && first->isVisible() && apptest::takesInput(first);
    }));
    auto* title = sheet->findChild<QLabel*>("sheetTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), frame::tr_(titleKey));
    // The prompt under the title names the password asked for, and the
    // wallet's own prompt is nowhere.
    QStringList shownTexts;
    for (QLabel* label : sheet->findChildren<QLabel*>()) {
      if (label->isVisible()) shownTexts << label->text();
    }
    EXPECT_TRUE(shownTexts.contains(frame::tr_(promptKey))) << promptKey;
    EXPECT_FALSE(shownTexts.contains(frame::tr_("wallet_send_input_password_direct_input_message")))
        << promptKey;
    // The keystore file's picture heads every sheet of the two flows.
    auto* picture = sheet->findChild<settings::KeystoreFilePicture*>();
    ASSERT_NE(picture, nullptr) << promptKey;
    EXPECT_TRUE(picture->isVisible()) << promptKey;
    // That the last answer was wrong is said under the field it is about.
    EXPECT_EQ(first->errorLine(),
              askedAgain ? frame::tr_("wallet_send_input_password_check_error") : QString())
        << promptKey;
    auto* verify = sheet->findChild<frame::PasswordFieldEx*>("verifyField");
    ASSERT_NE(verify, nullptr);
    frame::PasswordFieldEx* second = verify->isVisible() ? verify : nullptr;
    ASSERT_EQ(second != nullptr, twice) << promptKey;
    if (std::string_view(promptKey) == "exporting_keystores_input_new_password") {
      // The file will hold every wallet's key: three characters, typed twice
      // alike, are no password for it, as they are none for a wallet.
      auto* enter = sheet->findChild<QPushButton*>("passwordEnter");
      ASSERT_NE(enter, nullptr);
      QTest::mouseClick(first->lineEdit(), Qt::LeftButton);
      QTest::keyClicks(first->lineEdit(), "abc");
      QTest::keyClick(first->lineEdit(), Qt::Key_Tab);
      QTest::keyClicks(second->lineEdit(), "abc");
      EXPECT_FALSE(enter->isEnabled());
      EXPECT_EQ(first->errorLine(), frame::tr_("wallet_send_input_password_error"));
      QTest::keyClick(second->lineEdit(), Qt::Key_Return);
      apptest::spin(100ms);
      EXPECT_EQ(app_.navigator().currentWidget(), sheet) << "nothing was taken";
      for (frame::PasswordFieldEx* field : {first, second}) {
        QTest::keyClick(field->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
      }
    }
    QTest::mouseClick(first->lineEdit(), Qt::LeftButton);
    const QPoint fieldAt = first->lineEdit()->mapTo(first->window(), QPoint(0, 0));
    QTest::keyClicks(first->lineEdit(), password);
    if (askedAgain) {
      EXPECT_EQ(first->errorLine(), QString()) << "the line outlived a new answer";
      // The sheet keeps its height as the line goes: the field stays where
      // the person is typing.
      apptest::spin(100ms);
      EXPECT_EQ(first->lineEdit()->mapTo(first->window(), QPoint(0, 0)), fieldAt);
    }
    if (second) {
      QTest::keyClick(first->lineEdit(), Qt::Key_Tab);
      QTest::keyClicks(second->lineEdit(), password);
    }
    auto* done = sheet->findChild<QPushButton*>("passwordEnter");
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->text(), frame::tr_("ok"));
    // The button's label fits it whole (it was cut off at the bottom), once
    // the panel has followed the fields shown.
    EXPECT_TRUE(waitUntil([&] {
      const int bottom = done->mapTo(sheet, QPoint(0, done->height())).y();
      return bottom >= 0 && bottom <= sheet->height();
    }));
    EXPECT_GE(done->height(), done->sizeHint().height());
    // Every field at its full height, none squeezed into a panel measured
    // short, with the "passwords differ" line under the confirmation or
    // without it. The line re-lays its field out at once and the sheet
    // follows a turn of the event loop later: measured once settled.
    const auto fullHeight = [&] {
      for (frame::PasswordFieldEx* field : {first, second}) {
        if (field && field->lineEdit()->height() < field->lineEdit()->sizeHint().height())
          return false;
      }
      return true;
    };
    EXPECT_TRUE(waitUntil(fullHeight)) << promptKey;
    if (second) {
      QTest::keyClick(second->lineEdit(), Qt::Key_X);
      EXPECT_TRUE(waitUntil([&] { return !second->errorLine().isEmpty(); }));
      EXPECT_TRUE(waitUntil(fullHeight)) << "with the line that the entries differ";
      QTest::keyClick(second->lineEdit(), Qt::Key_Backspace);
      EXPECT_TRUE(waitUntil([&] { return second->errorLine().isEmpty(); }));
      EXPECT_TRUE(waitUntil(fullHeight)) << "the line gone again";
    }
    QTest::keyClick(second ? second->lineEdit() : first->lineEdit(), Qt::Key_Return);
  }

  apptest::WalletApp app_;
  QPointer<QWidget> lastSheet_;
};

TEST_F(SettingsEndToEndTest, APinIsSetOnThePadAndThenUnlocksTheWallet) {
  QCheckBox* lock = box("lockSwitch");
  ASSERT_NE(lock, nullptr);
  EXPECT_FALSE(lock->isChecked());
  // A click on the row's title turns the switch, as on its box.
  QWidget* row = screen()->tile("lockSwitchTile");
  ASSERT_NE(row, nullptr);
  // Esc on the pad leaves it, as its cancel button does, with a digit typed.
  QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(24, row->height() / 2));
  ASSERT_TRUE(waitUntil([&] { return pad() != nullptr; }));
  QTest::keyClicks(pad()->pad(), "2");
  QTest::keyClick(pad()->pad(), Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([&] { return pad() == nullptr; })) << "Esc left the pad open";
  ASSERT_TRUE(waitUntil([&] { return app_.navigator().currentName() == "/settings"; }));
  ASSERT_TRUE(waitUntil([&] { return box("lockSwitch") && !screen()->controller().isBusy(); }));
  EXPECT_FALSE(box("lockSwitch")->isChecked());
  row = screen()->tile("lockSwitchTile");
  QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(24, row->height() / 2));
  ASSERT_TRUE(waitUntil([&] { return pad() != nullptr; }));
  QTest::keyClicks(pad()->pad(), "246801");
  QTest::keyClicks(pad()->pad(), "246800");
  ASSERT_TRUE(
      waitUntil([&] { return pad()->pad()->message() == frame::tr_("settings_lock_mismatch"); }));
  QTest::keyClicks(pad()->pad(), "246801");
  QTest::keyClicks(pad()->pad(), "246801");
  ASSERT_TRUE(waitUntil([&] { return box("lockSwitch") && box("lockSwitch")->isChecked(); }));
  EXPECT_EQ(app_.navigator().currentName(), "/settings");
  const auto stored =
      config::getSharedPreferences()->getString(keystore::ScreenLockPin::kPrefScreenLock);
  ASSERT_TRUE(stored);
  EXPECT_TRUE(keystore::ScreenLockPin::verify(*stored, "246801"));

  // The wallet's lock now asks for it.
  frame::ScreenLockWidget& screenLock = app_.window().screenLock();
  await(frame::ScreenLockController::setLaunchState(true));
  ASSERT_TRUE(waitUntil([&] { return screenLock.controller().isLocked(); }));
  ASSERT_TRUE(waitUntil([&] { return screenLock.pinPad() != nullptr; }));
  // Esc on the lock's pad opens nothing.
  QTest::keyClick(screenLock.pinPad(), Qt::Key_Escape);
  apptest::spin(200ms);
  EXPECT_TRUE(screenLock.controller().isLocked());
  QTest::keyClicks(screenLock.pinPad(), "246801");
  ASSERT_TRUE(waitUntil([&] { return !screenLock.controller().isLocked(); }));
  await(frame::ScreenLockController::setLaunchState(false));

  // Removing it takes the PIN on a pad that counts wrong ones with the
  // lock's: after the third, even the right one waits its turn.
  row = screen()->tile("lockSwitchTile");
  QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(24, row->height() / 2));
  ASSERT_TRUE(waitUntil([&] { return pad() != nullptr; }));
  // As a person waits for the keys to come back after each PIN.
  const auto padTakesKeys = [&] {
    const auto keys = pad()->pad()->findChildren<QPushButton*>();
    return !keys.empty() && keys.front()->isEnabled();
  };
  for (int wrong = 1; wrong <= 2; ++wrong) {
    QTest::keyClicks(pad()->pad(), "999999");
    ASSERT_TRUE(waitUntil([&] {
      return services::LockPinService::attempts().failures == wrong && padTakesKeys() &&
             pad()->pad()->message() == frame::tr_("settings_unlock_wrong");
    })) << wrong;
  }
  EXPECT_EQ(frame::tr_("settings_unlock_wrong"), "The PIN is not correct.");
  // The third earns a wait: the keys go off and the pad counts it down, as
  // the lock's does; the right PIN typed meanwhile is not taken.
  QTest::keyClicks(pad()->pad(), "999999");
  ASSERT_TRUE(waitUntil([&] {
    return pad()->pad()->message() == QStringLiteral("Try again in 1 s.");
  })) << pad()->pad()->message().toStdString();
  EXPECT_FALSE(padTakesKeys());
  QTest::keyClicks(pad()->pad(), "246801");
  EXPECT_EQ(pad()->pad()->typedCount(), 0);
  ASSERT_TRUE(waitUntil(padTakesKeys));
  EXPECT_TRUE(pad()->pad()->message().isEmpty()) << pad()->pad()->message().toStdString();
  EXPECT_TRUE(
      config::getSharedPreferences()->containsKey(keystore::ScreenLockPin::kPrefScreenLock));
  QTest::keyClicks(pad()->pad(), "246801");
  ASSERT_TRUE(waitUntil([&] { return box("lockSwitch") && !box("lockSwitch")->isChecked(); }));
  EXPECT_EQ(services::LockPinService::attempts().failures, 0);
}

// A person with a keyboard alone sets the PIN, typing where the keyboard
// stands: the pad holds it as it opens, and digits and Backspace typed after
// Tab took it to Cancel still make the PIN (they went nowhere, the marks
// staying empty while the person thought them typed).
TEST_F(SettingsEndToEndTest, DigitsTypedOnCancelStillMakeThePin) {
  frame::AppWindow& window = app_.window();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QCheckBox* lock = box("lockSwitch");
  ASSERT_NE(lock, nullptr);
  lock->setFocus(Qt::TabFocusReason);
  QTest::keyClick(lock, Qt::Key_Space);
  ASSERT_TRUE(waitUntil([&] { return pad() != nullptr && pad()->isVisible(); }));
  ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == pad()->pad(); }));
  struct Step {
    bool tabFirst;  // Tab before the keys, onto Cancel
    const char* keys;
    bool backspace;
    int typed;  // marks filled after the step
  };
  const Step steps[] = {
      {false, "24", false, 2},
      {true, "68", false, 4},
      {true, "", true, 3},
      {true, "80", false, 5},
  };
  for (const Step& step : steps) {
    if (step.tabFirst) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      ASSERT_EQ(QApplication::focusWidget(), pad()->cancelButton()) << step.keys;
    }
    QTest::keyClicks(QApplication::focusWidget(), step.keys);
    if (step.backspace) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(pad()->pad()->typedCount(), step.typed) << step.keys;
    EXPECT_EQ(pad()->pad()->title(), frame::tr_("settings_lock_title")) << step.keys;
  }
  // The sixth, on Cancel too, hands the PIN over: the pad asks for it again.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClicks(QApplication::focusWidget(), "1");
  ASSERT_TRUE(waitUntil(
      [&] { return pad() && pad()->pad()->title() == frame::tr_("settings_lock_confirm_title"); }));
  EXPECT_EQ(pad()->pad()->typedCount(), 0);
  QTest::keyClicks(QApplication::focusWidget(), "246801");
  ASSERT_TRUE(waitUntil([&] { return box("lockSwitch") && box("lockSwitch")->isChecked(); }));
  const auto stored =
      config::getSharedPreferences()->getString(keystore::ScreenLockPin::kPrefScreenLock);
  ASSERT_TRUE(stored);
  EXPECT_TRUE(keystore::ScreenLockPin::verify(*stored, "246801"));
}

TEST_F(SettingsEndToEndTest, TheHiddenEntryThenTheTestNetworkAndBack) {
  QWidget* version = screen()->tile("versionTile");
  ASSERT_NE(version, nullptr);
  for (int tap = 0; tap < 10; ++tap)
    QTest::mouseClick(screen()->tile("versionTile"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return pad() != nullptr; }));
  apptest::settleEvents();
  const auto middle = [this](const QWidget* w) { return w->mapTo(pad(), w->rect().center()).x(); };
  EXPECT_NEAR(middle(pad()->findChild<QPushButton*>("pinPadCancel")), middle(pad()->pad()), 1)
      << "Cancel stands under the pad's middle";
  QTest::keyClicks(pad()->pad(), "7310");
  ASSERT_TRUE(waitUntil([&] { return box("networkSwitch") != nullptr; }));
  EXPECT_TRUE(config::isDebugMode());

  box("networkSwitch")->click();
  ASSERT_TRUE(waitUntil([&] { return config::network() == Network::TEST_NET; }));
  ASSERT_TRUE(app_.waitForRoute("/")) << "it starts over at the splash screen";
  EXPECT_EQ(app_.navigator().routeNames(), QStringList{"/"});

  openSettings();
  ASSERT_NE(box("networkSwitch"), nullptr);
  EXPECT_TRUE(box("networkSwitch")->isChecked());
  box("networkSwitch")->click();
  ASSERT_TRUE(waitUntil([&] { return config::network() == Network::MAIN_NET; }));
  ASSERT_TRUE(app_.waitForRoute("/"));
  EXPECT_FALSE(db::serviceDb()->allKeystoreList().get().empty()) << "the demo wallets are back";
}

// A tile's subtitle stands on one line: in the window as it first opens,
// each one is there whole, in either language (the network switch's lost
// "The wallet restarts.").
TEST_F(SettingsEndToEndTest, EverySubtitleIsWholeOnItsLineInTheWindowAsItOpens) {
  for (int tap = 0; tap < 10; ++tap)
    QTest::mouseClick(screen()->tile("versionTile"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return pad() != nullptr; }));
  apptest::settleEvents();
  const auto middle = [this](const QWidget* w) { return w->mapTo(pad(), w->rect().center()).x(); };
  EXPECT_NEAR(middle(pad()->findChild<QPushButton*>("pinPadCancel")), middle(pad()->pad()), 1)
      << "Cancel stands under the pad's middle";
  QTest::keyClicks(pad()->pad(), "7310");
  ASSERT_TRUE(waitUntil([&] { return box("networkSwitch") != nullptr; }));
  ASSERT_EQ(app_.window().width(), frame::AppWindow::kInitialWidth);
  for (const char* language : {"en_US", "ko_KR"}) {
    SCOPED_TRACE(language);
    frame::Translations::initialize(apptest::sourceDir() / "resources/languages", language);
    app_.navigator().popUntil("/");
    openSettings();
    ASSERT_TRUE(waitUntil([&] { return box("networkSwitch") != nullptr; }));
    apptest::settleEvents();
    int subtitles = 0;
    for (QLabel* label : screen()->findChildren<QLabel*>()) {
      // A subtitle carries its whole text as its tip.
      if (label->toolTip().isEmpty() || apptest::shownToolTip(label) != label->text()) continue;
      ++subtitles;
      EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()),
                label->contentsRect().width())
          << label->text().toStdString();
    }
    EXPECT_GE(subtitles, 3) << "the lock's and the two developer switches'";
  }
  frame::Translations::initialize(apptest::sourceDir() / "resources/languages", "en_US");
}

// A switch whose setting cannot be written (the preferences file's place
// taken by a folder) used to go back or stay without a word: the person
// now reads that it was not saved, the file keeps what it held, and the
// box shows what is in effect.
TEST_F(SettingsEndToEndTest, ASwitchWhoseSettingCannotBeSavedSaysSo) {
  namespace fs = std::filesystem;
  for (int tap = 0; tap < 10; ++tap)
    QTest::mouseClick(screen()->tile("versionTile"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return pad() != nullptr; }));
  QTest::keyClicks(pad()->pad(), "7310");
  ASSERT_TRUE(waitUntil([&] { return box("debugModeSwitch") != nullptr; }));
  frame::Feedback::instance().dismiss();

  const fs::path file = config::getSharedPreferences()->file();
  const fs::path kept = file.string() + ".kept";
  ASSERT_TRUE(fs::is_regular_file(file));
  const auto contents = [](const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = contents(file);
  // `checked`: the box after the failed click, as the setting is in effect.
  struct Case {
    const char* box;
    bool checked;
    std::function<bool()> inEffect;
  };
  const Case cases[] = {
      {"alwaysOnTopSwitch", false, [&] { return app_.window().isAlwaysOnTop(); }},
      {"log_print_web3_eth", false, [] { return isLogEnabled(LogChannel::Web3Eth); }},
      {"debugModeSwitch", true, [] { return config::isDebugMode(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    fs::rename(file, kept);
    fs::create_directories(file / "taken");
    QCheckBox* target = box(c.box);
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton);
    const auto& shown = frame::Feedback::instance().current();
    ASSERT_TRUE(
        waitUntil([&] { return shown && shown->kind == frame::Feedback::Kind::Error; }, 10s))
        << "the setting that was not saved says nothing";
    EXPECT_EQ(shown->text, frame::tr_("preference_store_failed"));
    ASSERT_TRUE(waitUntil([&] { return box(c.box) && !screen()->controller().isBusy(); }));
    EXPECT_EQ(box(c.box)->isChecked(), c.checked);
    EXPECT_EQ(c.inEffect(), c.checked);
    fs::remove_all(file);
    fs::rename(kept, file);
    EXPECT_EQ(contents(file), before);
    frame::Feedback::instance().dismiss();
  }
}

// A click anywhere on the always-on-top row turns it, and turns it back; a
// right click, or a press on its box dragged off onto the row, does not.
// The settings opened again show the window as it is.
TEST_F(SettingsEndToEndTest, AClickOnASwitchsRowTurnsIt) {
  const bool was = app_.window().isAlwaysOnTop();
  {
    QWidget* row = screen()->tile("alwaysOnTopSwitchTile");
    QCheckBox* onTop = box("alwaysOnTopSwitch");
    ASSERT_TRUE(row && onTop);
    const QPoint title(24, row->height() / 2);
    QTest::mouseClick(row, Qt::RightButton, {}, title);
    QTest::mousePress(onTop, Qt::LeftButton, {}, onTop->rect().center());
    QTest::mouseRelease(row, Qt::LeftButton, {}, title);
    apptest::spin(300ms);
    EXPECT_EQ(app_.window().isAlwaysOnTop(), was);
    EXPECT_EQ(box("alwaysOnTopSwitch")->isChecked(), was);
  }
  for (const bool expected : {!was, was}) {
    QWidget* row = screen()->tile("alwaysOnTopSwitchTile");
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(24, row->height() / 2));
    ASSERT_TRUE(waitUntil([&] {
      return app_.window().isAlwaysOnTop() == expected && box("alwaysOnTopSwitch") &&
             box("alwaysOnTopSwitch")->isChecked() == expected &&
             box("alwaysOnTopSwitch")->isEnabled();
    }));
    QTest::mouseClick(screen()->findChild<QWidget*>("settingsClose"), Qt::LeftButton);
    ASSERT_TRUE(app_.waitForRoute("/"));
    openSettings();
    ASSERT_TRUE(waitUntil([&] { return box("alwaysOnTopSwitch") != nullptr; }));
    apptest::spin(300ms);
    EXPECT_EQ(box("alwaysOnTopSwitch")->isChecked(), expected) << "shown again";
    EXPECT_EQ(app_.window().isAlwaysOnTop(), expected);
  }
}

// In a wide window the list keeps a readable width: each switch stands
// near its title, not at the far edge of the screen, and each tile still
// takes the whole list's width.
TEST_F(SettingsEndToEndTest, InAWideWindowASwitchStaysNearItsTitle) {
  app_.window().resize(1400, 800);
  ASSERT_TRUE(waitUntil([&] { return screen() && screen()->width() == 1400; }));
  apptest::settleEvents();
  for (const char* name : {"lockSwitch", "alwaysOnTopSwitch"}) {
    SCOPED_TRACE(name);
    QCheckBox* control = box(name);
    ASSERT_NE(control, nullptr);
    QWidget* row = screen()->tile(QString::fromLatin1(name) + QStringLiteral("Tile"));
    ASSERT_NE(row, nullptr);
    const int right = control->mapTo(screen(), control->rect().topRight()).x();
    EXPECT_LE(right, 660) << "the switch's right edge";
    EXPECT_GE(right, row->mapTo(screen(), row->rect().topRight()).x() - 40)
        << "the switch stays at its row's end";
  }
  app_.window().resize(frame::AppWindow::kInitialWidth, 800);
  ASSERT_TRUE(waitUntil([&] { return screen()->width() == frame::AppWindow::kInitialWidth; }));
  apptest::settleEvents();
  QCheckBox* lock = box("lockSwitch");
  EXPECT_GE(lock->mapTo(screen(), lock->rect().topRight()).x(),
            frame::AppWindow::kInitialWidth - 40)
      << "a narrow window still gives the list its whole width";
}

// Three presses of the pad's faceless key before the code: the touch-speed
// test opens above the pad, which closes only when the person comes back.
TEST_F(SettingsEndToEndTest, TheHiddenEntryLeadsToTheTouchSpeedTestAboveItsPad) {
  for (int tap = 0; tap < 10; ++tap)
    QTest::mouseClick(screen()->tile("versionTile"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return pad() != nullptr; }));
  PinPadOverlay* entry = pad();
  ASSERT_NE(entry->extraKey(), nullptr);
  for (int press = 0; press < 3; ++press) QTest::mouseClick(entry->extraKey(), Qt::LeftButton);
  QTest::keyClicks(entry->pad(), "7310");
  ASSERT_TRUE(app_.waitForRoute("/easteregg/tps", 5s));
  EXPECT_EQ(app_.navigator().routeNames(),
            (QStringList{"/", "/settings", "/settings/pin", "/easteregg/tps"}))
      << "the pad stays beneath the touch-speed screen";
  auto* test = qobject_cast<screens::TouchSpeedTest*>(app_.navigator().currentPage());
  ASSERT_NE(test, nullptr);

  // It works as itself: a tap starts the clock.
  QTest::mouseClick(test->tapArea(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return test->track().elapsed() > 0; }, 5s));

  QTest::mouseClick(test->closeButton(), Qt::LeftButton);
  ASSERT_TRUE(app_.waitForRoute("/settings", 5s));
  EXPECT_EQ(app_.navigator().routeNames(), (QStringList{"/", "/settings"}))
      << "the pad closed on the way back";
  EXPECT_FALSE(config::isDebugMode());
  EXPECT_EQ(box("networkSwitch"), nullptr) << "no developer section";
}

TEST_F(SettingsEndToEndTest, TheServiceDatabaseViewerShowsKeystoresWithoutSecrets) {
  config::getSharedPreferences()->setBool(config::kPrefDebugMode, true);
  screen()->controller().reload();
  ASSERT_TRUE(waitUntil([&] { return screen()->tile("serviceDbTile") != nullptr; }));
  QTest::mouseClick(screen()->tile("serviceDbTile"), Qt::LeftButton);
  ASSERT_TRUE(app_.waitForRoute("/settings/database"));
  auto* page = qobject_cast<debug::DatabaseViewerPage*>(app_.navigator().currentPage());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitUntil([&] { return page->isLoaded(); }));
  const int keystore = page->tablePicker()->findText("keystore", Qt::MatchStartsWith);
  ASSERT_GE(keystore, 0);
  page->tablePicker()->setCurrentIndex(keystore);
  const size_t wallets = db::serviceDb()->allKeystoreList().get().size();
  ASSERT_EQ(page->table()->rowCount(), static_cast<int>(wallets));
  for (int row = 0; row < page->table()->rowCount(); ++row) {
    for (int column = 0; column < page->table()->columnCount(); ++column) {
      const QString cell = page->table()->item(row, column)->text();
      EXPECT_FALSE(cell.contains("ciphertext")) << row << "," << column;
      EXPECT_FALSE(cell.contains("crypto")) << row << "," << column;
    }
  }
  QTest::keyClick(page, Qt::Key_Escape);
  ASSERT_TRUE(app_.waitForRoute("/settings"));
}

// The page names the program, its version and the system it runs on, and
// each library's row, clicked, shows that library's licence text.
TEST_F(SettingsEndToEndTest, TheLicencesListEveryShippedLibraryWithItsText) {
  QTest::mouseClick(screen()->tile("licencesTile"), Qt::LeftButton);
  ASSERT_TRUE(app_.waitForRoute("/settings/licences"));
  auto* page = qobject_cast<LicencesPage*>(app_.navigator().currentPage());
  ASSERT_NE(page, nullptr);
  auto* version = page->findChild<QLabel*>("licencesVersion");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->text(),
            QString::fromStdString(net::PackageInfo::current().version) + " (Linux)");
  QListWidget* list = page->list();
  const auto choose = [&](const QString& package) {
    const QList<QListWidgetItem*> found = list->findItems(package, Qt::MatchExactly);
    if (found.size() != 1) return false;
    list->scrollToItem(found.front());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.front()).center());
    return true;
  };
  for (const frame::LibraryLicense& library : frame::kLibraryLicenses) {
    SCOPED_TRACE(library.name);
    ASSERT_TRUE(choose(QString::fromUtf8(library.name)));
    const QString copyright =
        apptest::readText(frame::debianCopyrightFile(library.debianPackage).toStdString()).c_str();
    EXPECT_FALSE(copyright.isEmpty()) << library.debianPackage << " ships its copyright file";
    EXPECT_TRUE(page->text()->toPlainText().startsWith(copyright.left(200)));
  }
  ASSERT_TRUE(choose(QString::fromUtf8(frame::kFontPackage)));
  EXPECT_FALSE(page->text()->toPlainText().isEmpty());
  // Esc in the list and in the text goes back, as on the other pages.
  QTest::keyClick(list, Qt::Key_Escape);
  ASSERT_TRUE(app_.waitForRoute("/settings"));
  QTest::mouseClick(screen()->tile("licencesTile"), Qt::LeftButton);
  ASSERT_TRUE(app_.waitForRoute("/settings/licences"));
  page = qobject_cast<LicencesPage*>(app_.navigator().currentPage());
  ASSERT_NE(page, nullptr);
  page->text()->setFocus();
  QTest::keyClick(page->text(), Qt::Key_Escape);
  ASSERT_TRUE(app_.waitForRoute("/settings"));
}

// A person with a keyboard alone: Tab walks the settings from top to bottom
// and stops on every tile that does something (the tiles took no focus, so
// the export, the import and the documents were out of reach), each stop
// showing that it holds the keyboard (the list around the tiles was a stop
// with no mark, and a switch's box marked itself with a line of its own
// colour), and Enter or Space on a tile opens what a click opens: the
// licences, whose list and text are marked too.
TEST_F(SettingsEndToEndTest, TabReachesEveryTileInItsPlaceMarkedAndEnterOrSpaceOpensIt) {
  const QStringList tapped = {"exportTile", "importTile",  "noticesTile", "whitePaperTile",
                              "userGuideTile", "qnaTile", "licencesTile", "versionTile"};
  frame::AppWindow& window = app_.window();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QWidget* start = screen()->findChild<QWidget*>("settingsClose");
  ASSERT_NE(start, nullptr);
  start->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == start; }));
  // A switch marks the row it stands in.
  const auto rowOf = [](QWidget* stop) {
    QWidget* parent = stop->parentWidget();
    return parent && parent->objectName().endsWith("Tile") ? parent : stop;
  };
  const std::vector<QWidget*> stops = apptest::tabRound(window, start, 40, rowOf);
  QStringList visited;
  int lastTop = -1;
  for (QWidget* stop : std::vector<QWidget*>(stops.begin() + 1, stops.end())) {
    ASSERT_TRUE(screen()->isAncestorOf(stop)) << "Tab left the settings";
    const int top = stop->mapTo(screen(), QPoint(0, 0)).y();
    EXPECT_GT(top, lastTop) << stop->objectName().toStdString() << " is above the one before";
    lastTop = top;
    visited << stop->objectName();
  }
  for (const QString& name : tapped)
    EXPECT_TRUE(visited.contains(name)) << name.toStdString() << " not reached by Tab";

  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
    QWidget* licences = screen()->tile("licencesTile");
    ASSERT_NE(licences, nullptr);
    licences->setFocus(Qt::TabFocusReason);
    QTest::keyClick(licences, key);
    ASSERT_TRUE(app_.waitForRoute("/settings/licences")) << key;
    auto* page = qobject_cast<LicencesPage*>(app_.navigator().currentPage());
    ASSERT_NE(page, nullptr);
    QWidget* close = page->findChild<QWidget*>("licencesClose");
    close->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(apptest::tabRound(window, close),
              (std::vector<QWidget*>{close, page->list(), page->text()}));
    QTest::keyClick(app_.navigator().currentPage(), Qt::Key_Escape);
    ASSERT_TRUE(app_.waitForRoute("/settings")) << key;
  }
}

// The developer's "Clear the databases" asks first, and the question opens
// with its keeping answer under the keyboard: Enter, pressed at once or
// after the switch's Space, keeps every wallet; Tab then Enter deletes.
TEST_F(SettingsEndToEndTest, EnterOnTheClearingQuestionKeepsTheWallets) {
  config::getSharedPreferences()->setBool(config::kPrefDebugMode, true);
  screen()->controller().reload();
  ASSERT_TRUE(waitUntil([&] { return box("clearDatabaseSwitch") != nullptr; }));
  frame::AppWindow& window = app_.window();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  const size_t wallets = db::serviceDb()->allKeystoreList().get().size();
  ASSERT_GT(wallets, 0u);

  box("clearDatabaseSwitch")->setFocus(Qt::TabFocusReason);
  QTest::keyClick(box("clearDatabaseSwitch"), Qt::Key_Space);
  ASSERT_TRUE(app_.waitForRoute("/settings/confirm"));
  ASSERT_TRUE(waitUntil([] { return QApplication::focusWidget() != nullptr; }));
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "confirmCancel");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_TRUE(app_.waitForRoute("/settings"));
  EXPECT_EQ(db::serviceDb()->allKeystoreList().get().size(), wallets);
  ASSERT_NE(box("clearDatabaseSwitch"), nullptr);
  EXPECT_FALSE(box("clearDatabaseSwitch")->isChecked());

  box("clearDatabaseSwitch")->setFocus(Qt::TabFocusReason);
  QTest::keyClick(box("clearDatabaseSwitch"), Qt::Key_Space);
  ASSERT_TRUE(app_.waitForRoute("/settings/confirm"));
  ASSERT_TRUE(waitUntil([] { return QApplication::focusWidget() != nullptr; }));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "confirmAgree");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_TRUE(app_.waitForRoute("/")) << "it starts over at the splash screen";
  EXPECT_TRUE(db::serviceDb()->allKeystoreList().get().empty());
}

// The keyboard stays where the person left it while the settings redraw
// their list after a change: on a switch turned with Space, and on the
// export tile after its password sheet, answered wrongly and then left,
// has closed (it landed on the screen's close button, the list being a new
// one).
TEST_F(SettingsEndToEndTest, TheKeyboardStaysOnItsTileWhenTheListIsDrawnAnew) {
  app_.window().activateWindow();
  const auto focusedName = [] {
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QString();
  };
  QCheckBox* onTop = box("alwaysOnTopSwitch");
  ASSERT_NE(onTop, nullptr);
  const bool wasOnTop = onTop->isChecked();
  onTop->setFocus(Qt::TabFocusReason);
  QTest::keyClick(onTop, Qt::Key_Space);
  ASSERT_TRUE(waitUntil([&] {
    return box("alwaysOnTopSwitch") && box("alwaysOnTopSwitch") != onTop &&
           box("alwaysOnTopSwitch")->isChecked() != wasOnTop && box("alwaysOnTopSwitch")->isEnabled();
  })) << "the list is drawn anew with the switch turned";
  // The window shown again with its new flag, as a window manager activates it.
  QApplication::setActiveWindow(&app_.window());
  ASSERT_TRUE(waitUntil([&] { return focusedName() == "alwaysOnTopSwitch"; }))
      << "on " << focusedName().toStdString();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  ASSERT_TRUE(waitUntil([&] {
    return box("alwaysOnTopSwitch") && box("alwaysOnTopSwitch")->isChecked() == wasOnTop &&
           box("alwaysOnTopSwitch")->isEnabled();
  }));
  QApplication::setActiveWindow(&app_.window());

  QWidget* exportTile = screen()->tile("exportTile");
  exportTile->setFocus(Qt::TabFocusReason);
  QTest::keyClick(exportTile, Qt::Key_Return);
  frame::PasswordFieldEx* field = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    QWidget* sheet = app_.navigator().currentWidget();
    field = sheet ? sheet->findChild<frame::PasswordFieldEx*>("passwordField") : nullptr;
    return field && field->isVisible() && apptest::takesInput(field) && field->lineEdit()->hasFocus();
  }, 30s));
  const QPointer<QWidget> firstSheet = app_.navigator().currentWidget();
  QTest::keyClicks(field->lineEdit(), "not-the-password");
  QTest::keyClick(field->lineEdit(), Qt::Key_Return);
  // Asked again, saying so under the field; the person leaves with Esc.
  ASSERT_TRUE(waitUntil(
      [&] {
        QWidget* sheet = app_.navigator().currentWidget();
        field = sheet && sheet != firstSheet.data()
                    ? sheet->findChild<frame::PasswordFieldEx*>("passwordField")
                    : nullptr;
        return field && field->isVisible() && apptest::takesInput(field) &&
               field->lineEdit()->hasFocus();
      },
      60s));
  EXPECT_EQ(field->errorLine(), frame::tr_("wallet_send_input_password_check_error"));
  QTest::keyClick(field->lineEdit(), Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([&] {
    return app_.navigator().currentName() == "/settings" && !screen()->controller().isBusy();
  }));
  EXPECT_TRUE(waitUntil([&] { return focusedName() == "exportTile"; }))
      << "on " << focusedName().toStdString();
}

// The system's viewer, replaced: the files it was handed.
class RecordingOpener : public frame::DocumentOpener {
 public:
  void open(const QString& path, std::function<void()> failed) override {
    opened.push_back(path);
    if (noViewer) QTimer::singleShot(noViewerAfter, std::move(failed));
  }
  std::vector<QString> opened;
  // The desktop has no viewer for the file: it says so after a while, as
  // xdg-open does.
  bool noViewer = false;
  std::chrono::milliseconds noViewerAfter{0};
};

// The maker's documents: a tile opens the document page with the address
// of its document, the page fetches it from the local test network into the
// document cache, hands the cached file to the viewer and closes.
class SettingsDocumentsTest : public SettingsEndToEndTest {
 protected:
  struct Viewed {
    QString address;
    QString title;
  };

  void SetUp() override {
    SettingsEndToEndTest::SetUp();
    frame::provide<frame::DocumentOpener>(app_.window(), opener_);
    frame::Feedback::instance().dismiss();
    watches_.push_back(QObject::connect(
        &app_.navigator(), &frame::Navigator::routeChanged, [this](const QString& top) {
          if (top != "/pdf_view") return;
          auto* page = qobject_cast<frame::PdfViewWidget*>(app_.navigator().currentPage());
          if (page) viewed_.push_back({page->uri().toString(QUrl::FullyEncoded), page->title()});
        }));
    watches_.push_back(
        QObject::connect(&frame::Feedback::instance(), &frame::Feedback::changed, [this] {
          const auto& shown = frame::Feedback::instance().current();
          if (shown) toasts_.push_back(shown->text);
        }));
  }
  void TearDown() override {
    for (const auto& watch : watches_) QObject::disconnect(watch);
  }

  testnet::TestNetwork& net() { return app_.network().network(); }
  QString origin() { return QString::fromStdString(net().origin()); }
  void serve(const std::string& path, const std::string& body) {
    net().route("GET", path, [body](const testnet::RecordedRequest&) {
      return testnet::Reply::text(200, "application/pdf", body);
    });
  }
  // Clicks the tile and waits until the page it opened has closed again.
  void open(const char* tile) {
    const size_t before = viewed_.size();
    QTest::mouseClick(screen()->tile(tile), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return viewed_.size() > before; })) << tile;
    ASSERT_TRUE(app_.waitForRoute("/settings")) << tile;
  }
  QString openedText(size_t index) {
    return QString::fromStdString(apptest::readText(opener_->opened.at(index).toStdString()));
  }

  std::shared_ptr<RecordingOpener> opener_ = std::make_shared<RecordingOpener>();
  std::vector<Viewed> viewed_;
  // Every message the toast slot showed.
  std::vector<QString> toasts_;
  std::vector<QMetaObject::Connection> watches_;
};

TEST_F(SettingsDocumentsTest, TheWhitePaperIsTheOneOfTheDevicesLanguage) {
  for (const char* name : {"KOREAN", "JAPANESE", "CHINESE", "VIETNAM", "ENGLISH"}) {
    serve(std::string("/whitepaper/") + name, std::string("%PDF-1.4\n% white paper ") + name);
  }
  // LANG as the desktop sets it, and the document it gives.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"ko_KR.UTF-8", "KOREAN"},  {"ja_JP.UTF-8", "JAPANESE"}, {"zh_TW.UTF-8", "CHINESE"},
      {"zh_CN.UTF-8", "CHINESE"}, {"vi_VN", "VIETNAM"},        {"en_US.UTF-8", "ENGLISH"},
      {"de_DE.UTF-8", "ENGLISH"}, {"C.UTF-8", "ENGLISH"},      {"", "ENGLISH"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const auto& [lang, document] = cases[i];
    SCOPED_TRACE(std::string("LANG=") + lang);
    apptest::ScopedLocale locale(lang);
    ASSERT_NO_FATAL_FAILURE(open("whitePaperTile"));
    ASSERT_EQ(viewed_.size(), i + 1);
    EXPECT_EQ(viewed_[i].address, origin() + "/whitepaper/" + document);
    EXPECT_EQ(viewed_[i].title, frame::tr_("settings_service_white_paper"));
    ASSERT_EQ(opener_->opened.size(), i + 1);
    EXPECT_EQ(openedText(i), QString("%PDF-1.4\n% white paper ") + document);
  }
  // Kept once fetched: the second Chinese and English ones came from the cache.
  EXPECT_EQ(net().requestsTo("/whitepaper/CHINESE").size(), 1u);
  EXPECT_EQ(net().requestsTo("/whitepaper/ENGLISH").size(), 1u);
  for (const QString& file : opener_->opened) {
    EXPECT_EQ(std::filesystem::path(file.toStdString()).parent_path(), app_.appDir() / "pdf_cache");
  }
  EXPECT_TRUE(toasts_.empty());
}

TEST_F(SettingsDocumentsTest, TheUserGuideIsFetchedByItsAddressAsWritten) {
  const std::string path =
      "/system/ZorWallet+%EC%82%AC%EC%9A%A9%EA%B0%80%EC%9D%B4%EB%93%9C_V1.0.0_20200211.pdf";
  // The server matches the decoded path.
  serve(QUrl::fromPercentEncoding(QByteArray::fromStdString(path)).toStdString(),
        "%PDF-1.7\n% user guide");
  for (auto language : {frame::Translations::kEnglish, frame::Translations::kKorean}) {
    SCOPED_TRACE(language);
    frame::Translations::setLocale(language);
    ASSERT_NO_FATAL_FAILURE(open("userGuideTile"));
    EXPECT_EQ(viewed_.back().address, origin() + QString::fromStdString(path));
    EXPECT_EQ(viewed_.back().title, frame::tr_("settings_service_user_guide"));
  }
  frame::Translations::setLocale(frame::Translations::kEnglish);
  ASSERT_EQ(viewed_.size(), 2u);
  EXPECT_NE(viewed_[0].title, viewed_[1].title) << "the Korean title is Korean";
  const auto requests =
      net().requestsTo(QUrl::fromPercentEncoding(QByteArray::fromStdString(path)).toStdString());
  ASSERT_EQ(requests.size(), 1u) << "the second time from the cache";
  EXPECT_EQ(requests[0].target, path);
  ASSERT_EQ(opener_->opened.size(), 2u);
  EXPECT_EQ(openedText(0), "%PDF-1.7\n% user guide");
  EXPECT_EQ(opener_->opened[1], opener_->opened[0]);
}

TEST_F(SettingsDocumentsTest, ADocumentThatCannotBeFetchedSaysSoAndOpensNothing) {
  // The host has no such document: it answers 404 where the demo data
  // serves a sample.
  net().injectFault("/whitepaper/KOREAN", testnet::Fault::httpStatus(404));
  apptest::ScopedLocale locale("ko_KR.UTF-8");
  ASSERT_NO_FATAL_FAILURE(open("whitePaperTile"));
  EXPECT_EQ(viewed_.at(0).address, origin() + "/whitepaper/KOREAN");
  EXPECT_EQ(net().requestsTo("/whitepaper/KOREAN").size(), 1u);
  EXPECT_EQ(toasts_, std::vector<QString>{frame::tr_("pdf_not_downloaded")});
  EXPECT_TRUE(opener_->opened.empty());
  EXPECT_EQ(app_.navigator().routeNames(), (QStringList{"/", "/settings"}));
}

// Without a viewer the notice that says so takes the keyboard from the tile
// that opened the document, and its OK gives it back there: the next Tab
// and Enter go on from the tile (they left the settings through their close
// button), however soon after the page the notice comes.
TEST_F(SettingsDocumentsTest, TheKeyboardComesBackToTheTileAfterTheNoViewerNotice) {
  serve("/whitepaper/ENGLISH", "%PDF-1.4\n% white paper");
  apptest::ScopedLocale locale("en_US.UTF-8");
  frame::PinnedNotice::instance().dismiss();
  frame::AppWindow& window = app_.window();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  frame::PinnedNoticeLayer* notice = window.screenLock().noticeLayer();
  const auto focusedName = [] {
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QString();
  };
  opener_->noViewer = true;
  for (const auto after : {0ms, 300ms}) {
    SCOPED_TRACE(after.count());
    opener_->noViewerAfter = after;
    QWidget* tile = screen()->tile("whitePaperTile");
    ASSERT_NE(tile, nullptr);
    tile->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tile, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return notice->isVisible(); }, 30s));
    ASSERT_TRUE(app_.waitForRoute("/settings"));
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == notice->okButton(); }));
    apptest::spin(200ms);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !notice->isVisible(); }));
    EXPECT_TRUE(waitUntil([&] { return focusedName() == "whitePaperTile"; }))
        << "on " << focusedName().toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "userGuideTile");
    apptest::spin(100ms);
    EXPECT_EQ(app_.navigator().currentName(), "/settings");
  }
  frame::PinnedNotice::instance().dismiss();
}

// Export then import through the screen's tiles, against real files; the
// person's answers (passwords, the file dialog) are scripted.
TEST_F(SettingsEndToEndTest, WalletsExportedToAFileComeBackWithTheirNewPassword) {
  using Purpose = wallet::PasswordQuestion::Purpose;
  namespace fs = std::filesystem;
  const fs::path folder = app_.root() / "exports";
  DocumentsDirectory::setExportFolderOverride(folder);
  auto ports = std::make_shared<ScriptedPorts>();
  // No question holds the lane that opens keystores while it waits.
  ports->probeKeystoreLane = true;
  auto* page = new SettingsScreen(ports);
  app_.navigator().pushPage(page, "scripted settings");
  // Every flow ends with one message that is no progress.
  std::vector<QString> endings;
  QString lastDetail;
  QObject::connect(
      &page->controller(), &SettingsController::message, page,
      [&](const QString& key, SettingsController::MessageKind kind, const QString& detail) {
        if (kind == SettingsController::MessageKind::Progress) return;
        endings.push_back(key);
        lastDetail = detail;
      });
  // Taps a tile and waits for its flow to end; gives the ending message.
  const auto run = [&](const char* name) {
    const size_t before = endings.size();
    QTest::mouseClick(page->tile(name), Qt::LeftButton);
    return waitUntil([&] { return endings.size() > before; }, 60s) ? endings.back() : QString();
  };
  const auto storedBodies = [] {
    std::vector<std::string> out;
    for (const auto& row : db::serviceDb()->allKeystoreList().get()) out.push_back(row.body);
    return out;
  };
  const std::vector<std::string> demo = storedBodies();
  ASSERT_FALSE(demo.empty());

  // What each run asked, and whether it asked it again.
  const auto askedSince = [&](size_t from) {
    return std::make_pair(
        std::vector<Purpose>(ports->passwordsAsked.begin() + from, ports->passwordsAsked.end()),
        std::vector<bool>(ports->passwordsAskedAgain.begin() + from,
                          ports->passwordsAskedAgain.end()));
  };
  // A wrong wallet password is asked again, saying so; none given then
  // ends the export quietly, with no file written.
  ports->passwords = {QString("not-the-password")};
  EXPECT_EQ(run("exportTile"), "wallet_send_input_password_is_empty");
  EXPECT_EQ(
      askedSince(0),
      std::make_pair(std::vector({Purpose::ExportWalletPassword, Purpose::ExportWalletPassword}),
                     std::vector({false, true})));
  EXPECT_FALSE(fs::exists(folder) && !fs::is_empty(folder));

  // Wrong, then right: the export goes on to the file's password.
  const size_t firstRun = ports->passwordsAsked.size();
  ports->passwords = {QString("not-the-password"), QString(testnet::DemoData::kPassword),
                      QString("Export-Pass-7")};
  ASSERT_EQ(run("exportTile"), "exporting_keystores_completed");
  EXPECT_EQ(askedSince(firstRun),
            std::make_pair(std::vector({Purpose::ExportWalletPassword,
                                        Purpose::ExportWalletPassword, Purpose::ExportNewPassword}),
                           std::vector({false, true, false})));
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  const fs::path exported = files.front();
  EXPECT_EQ(exported.extension(), ".zorkey");

  // A foreign file is refused with nothing written.
  db::serviceDb()->keystore().deleteAll();
  const fs::path foreign = app_.root() / "foreign.zorkey";
  std::ofstream(foreign) << R"({"not": "a keystore"})";
  ports->chosenFile = QString::fromStdString(foreign.string());
  ports->passwords = {QString("Export-Pass-7"), QString("Wallet-Pass-8")};
  EXPECT_EQ(run("importTile"), "can_not_use");
  EXPECT_EQ(lastDetail, QString::fromStdString(foreign.string()) + u'\n' +
                            frame::tr_("importing_keystores_file_not_keystores"))
      << "the file is named, and why it is refused";
  EXPECT_TRUE(storedBodies().empty());

  // The file dialog closed: the person left, nothing is said or asked.
  {
    ports->chosenFile = std::nullopt;
    const size_t questions = ports->passwordsAsked.size();
    frame::Feedback::instance().dismiss();
    std::vector<QString> said;
    const QMetaObject::Connection listen =
        QObject::connect(&frame::Feedback::instance(), &frame::Feedback::changed, [&] {
          if (const auto& current = frame::Feedback::instance().current()) {
            said.push_back(current->text);
          }
        });
    EXPECT_FALSE(run("importTile").isEmpty());
    QObject::disconnect(listen);
    EXPECT_EQ(said, std::vector<QString>{});
    EXPECT_EQ(ports->passwordsAsked.size(), questions);
  }

  // The file under a wrong password: asked again, saying so, until the
  // person gives none; nothing written.
  ports->chosenFile = QString::fromStdString(exported.string());
  ports->passwords = {QString("Export-Pass-0"), QString("Export-Pass-1"), std::nullopt};
  size_t asked = ports->passwordsAsked.size();
  std::vector<QString> toasts;
  const QMetaObject::Connection watch =
      QObject::connect(&frame::Feedback::instance(), &frame::Feedback::changed, [&] {
        if (const auto& current = frame::Feedback::instance().current()) {
          toasts.push_back(current->text);
        }
      });
  EXPECT_EQ(run("importTile"), "wallet_send_input_password_is_empty");
  QObject::disconnect(watch);
  // Giving no password is how a person leaves: nothing failed, nothing is said.
  EXPECT_EQ(std::count(toasts.begin(), toasts.end(),
                       frame::tr_("wallet_send_input_password_is_empty")),
            0);
  EXPECT_TRUE(storedBodies().empty());
  EXPECT_EQ(
      std::vector<Purpose>(ports->passwordsAsked.begin() + asked, ports->passwordsAsked.end()),
      std::vector<Purpose>(3, Purpose::ImportFilePassword));
  EXPECT_EQ(std::vector<bool>(ports->passwordsAskedAgain.begin() + asked,
                              ports->passwordsAskedAgain.end()),
            (std::vector<bool>{false, true, true}));

  // A wrong one and then the right one: the import goes on.
  ports->passwords = {QString("Export-Pass-0"), QString("Export-Pass-7"), QString("Wallet-Pass-8")};
  asked = ports->passwordsAsked.size();
  ASSERT_EQ(run("importTile"), "importing_keystores_completed_count");
  EXPECT_EQ(
      std::vector<Purpose>(ports->passwordsAsked.begin() + asked, ports->passwordsAsked.end()),
      (std::vector<Purpose>{Purpose::ImportFilePassword, Purpose::ImportFilePassword,
                            Purpose::ImportNewWalletPassword}));
  EXPECT_EQ(std::vector<bool>(ports->passwordsAskedAgain.begin() + asked,
                              ports->passwordsAskedAgain.end()),
            (std::vector<bool>{false, true, false}));
  const std::vector<std::string> imported = storedBodies();
  ASSERT_EQ(imported.size(), demo.size());
  for (const std::string& body : imported) {
    const auto restored = keystore::Keystore::fromJson(json::parse<Json>(body));
    EXPECT_TRUE(restored.crypto.verify("Wallet-Pass-8"));
    EXPECT_FALSE(restored.crypto.verify(testnet::DemoData::kPassword));
  }
  EXPECT_EQ(ports->keystoreLaneFreeWhileAsked.size(), ports->passwordsAsked.size());
  for (size_t i = 0; i < ports->keystoreLaneFreeWhileAsked.size(); ++i) {
    EXPECT_TRUE(ports->keystoreLaneFreeWhileAsked[i]) << "question " << i;
  }
  DocumentsDirectory::setExportFolderOverride(std::nullopt);
}

// An export whose folder cannot take the file says so in the wallet's own
// words in each language; the writer's message (which names the folder)
// goes to the log only, redacted like every failure's: the folder's name
// holds a run of 64 hexadecimal digits, the form of a key, which the log
// masks.
TEST_F(SettingsEndToEndTest, AnExportThatCannotBeWrittenSaysSoInTheWalletsOwnWords) {
  namespace fs = std::filesystem;
  const std::string keyLike(64, 'a');
  // A file where the export folder should be: nothing can be written in it.
  const fs::path notAFolder = app_.root() / ("not-a-folder-" + keyLike);
  std::ofstream(notAFolder) << "taken";
  DocumentsDirectory::setExportFolderOverride(notAFolder);
  auto ports = std::make_shared<ScriptedPorts>();
  auto* page = new SettingsScreen(ports);
  app_.navigator().pushPage(page, "scripted settings");
  std::vector<QString> shownPerLocale;
  for (auto locale : {frame::Translations::kEnglish, frame::Translations::kKorean}) {
    SCOPED_TRACE(locale);
    frame::Translations::setLocale(locale);
    frame::Feedback::instance().dismiss();
    ScopedLogCapture log(LogChannel::Main);
    ports->passwords = {QString(testnet::DemoData::kPassword), QString("Export-Pass-7")};
    QTest::mouseClick(page->tile("exportTile"), Qt::LeftButton);
    const auto& shown = frame::Feedback::instance().current();
    ASSERT_TRUE(
        waitUntil([&] { return shown && shown->kind == frame::Feedback::Kind::Error; }, 60s));
    EXPECT_EQ(shown->text, frame::tr_("exporting_keystores_not_exported") + QLatin1Char('\n') +
                               frame::tr_("error_file"));
    EXPECT_FALSE(shown->text.contains(QString::fromStdString(notAFolder.string())));
    EXPECT_FALSE(shown->text.contains(QStringLiteral("not a folder")));
    EXPECT_TRUE(log.contains("[Settings] exporting the keystores : not a folder: ")) << log.text();
    EXPECT_TRUE(log.contains("not-a-folder-***")) << log.text();
    EXPECT_FALSE(log.contains(keyLike)) << log.text();
    shownPerLocale.push_back(shown->text);
    ASSERT_TRUE(waitUntil([&] { return !page->controller().isBusy(); }));
  }
  frame::Translations::setLocale(frame::Translations::kEnglish);
  ASSERT_EQ(shownPerLocale.size(), 2u);
  EXPECT_NE(shownPerLocale[0], shownPerLocale[1]) << "the Korean message is Korean";
  EXPECT_TRUE(fs::is_regular_file(notAFolder));
  DocumentsDirectory::setExportFolderOverride(std::nullopt);
}

// A wallet whose stored keystore does not read stops the export before any
// password is asked, naming that wallet (by the name its body still gives,
// else by its public-key hash) in each language: a backup without it could
// pass for one of every wallet.
TEST_F(SettingsEndToEndTest, AnExportWithADamagedWalletWritesNothingAndNamesIt) {
  namespace fs = std::filesystem;
  const fs::path folder = app_.root() / "exports";
  DocumentsDirectory::setExportFolderOverride(folder);
  const auto& demo = testnet::DemoData::wallets();
  const auto cutShort = [](std::string body) { return body.substr(0, body.size() / 2); };
  // Whole JSON with its name, but a "crypto" that is no object.
  const auto cryptoReplaced = [](std::string body) {
    Json parsed = json::parse<Json>(body);
    parsed["crypto"] = "replaced";
    return parsed.dump();
  };
  // The same, with the name the damaged body gives.
  const auto named = [&](std::string name) {
    return [=](std::string body) {
      Json parsed = json::parse<Json>(cryptoReplaced(std::move(body)));
      parsed["name"] = name;
      return parsed.dump();
    };
  };
  const std::string longName(100, 'L');
  const struct {
    const char* what;
    std::vector<std::pair<size_t, std::function<std::string(std::string)>>> damage;
    QString english;
    QString named;
  } cases[] = {
      {"cut short",
       {{1, cutShort}},
       QString::fromStdString("Nothing was exported: the keystore of " + demo[1].pubHash +
                              " cannot be read."),
       QString::fromStdString(demo[1].pubHash)},
      {"crypto replaced, its name still there",
       {{1, cryptoReplaced}},
       QStringLiteral("Nothing was exported: the keystore of Demo wallet 2 cannot be read."),
       QStringLiteral("Demo wallet 2")},
      {"both",
       {{0, cutShort}, {1, cryptoReplaced}},
       QString::fromStdString("Nothing was exported: the keystore of " + demo[0].pubHash +
                              ", Demo wallet 2 cannot be read."),
       QString::fromStdString(demo[0].pubHash + ", Demo wallet 2")},
      // A name is a file's text: a mark that reverses text turned the rest
      // of the sentence round, and a long name pushed it out of the window.
      {"a name that reverses what follows it",
       {{1, named("\u202e2 tellaw")}},
       QStringLiteral("Nothing was exported: the keystore of \\u202e2 tellaw cannot be read."),
       QStringLiteral("\\u202e2 tellaw")},
      {"a name that runs on",
       {{1, named(longName)}},
       QString::fromStdString("Nothing was exported: the keystore of " + longName.substr(0, 39) +
                              "\u2026 cannot be read."),
       QString::fromStdString(longName.substr(0, 39) + "\u2026")},
  };
  auto ports = std::make_shared<ScriptedPorts>();
  auto* page = new SettingsScreen(ports);
  app_.navigator().pushPage(page, "scripted settings");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<db::KeystoreData> stored;
    for (const auto& [index, damage] : c.damage) {
      db::KeystoreData row = db::serviceDb()->findKeystore(demo[index].pubHash).getSingle();
      stored.push_back(row);
      row.body = damage(row.body);
      db::serviceDb()->keystore().insertOrUpdate(row);
    }
    std::vector<QString> shownPerLocale;
    for (auto locale : {frame::Translations::kEnglish, frame::Translations::kKorean}) {
      SCOPED_TRACE(locale);
      frame::Translations::setLocale(locale);
      frame::Feedback::instance().dismiss();
      ports->passwords = {QString(testnet::DemoData::kPassword), QString("Export-Pass-7")};
      ports->passwordsAsked.clear();
      QTest::mouseClick(page->tile("exportTile"), Qt::LeftButton);
      const auto& shown = frame::Feedback::instance().current();
      ASSERT_TRUE(
          waitUntil([&] { return shown && shown->kind == frame::Feedback::Kind::Error; }, 60s));
      ASSERT_TRUE(waitUntil([&] { return !page->controller().isBusy(); }));
      EXPECT_TRUE(shown->text.contains(c.named)) << shown->text.toStdString();
      shownPerLocale.push_back(shown->text);
      EXPECT_TRUE(ports->passwordsAsked.empty()) << "refused before any password";
      EXPECT_FALSE(fs::exists(folder) && !fs::is_empty(folder)) << "nothing written";
    }
    frame::Translations::setLocale(frame::Translations::kEnglish);
    ASSERT_EQ(shownPerLocale.size(), 2u);
    EXPECT_EQ(shownPerLocale[0].toStdString(), c.english.toStdString());
    EXPECT_NE(shownPerLocale[0], shownPerLocale[1]) << "the Korean message is Korean";
    for (const db::KeystoreData& row : stored) db::serviceDb()->keystore().insertOrUpdate(row);
  }
  DocumentsDirectory::setExportFolderOverride(std::nullopt);
}

// Export and import through the real window's sheets, typed as a person
// types: the prompts say whose password they ask for (the file's, not the
// wallet's), the exported file's place stays in sight until dismissed, the
// import's file dialog opens where the export went, and a wrong file or
// wallet password is asked again, saying so.
TEST_F(SettingsEndToEndTest, AnExportStaysInSightAndTheImportOpensWhereItWent) {
  namespace fs = std::filesystem;
  const fs::path folder = app_.root() / "exports";
  fs::create_directories(folder);
  DocumentsDirectory::setExportFolderOverride(folder);
  auto picker = std::make_shared<apptest::FakeFilePicker>();
  frame::provide<frame::FilePicker>(app_.window(), picker);
  // The notice outlives windows (an earlier test may have left one up).
  frame::PinnedNotice::instance().dismiss();
  const auto answer = [this](const char* promptKey, const QString& password, bool twice,
                             bool askedAgain = false) {
    answerSheet(promptKey, password, twice, askedAgain);
  };

  QTest::mouseClick(screen()->tile("exportTile"), Qt::LeftButton);
  answer("exporting_keystores_input_verify_password", QString(testnet::DemoData::kPassword), false);
  answer("exporting_keystores_input_new_password", "Export-Pass-7", true);
  frame::PinnedNoticeLayer* notice = app_.window().screenLock().noticeLayer();
  ASSERT_TRUE(waitUntil([&] { return notice->isVisible(); }, 60s));
  // The card holds the keyboard, Tab going round its own stops: Enter meant
  // for it must not start the export again from the tile beneath.
  ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == notice->okButton(); }));
  for (int press = 0; press < 3; ++press) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(notice->isAncestorOf(QApplication::focusWidget()));
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  auto* detail = notice->findChild<QTextEdit*>("pinnedNoticeDetail");
  ASSERT_NE(detail, nullptr);
  // Shown with places to break between its parts (zero-width spaces).
  EXPECT_EQ(detail->toPlainText().remove(QChar(0x200B)),
            QString::fromStdString(files.front().string()));
  EXPECT_EQ(notice->findChild<QLabel*>("pinnedNoticeText")->text(),
            frame::tr_("exporting_keystores_completed"));
  // The whole path shows, however long: its field is as tall as its lines.
  EXPECT_GE(detail->height(), static_cast<int>(detail->document()->size().height()));
  // It stays through toasts and a change of route.
  apptest::spin(2500ms);
  app_.navigator().push("/settings");
  ASSERT_TRUE(app_.waitForRoute("/settings"));
  EXPECT_TRUE(notice->isVisible());
  // Copied from the field as a person copies it.
  QTest::mouseClick(detail->viewport(), Qt::LeftButton);
  QTest::keyClick(detail, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(detail, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(files.front().string()));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return !notice->isVisible(); }));
  apptest::spin(300ms);
  EXPECT_EQ(app_.navigator().currentName(), "/settings") << "Enter reached beneath the card";
  EXPECT_TRUE(app_.window().isAncestorOf(QApplication::focusWidget())) << "the keyboard was lost";

  // The import's dialog opens in the export folder.
  picker->answer = std::nullopt;
  QTest::mouseClick(screen()->tile("importTile"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return picker->calls == 1; }, 30s));
  EXPECT_EQ(picker->directory, QString::fromStdString(folder.string()));
  EXPECT_EQ(picker->extensions, QStringList{QStringLiteral("zorkey")});
  ASSERT_TRUE(waitUntil([&] { return !screen()->controller().isBusy(); }));

  // The exported file comes back in: its own password asked, wrong twice
  // and asked again each time, then right; then the wallet's, wrong once.
  picker->answer = QString::fromStdString(files.front().string());
  frame::Feedback::instance().dismiss();
  QTest::mouseClick(screen()->tile("importTile"), Qt::LeftButton);
  answer("importing_keystores_input_password", "Export-Pass-0", false);
  answer("importing_keystores_input_password", "Export-Pass-1", false, true);
  answer("importing_keystores_input_password", "Export-Pass-7", false, true);
  // The wallet's own, mistyped, is asked again the same way.
  answer("importing_keystores_input_verify_password", "Wrong-Wallet-1", false);
  answer("importing_keystores_input_verify_password", QString(testnet::DemoData::kPassword), false,
         true);
  // Both of its wallets are this wallet's already: nothing new came in.
  const auto& shown = frame::Feedback::instance().current();
  ASSERT_TRUE(waitUntil([&] { return shown && shown->kind == frame::Feedback::Kind::Info; }, 60s));
  EXPECT_EQ(shown->text, frame::tr_("importing_keystores_already_present"));
  DocumentsDirectory::setExportFolderOverride(std::nullopt);
}

// A keystore file brought in through the settings, typed as a person types:
// what the person reads says how many wallets came in and how many were
// there already, and never that wallets were imported when none was. A file
// whose wallets are under different passwords stores nothing and says so,
// not that a password was wrong: both were right, and asking again could
// not help, so the flow ends there.
TEST_F(SettingsEndToEndTest, AnImportSaysWhatItBroughtAndWhatWasThereAlready) {
  namespace fs = std::filesystem;
  using Kind = frame::Feedback::Kind;
  auto picker = std::make_shared<apptest::FakeFilePicker>();
  frame::provide<frame::FilePicker>(app_.window(), picker);
  const auto& demo = testnet::DemoData::wallets();
  ASSERT_EQ(demo.size(), 2u);
  const std::vector<db::KeystoreData> demoRows = db::serviceDb()->allKeystoreList().get();
  ASSERT_EQ(demoRows.size(), 2u);
  const QString wallet = testnet::DemoData::kPassword;
  const QString newWallet = QStringLiteral("New-Wallet-9");
  const char* fileKey = "importing_keystores_input_password";
  const char* walletKey = "importing_keystores_input_verify_password";
  const char* newWalletKey = "importing_keystores_input_new_password";

  struct Answer {
    const char* promptKey;
    QString password;
  };
  struct Case {
    const char* what;
    std::vector<size_t> held;                          // demo wallets in the wallet before
    std::vector<std::pair<size_t, std::string>> file;  // demo wallet and its file password
    std::vector<Answer> answers;
    Kind kind;
    QString said;
    std::vector<size_t> heldAfter;
  };
  const auto counted = [](const char* key, int imported, int present) {
    return frame::tr_(key, {{"imported", QString::number(imported)},
                            {"present", QString::number(present)},
                            {"total", QString::number(imported + present)}});
  };
  const Case cases[] = {
      {"every wallet of the file is there already",
       {0, 1},
       {{0, "File-Pass-1"}, {1, "File-Pass-1"}},
       {{fileKey, "File-Pass-1"}, {walletKey, wallet}},
       Kind::Info,
       frame::tr_("importing_keystores_already_present"),
       {0, 1}},
      {"one wallet there already, one new",
       {0},
       {{0, "File-Pass-1"}, {1, "File-Pass-1"}},
       {{fileKey, "File-Pass-1"}, {walletKey, wallet}},
       Kind::Success,
       counted("importing_keystores_completed_some_present", 1, 1),
       {0, 1}},
      {"two wallets into an empty wallet",
       {},
       {{0, "File-Pass-1"}, {1, "File-Pass-1"}},
       {{fileKey, "File-Pass-1"}, {newWalletKey, newWallet}},
       Kind::Success,
       counted("importing_keystores_completed_count", 2, 0),
       {0, 1}},
      {"one wallet into an empty wallet",
       {},
       {{1, "File-Pass-1"}},
       {{fileKey, "File-Pass-1"}, {newWalletKey, newWallet}},
       Kind::Success,
       frame::tr_("importing_keystores_completed"),
       {1}},
      {"wallets under two passwords, into a wallet",
       {0},
       {{0, "1111"}, {1, "Other-Pass-2"}},
       {{fileKey, "1111"}, {walletKey, wallet}},
       Kind::Error,
       frame::tr_("importing_keystores_passwords_differ"),
       {0}},
      {"wallets under two passwords, into an empty wallet",
       {},
       {{0, "1111"}, {1, "Other-Pass-2"}},
       {{fileKey, "1111"}, {newWalletKey, newWallet}},
       Kind::Error,
       frame::tr_("importing_keystores_passwords_differ"),
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db::serviceDb()->keystore().deleteAll();
    for (size_t held : c.held) db::serviceDb()->keystore().insertOrUpdate(demoRows.at(held));
    const std::vector<db::KeystoreData> before = db::serviceDb()->allKeystoreList().get();
    Json file = Json::array();
    for (const auto& [which, password] : c.file) {
      file.push_back(testnet::DemoData::keystoreOf(demo.at(which), password).toJson());
    }
    const fs::path path = app_.root() / "wallets.zorkey";
    std::ofstream(path) << file.dump();
    picker->answer = QString::fromStdString(path.string());
    frame::Feedback::instance().dismiss();

    QTest::mouseClick(screen()->tile("importTile"), Qt::LeftButton);
    for (const Answer& answer : c.answers) {
      ASSERT_NO_FATAL_FAILURE(answerSheet(answer.promptKey, answer.password, false));
    }
    const auto& shown = frame::Feedback::instance().current();
    ASSERT_TRUE(waitUntil([&] { return shown && shown->kind != Kind::Progress; }, 60s));
    EXPECT_EQ(shown->kind, c.kind);
    EXPECT_EQ(shown->text.toStdString(), c.said.toStdString());
    EXPECT_FALSE(shown->text.contains(u'{')) << shown->text.toStdString();
    // The end of three sheets and a long wait: it stays until it can be read
    // (it went after two seconds).
    EXPECT_GE(shown->duration, 5s);
    // The flow has ended: no sheet asks for anything more.
    ASSERT_TRUE(waitUntil([&] { return !screen() || !screen()->controller().isBusy(); }));
    EXPECT_EQ(app_.navigator().currentName(), "/settings");

    std::vector<std::string> hashes;
    for (const auto& row : db::serviceDb()->allKeystoreList().get()) {
      hashes.push_back(row.pubHash);
      const auto held = std::find_if(before.begin(), before.end(),
                                     [&](const auto& old) { return old.pubHash == row.pubHash; });
      if (held != before.end()) {
        EXPECT_EQ(row, *held) << "a wallet held before stays as it was";
      } else {
        const auto imported = keystore::Keystore::fromJson(json::parse<Json>(row.body));
        EXPECT_TRUE(imported.crypto.verify((c.held.empty() ? newWallet : wallet).toStdString()));
      }
    }
    std::vector<std::string> expected;
    for (size_t which : c.heldAfter) expected.push_back(demo.at(which).pubHash);
    std::sort(hashes.begin(), hashes.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(hashes, expected);
  }
}

// A good keystore file whose wallets cannot be stored (the disk is full)
// is not blamed for it: told the file cannot be used, a person may throw
// away a good backup. What they read says the wallet's data could not be
// saved and the file is fine; nothing is stored.
// A file the import cannot use is named, and the person reads why: all of
// these once read "This file cannot be used." and the path alone, the same
// for an empty file as for a damaged wallet. Nothing is asked and nothing
// is stored.
TEST_F(SettingsEndToEndTest, AFileTheImportCannotUseSaysWhy) {
  namespace fs = std::filesystem;
  auto picker = std::make_shared<apptest::FakeFilePicker>();
  frame::provide<frame::FilePicker>(app_.window(), picker);
  const std::vector<db::KeystoreData> before = db::serviceDb()->allKeystoreList().get();
  Json keystore =
      testnet::DemoData::keystoreOf(testnet::DemoData::wallets().at(0), "File-Pass-1").toJson();
  Json withoutMac = keystore;
  withoutMac["crypto"].erase("mac");
  Json otherBitcoin = keystore;  // an address of another kind, no Base58 at all
  otherBitcoin["bitcoin"]["address"] = "bc1qnotbase58";
  const struct {
    const char* name;
    std::string content;
    const char* reason;
  } cases[] = {
      {"empty.zorkey", "", "importing_keystores_file_not_keystores"},
      {"picture.zorkey", std::string("\x89PNG\r\n\x1a\n\xff\xfe\x00", 11),
       "importing_keystores_file_not_keystores"},
      {"other.zorkey", R"({"hello":"world"})", "importing_keystores_file_not_keystores"},
      {"none.zorkey", "[]", "importing_keystores_file_empty"},
      {"no-mac.zorkey", Json::array({withoutMac}).dump(), "importing_keystores_file_damaged"},
      {"bitcoin.zorkey", Json::array({otherBitcoin}).dump(), "importing_keystores_file_damaged"},
      {"huge.zorkey", std::string(5 * 1024 * 1024, ' '), "importing_keystores_file_too_large"},
      {"wallet.json", Json::array({keystore}).dump(), "importing_keystores_file_name"},
      {"folder.zorkey", {}, "importing_keystores_file_unreadable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = app_.root() / "hostile" / c.name;
    fs::create_directories(path.parent_path());
    if (std::string_view(c.name) == "folder.zorkey") {
      fs::create_directories(path);
    } else {
      std::ofstream(path, std::ios::binary) << c.content;
    }
    picker->answer = QString::fromStdString(path.string());
    frame::Feedback::instance().dismiss();
    QTest::mouseClick(screen()->tile("importTile"), Qt::LeftButton);
    const auto& shown = frame::Feedback::instance().current();
    ASSERT_TRUE(
        waitUntil([&] { return shown && shown->kind != frame::Feedback::Kind::Progress; }, 30s));
    EXPECT_EQ(shown->text.toStdString(),
              (frame::tr_("can_not_use") + u'\n' + QString::fromStdString(path.string()) + u'\n' +
               frame::tr_(c.reason))
                  .toStdString());
    EXPECT_NE(app_.navigator().currentName(), "/settings/password") << "a password was asked";
    ASSERT_TRUE(waitUntil([&] { return !screen()->controller().isBusy(); }));
  }
  EXPECT_EQ(db::serviceDb()->allKeystoreList().get(), before);
}

TEST_F(SettingsEndToEndTest, AnImportThatCannotBeStoredDoesNotBlameTheFile) {
  namespace fs = std::filesystem;
  using Kind = frame::Feedback::Kind;
  auto picker = std::make_shared<apptest::FakeFilePicker>();
  frame::provide<frame::FilePicker>(app_.window(), picker);
  db::serviceDb()->keystore().deleteAll();
  const fs::path path = app_.root() / "backup.zorkey";
  std::ofstream(path) << Json::array({testnet::DemoData::keystoreOf(
                                          testnet::DemoData::wallets().at(0), "File-Pass-1")
                                          .toJson()})
                             .dump();
  picker->answer = QString::fromStdString(path.string());
  const apptest::RefusedWrites full(
      db::applicationSupportDirectory() / (zw::toString(config::network()) + "_sdb.db"),
      "keystore");
  frame::Feedback::instance().dismiss();

  QTest::mouseClick(screen()->tile("importTile"), Qt::LeftButton);
  ASSERT_NO_FATAL_FAILURE(answerSheet("importing_keystores_input_password", "File-Pass-1", false));
  ASSERT_NO_FATAL_FAILURE(
      answerSheet("importing_keystores_input_new_password", "New-Wallet-9", false));
  const auto& shown = frame::Feedback::instance().current();
  ASSERT_TRUE(waitUntil([&] { return shown && shown->kind != Kind::Progress; }, 60s));
  EXPECT_EQ(shown->kind, Kind::Error);
  EXPECT_EQ(shown->text.toStdString(), frame::tr_("importing_keystores_store_fail").toStdString());
  EXPECT_TRUE(db::serviceDb()->allKeystoreList().get().empty());
  EXPECT_TRUE(fs::is_regular_file(path));
}

}  // namespace
}  // namespace zw::settings
