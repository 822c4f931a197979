#include "sheets/password_bottom_widget.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "bridge/tasks.h"
#include "database/db_config.h"
#include "frame/defines/translations.h"
#include "frame/widget/feedback.h"
#include "frame/widget/navigator.h"
#include "frame/widget/sheet_host.h"
#include "network/config/shared_preferences.h"
#include "sheets/fake_device.h"
#include "sheets/sheet_test_support.h"
#include "sheets/sheets.h"
#include "support/app_test_support.h"
#include "support/sheet_input.h"
#include "wallet_test_support.h"

namespace zw::sheets {
namespace {

using Face = PasswordSheetController::Face;
using apptest::waitUntil;

constexpr const char* kFirstPassword = "first pass";

// What a delivered password holds, for comparing in a test.
std::optional<std::string> plain(const std::optional<SecretBuffer>& secret) {
  if (!secret) return std::nullopt;
  return std::string(secret->view());
}

class PasswordSheetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    keystore::ScryptKdfParams::setFreshCost({1024, 1, 1});
    first_ = wallet::testing::makeKeystore(wallet::testing::testPrivateKey(1), kFirstPassword);
    keystore::ScryptKdfParams::setFreshCost(keystore::ScryptKdfParams::kStandardCost);
  }

  void SetUp() override {
    testing::useEnglish();
    db::setMemoryDb(std::make_shared<db::MemoryDb>());
    auto servicesDb = testing::freshServicesDb();
    servicesDb->keystore().deleteAll();
    servicesDb->keystore().insertOrUpdate(
        db::KeystoreData(first_.pubHash, 1, first_.toJson().dump()));
    preferences_ = config::SharedPreferences::getInstance();
    preferences_->remove(config::RememberedPassword::kCryptoPreference);
  }
  void TearDown() override {
    view_.reset();
    bridge::Tasks::waitForIdle();
    frame::Feedback::instance().dismiss();
  }

  // A sheet as a phone (`phone`) or this desktop shows it.
  PasswordBottomWidget* open(bool phone, bool useDeviceAuthentication, bool inputWithVerify,
                             std::optional<QString> message = std::nullopt) {
    PasswordSheetController::Setup setup;
    setup.useDeviceAuthentication = useDeviceAuthentication;
    setup.inputWithVerify = inputWithVerify;
    setup.platformOffersDeviceUnlock = phone;
    setup.unlock = unlock_;
    setup.remembered = std::make_shared<config::RememberedPassword>(preferences_, store_);
    setup.pauseScreenLock = pauseScreenLock_;
    view_ = std::make_unique<PasswordBottomWidget>(new PasswordSheetController(setup), nullptr,
                                                   message);
    view_->resize(360, 400);
    view_->show();
    return view_.get();
  }

  bool showsFace(Face face) {
    return waitUntil([&] { return view_->shownFace() == face; });
  }

  static inline keystore::Keystore first_;
  std::shared_ptr<config::SharedPreferences> preferences_;
  std::shared_ptr<testing::FakeSecretStore> store_ = std::make_shared<testing::FakeSecretStore>();
  std::shared_ptr<testing::FakeDeviceUnlock> unlock_ =
      std::make_shared<testing::FakeDeviceUnlock>();
  std::unique_ptr<PasswordBottomWidget> view_;
  // Empty: the screen lock's own switch.
  std::function<QCoro::Task<void>(bool)> pauseScreenLock_;
};

TEST_F(PasswordSheetTest, OnTheDesktopThePasswordIsTypedAndNoPromptIsOffered) {
  PasswordBottomWidget* sheet = open(false, true, false);
  EXPECT_EQ(sheet->shownFace(), Face::Waiting);
  EXPECT_TRUE(sheet->waitingFace()->isVisible());
  ASSERT_TRUE(showsFace(Face::DirectInput));
  EXPECT_EQ(unlock_->prompts, 0);
  EXPECT_EQ(sheet->promptLabel()->text(), QStringLiteral("Enter the wallet's password."));
  EXPECT_FALSE(sheet->verifyField()->isVisible());
  EXPECT_EQ(store_->values.count("temp"), 1u) << "the store is probed on desktops too";
}

TEST_F(PasswordSheetTest, EnterNeedsFourCharactersOnTheButtonAndTheKeyboard) {
  PasswordBottomWidget* sheet = open(false, false, false, QStringLiteral("Unlock it"));
  ASSERT_TRUE(showsFace(Face::DirectInput));
  EXPECT_EQ(sheet->promptLabel()->text(), QStringLiteral("Unlock it"));
  QSignalSpy finished(sheet, &PasswordBottomWidget::finished);
  QTest::keyClicks(sheet->passwordField()->lineEdit(), "abc");
  EXPECT_FALSE(sheet->enterButton()->isEnabled());
  EXPECT_TRUE(sheet->passwordField()->hasError());
  sheet->submitFromKeyboard();
  EXPECT_EQ(finished.count(), 0);
  QTest::keyClicks(sheet->passwordField()->lineEdit(), " ");
  EXPECT_TRUE(sheet->enterButton()->isEnabled()) << "a blank counts: the text is not trimmed";
  EXPECT_FALSE(sheet->passwordField()->hasError());
  sheet->submitFromKeyboard();
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(plain(sheet->controller()->takePassword()), "abc ");
  EXPECT_TRUE(sheet->passwordField()->text().isEmpty()) << "the field gives the password up";
  EXPECT_EQ(plain(sheet->controller()->takePassword()), std::nullopt) << "taken once";
}

// The sheet counts a password's characters as the export does, so a
// password the sheet takes is never refused after it as too short.
TEST(PasswordLengthTest, CharactersAreCountedAsAPersonCountsThem) {
  const struct {
    QString text;
    bool enough;
  } rows[] = {
      {QStringLiteral("abc"), false},
      {QStringLiteral("abcd"), true},
      {QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80"), false},  // two emoji, four halves
      {QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"), true},
      {QStringLiteral("한국어다"), true},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(PasswordSheetController::canEnter(row.text, 4), row.enough) << row.text.toStdString();
  }
}

TEST_F(PasswordSheetTest, TheTwoFieldFaceComparesTheConfirmationLiterally) {
  PasswordBottomWidget* sheet = open(false, false, true);
  ASSERT_TRUE(showsFace(Face::InputWithVerify));
  EXPECT_TRUE(sheet->verifyField()->isVisible());
  QSignalSpy finished(sheet, &PasswordBottomWidget::finished);
  QTest::keyClicks(sheet->passwordField()->lineEdit(), "a+(b.*");
  sheet->passwordField()->lineEdit()->setFocus();
  sheet->submitFromKeyboard();
  EXPECT_TRUE(sheet->verifyField()->lineEdit()->hasFocus() || !sheet->isActiveWindow())
      << "enter on the first field moves on to the confirmation";
  EXPECT_EQ(finished.count(), 0);

  QTest::keyClicks(sheet->verifyField()->lineEdit(), "a+(b.x");
  EXPECT_FALSE(sheet->enterButton()->isEnabled());
  // Said as what it is, not as the length rule both entries meet.
  EXPECT_EQ(sheet->verifyField()->errorLine(), frame::tr_("settings_password_mismatch"));
  sheet->verifyField()->lineEdit()->setFocus();
  sheet->submitFromKeyboard();
  EXPECT_EQ(finished.count(), 0) << "the keyboard follows the same rule as the button";

  sheet->verifyField()->lineEdit()->backspace();
  QTest::keyClicks(sheet->verifyField()->lineEdit(), "*");
  EXPECT_FALSE(sheet->verifyField()->hasError()) << "regular-expression characters are literal";
  EXPECT_TRUE(sheet->enterButton()->isEnabled());
  // Changing the first entry checks the confirmation again.
  QTest::keyClicks(sheet->passwordField()->lineEdit(), "!");
  EXPECT_TRUE(sheet->verifyField()->hasError());
  EXPECT_FALSE(sheet->enterButton()->isEnabled());
  sheet->passwordField()->lineEdit()->backspace();
  EXPECT_TRUE(sheet->enterButton()->isEnabled());
  QTest::mouseClick(sheet->enterButton(), Qt::LeftButton);
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(plain(sheet->controller()->takePassword()), "a+(b.*");
  EXPECT_TRUE(sheet->verifyField()->text().isEmpty());
}

TEST_F(PasswordSheetTest, ARefusedPromptFallsBackToTypingInTheSameSheet) {
  unlock_->accept = false;
  PasswordBottomWidget* sheet = open(true, true, false);
  ASSERT_TRUE(showsFace(Face::DirectInput));
  EXPECT_EQ(unlock_->prompts, 1);
  EXPECT_EQ(unlock_->lastReason, QStringLiteral("Confirm it is you to unlock your wallet."));
  EXPECT_FALSE(sheet->controller()->deviceUnlockInPlay());
}

TEST_F(PasswordSheetTest, NoPromptWhenTheCallerOrTheDeviceDoesNotAllowIt) {
  open(true, false, false);
  ASSERT_TRUE(showsFace(Face::DirectInput));
  unlock_->screenLock = false;
  open(true, true, false);
  ASSERT_TRUE(showsFace(Face::DirectInput));
  EXPECT_EQ(unlock_->prompts, 0);
}

TEST_F(PasswordSheetTest, AnAcceptedPromptRegistersThenRecallsThePassword) {
  PasswordBottomWidget* sheet = open(true, true, false);
  ASSERT_TRUE(showsFace(Face::NewAuthentication));
  EXPECT_EQ(sheet->promptLabel()->text(),
            frame::tr_("wallet_send_input_new_auth_password_input_message"));
  QSignalSpy finished(sheet, &PasswordBottomWidget::finished);

  // A password that does not open the first keystore: the field is emptied.
  QTest::keyClicks(sheet->passwordField()->lineEdit(), "wrong pass");
  sheet->submitFromKeyboard();
  EXPECT_TRUE(sheet->passwordField()->text().isEmpty());
  ASSERT_TRUE(waitUntil([&] {
    const auto& shown = frame::Feedback::instance().current();
    return shown && shown->text == frame::tr_("wallet_send_input_password_check_error");
  }));
  ASSERT_TRUE(waitUntil([&] { return !frame::Feedback::instance().isProgress(); }));
  EXPECT_EQ(finished.count(), 0);
  EXPECT_EQ(sheet->shownFace(), Face::NewAuthentication);
  EXPECT_EQ(store_->values.count("authentication"), 0u);

  // The keyboard path checks and remembers exactly as the button does.
  QTest::keyClicks(sheet->passwordField()->lineEdit(), kFirstPassword);
  sheet->submitFromKeyboard();
  ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
  EXPECT_EQ(plain(sheet->controller()->takePassword()), kFirstPassword);
  EXPECT_EQ(store_->values.count("authentication"), 1u);

  // The next sheet answers by itself after the prompt.
  PasswordBottomWidget* next = open(true, true, false);
  QSignalSpy recalled(next, &PasswordBottomWidget::finished);
  ASSERT_TRUE(waitUntil([&] { return recalled.count() == 1; }));
  EXPECT_EQ(plain(next->controller()->takePassword()), kFirstPassword);
}

TEST_F(PasswordSheetTest, AFailingStoreLeavesTheWaitingFaceAfterTwoSeconds) {
  store_->failing = true;
  unlock_->accept = false;
  // When the face changes is taken from the sheet's own signal, so a busy
  // machine only makes the wait look longer, never shorter.
  QElapsedTimer sinceOpen;
  sinceOpen.start();
  PasswordBottomWidget* sheet = open(true, true, false);
  EXPECT_EQ(sheet->shownFace(), Face::Waiting);
  std::optional<qint64> leftWaiting;
  QObject::connect(sheet->controller(), &PasswordSheetController::changed, sheet, [&] {
    if (!leftWaiting && sheet->shownFace() != Face::Waiting) leftWaiting = sinceOpen.elapsed();
  });
  ASSERT_TRUE(showsFace(Face::DirectInput));
  ASSERT_TRUE(leftWaiting.has_value());
  // A coarse timer may fire up to 5 % early.
  EXPECT_GE(*leftWaiting, PasswordSheetController::kDeviceCheckWait.count() * 95 / 100);
}

// A device prompt that answers before it suspends (the screen lock's pause
// and the prompt both done at once) must still move the sheet on. It used to
// answer from inside the view's own question, which then kept the stale
// waiting face for good when the wait's timer was the last thing to happen
// (the store failing, so the check never ends by itself).
TEST_F(PasswordSheetTest, APromptThatAnswersAtOnceStillLeavesTheWaitingFace) {
  struct Case {
    const char* name;
    bool accept;
    Face expected;
  };
  const Case cases[] = {
      {"refused: the password is typed", false, Face::DirectInput},
      {"accepted, nothing remembered yet: a new password", true, Face::NewAuthentication},
  };
  pauseScreenLock_ = [](bool) -> QCoro::Task<void> { co_return; };
  store_->failing = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unlock_->accept = c.accept;
    open(true, true, false);
    EXPECT_TRUE(showsFace(c.expected));
    EXPECT_EQ(unlock_->prompts, 1) << "one prompt however often the view asks";
    view_.reset();
    bridge::Tasks::waitForIdle();
    unlock_->prompts = 0;
  }
}

// A store whose reads wait until the test lets them go.
class HeldSecretStore : public testing::FakeSecretStore {
 public:
  std::optional<std::string> read(const std::string& key) override {
    std::unique_lock lock(mutex_);
    reading_ = true;
    changed_.wait(lock, [this] { return released_; });
    return FakeSecretStore::read(key);
  }
  bool reading() {
    std::lock_guard lock(mutex_);
    return reading_;
  }
  void release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool reading_ = false;
  bool released_ = false;
};

// The sheet closes while the device check waits on the store: the check's
// answer, when it comes, must not reach the sheet that is gone (a write
// into freed memory, which the sanitizer builds catch).
TEST_F(PasswordSheetTest, ASheetClosedWhileTheStoreIsAskedIsLeftAlone) {
  auto held = std::make_shared<HeldSecretStore>();
  store_ = held;
  open(false, true, false);
  ASSERT_TRUE(waitUntil([&] { return held->reading(); }));
  const QPointer<PasswordSheetController> controller = view_->controller();
  view_.reset();
  EXPECT_FALSE(controller) << "the controller goes with its sheet";
  held->release();
  bridge::Tasks::waitForIdle();
  // The check resumes on this thread through its event loop.
  QTest::qWait(50);
  EXPECT_EQ(held->values.count("temp"), 1u) << "the probe itself ran to its end";
}

class PasswordSheetOnNavigatorTest : public PasswordSheetTest {
 protected:
  PasswordSheetOnNavigatorTest()
      : navigator_(frame::RouteTable{{"/", [] { return new QLabel("home"); }}}) {
    navigator_.resize(480, 720);
    navigator_.show();
    navigator_.reset("/");
  }
  frame::SheetFrame* frame() {
    return qobject_cast<frame::SheetFrame*>(navigator_.currentWidget());
  }
  frame::Navigator navigator_;
};

TEST_F(PasswordSheetOnNavigatorTest, AskPasswordGivesWhatWasTypedOrNothing) {
  {
    PasswordSheetOptions options;
    auto task = askPassword(options, &navigator_);
    ASSERT_TRUE(waitUntil([&] {
      auto* sheet = frame() ? qobject_cast<PasswordBottomWidget*>(frame()->content()) : nullptr;
      return sheet && sheet->shownFace() == Face::DirectInput && apptest::takesInput(sheet);
    }));
    auto* sheet = qobject_cast<PasswordBottomWidget*>(frame()->content());
    QTest::keyClicks(sheet->passwordField()->lineEdit(), "pass word");
    QTest::keyClick(sheet->passwordField()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(plain(apptest::await(std::move(task))), "pass word");
  }
  {
    PasswordSheetOptions options;
    options.inputWithVerify = true;
    auto task = askPassword(options, &navigator_);
    ASSERT_TRUE(waitUntil([&] { return frame() != nullptr && apptest::takesInput(frame()); }));
    QTest::keyClick(frame(), Qt::Key_Escape);
    EXPECT_EQ(plain(apptest::await(std::move(task))), std::nullopt);
  }
}

// The password sheet comes up right after the send's summary was confirmed:
// the second click of that double click, or a second Enter, must land on
// nothing. For longer than a double click it takes no key (nor Esc), then
// it takes them as before.
TEST_F(PasswordSheetOnNavigatorTest, AsItComesUpThePasswordSheetTakesNoKeyForLongerThanADoubleClick) {
  const int doubleClick = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  QElapsedTimer sinceOpen;
  sinceOpen.start();
  PasswordSheetOptions options;
  auto task = askPassword(options, &navigator_);
  frame::SheetFrame* opened = frame();
  ASSERT_NE(opened, nullptr);
  auto* sheet = qobject_cast<PasswordBottomWidget*>(opened->content());
  ASSERT_NE(sheet, nullptr);
  QLineEdit* field = sheet->passwordField()->lineEdit();
  QTest::keyClicks(field, "early");
  QTest::keyClick(field, Qt::Key_Return);
  QTest::keyClick(field, Qt::Key_Escape);
  apptest::spin(std::chrono::milliseconds(20));
  if (sinceOpen.elapsed() < doubleClick - 50) {
    EXPECT_EQ(navigator_.currentWidget(), opened) << "an early key closed it";
    EXPECT_TRUE(field->text().isEmpty()) << "an early key was typed";
  }
  ASSERT_TRUE(waitUntil([&] { return apptest::takesInput(sheet); }));
  EXPECT_GE(sinceOpen.elapsed(), doubleClick);
  QTest::keyClicks(field, "pass word");
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(plain(apptest::await(std::move(task))), "pass word");
}

// Every block a SecretBuffer released, as it was at the moment of release.
struct ReleasedBlock {
  const void* at;
  std::string bytes;
};
std::vector<ReleasedBlock> gReleasedBlocks;

void recordReleasedBlock(const void* data, std::size_t size) {
  gReleasedBlocks.push_back({data, std::string(static_cast<const char*>(data), size)});
}

// The password the sheet hands back lives in a buffer that is overwritten
// when it is released, and the field it was typed into is left empty.
TEST_F(PasswordSheetOnNavigatorTest, TheHandedBackPasswordIsWipedWhenReleased) {
  PasswordSheetOptions options;
  options.inputWithVerify = true;
  auto task = askPassword(options, &navigator_);
  PasswordBottomWidget* sheet = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    sheet = frame() ? qobject_cast<PasswordBottomWidget*>(frame()->content()) : nullptr;
    return sheet && sheet->shownFace() == Face::InputWithVerify && apptest::takesInput(sheet);
  }));
  QPointer<QLineEdit> first = sheet->passwordField()->lineEdit();
  QPointer<QLineEdit> second = sheet->verifyField()->lineEdit();
  QTest::mouseClick(first, Qt::LeftButton);
  QTest::keyClicks(first, "s3cret words");
  QTest::keyClick(first, Qt::Key_Return);  // on to the confirmation
  EXPECT_TRUE(second->hasFocus());
  QTest::keyClicks(second, "s3cret words");
  QTest::keyClick(second, Qt::Key_Return);
  std::optional<SecretBuffer> password = apptest::await(std::move(task));
  ASSERT_TRUE(password.has_value());
  EXPECT_EQ(password->view(), "s3cret words");
  if (first) {
    EXPECT_TRUE(first->text().isEmpty());
  }
  if (second) {
    EXPECT_TRUE(second->text().isEmpty());
  }

  const void* held = password->view().data();
  gReleasedBlocks.clear();
  setSecretReleaseHook(recordReleasedBlock);
  password.reset();
  setSecretReleaseHook(nullptr);
  const auto block = std::find_if(gReleasedBlocks.begin(), gReleasedBlocks.end(),
                                  [held](const ReleasedBlock& b) { return b.at == held; });
  ASSERT_NE(block, gReleasedBlocks.end()) << "the password's own block was released";
  EXPECT_GE(block->bytes.size(), std::string("s3cret words").size());
  EXPECT_EQ(block->bytes, std::string(block->bytes.size(), '\0'));
}

}  // namespace
}  // namespace zw::sheets
