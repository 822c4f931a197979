// A new user's way in, in the real window against the local test network:
// creating a wallet (terms, key creation, registration, backup) and
// importing a keystore file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <deque>
#include <fstream>
#include <optional>

#include "common/app_config.h"
#include "common/documents_directory.h"
#include "common/locale_platform.h"
#include "database/app_support_dir.h"
#include "database/db_config.h"
#include "frame/defines/translations.h"
#include "frame/widget/feedback.h"
#include "frame/widget/pinned_notice.h"
#include "frame/widget/ports.h"
#include "frame/widget/screen_lock_widget.h"
#include "frame/widget/sheet_host.h"
#include "frame/widget/theme.h"
#include "keystore/bitcoin.h"
#include "keystore/ethereum.h"
#include "keystore/keystores.h"
#include "keystore/scrypt_kdf_params.h"
#include "network/config/configuration.h"
#include "network/initialize/node_list.h"
#include "screens/intro/import_prompts.h"
#include "screens/intro/intro.h"
#include "screens/join/join.h"
#include "screens/join/join_create_key_widget.h"
#include "screens/join/join_terms_widget.h"
#include "screens/join/key_creation_controller.h"
#include "screens/notification/notice_dialog.h"
#include "screens/notification/notice_text.h"
#include "screens/notification/notification_popup_widget.h"
#include "screens/onboarding_test_support.h"
#include "support/contrast.h"
#include "support/focus_mark.h"
#include "support/keyboard.h"
#include "support/refused_writes.h"
#include "testnet/demo/demo_wallets.h"
#include "wallet/keystore_io/keystore_export.h"

namespace zw::screens {
namespace {

using namespace std::chrono_literals;
using apptest::waitUntil;
using test::click;

// The passwords a person would type, in the order the questions come.
class ScriptedPrompt : public wallet::PasswordPrompt {
 public:
  explicit ScriptedPrompt(std::deque<std::string> answers) : answers_(std::move(answers)) {}
  std::optional<std::string> askPassword(const wallet::PasswordQuestion&) override {
    if (answers_.empty()) return std::nullopt;
    std::string next = answers_.front();
    answers_.pop_front();
    return next;
  }

 private:
  std::deque<std::string> answers_;
};

// The person at the import: a file, then the passwords.
class FakeImportPrompts : public ImportPrompts {
 public:
  std::optional<std::filesystem::path> file;
  std::deque<QString> passwords;
  std::vector<wallet::PasswordQuestion::Purpose> asked;
  std::vector<bool> askedAgain;
  int picks = 0;

  QCoro::Task<std::optional<std::filesystem::path>> pickFile() override {
    ++picks;
    // A copy of its own: GCC 12 moves from a member named in co_return.
    std::optional<std::filesystem::path> chosen = file;
    co_return chosen;
  }
  QCoro::Task<std::optional<SecretBuffer>> askPassword(wallet::PasswordQuestion question) override {
    asked.push_back(question.purpose);
    askedAgain.push_back(question.askedAgain);
    if (passwords.empty()) co_return std::nullopt;
    SecretBuffer next(passwords.front().toStdString());
    passwords.pop_front();
    co_return next;
  }
};

class OnboardingTest : public ::testing::Test {
 protected:
  OnboardingTest() : app_(apptest::WalletAppOptions::withSplash()) {
    DocumentsDirectory::setExportFolderOverride(app_.root() / "exports");
  }
  ~OnboardingTest() override {
    keystore::ScryptKdfParams::setFreshCost({1024, 1, 1});
  }
  // A started application without the splash: the node registry is loaded
  // here, as the splash would.
  void startBeside() {
    app_.start(QStringLiteral("/coin_list_edit"));
    net::updateNodeList();
  }
  size_t storedKeystores() { return db::serviceDb()->allKeystoreList().get().size(); }
  // The page a person sees when the splash has moved on.
  void startOnTheIntroduction() {
    test::setNotices(app_, nlohmann::json::array());
    app_.start();
    ASSERT_TRUE(app_.waitForRoute("/intro"));
  }
  // From the introduction through the terms to the key form, as a person
  // goes.
  JoinCreateKeyWidget* openTheKeyForm() {
    auto* intro = test::top<Intro>(app_);
    if (intro == nullptr) return nullptr;
    click(intro->createButton());
    if (!app_.waitForRoute("/join")) return nullptr;
    auto* join = test::top<Join>(app_);
    if (join == nullptr) return nullptr;
    JoinTermsWidget* terms = join->termsPage();
    click(terms->acceptAllBox());
    click(terms->nextButton());
    if (!waitUntil([&] { return join->currentPage() == 1; })) return nullptr;
    JoinCreateKeyWidget* form = join->createKeyPage();
    return waitUntil([&] { return form->isVisible(); }) ? form : nullptr;
  }
  apptest::WalletApp app_;
};

// The introduction's title is read on the window of either look: in the
// primary colour it stood dark purple on the dark look's near-black window
// (a contrast of 2.4).
TEST(IntroLookTest, TheTitleStandsOutOfTheWindowInEitherLook) {
  const frame::Brightness before = frame::SystemColorScheme::instance().brightness();
  for (const frame::Brightness look : {frame::Brightness::Light, frame::Brightness::Dark}) {
    SCOPED_TRACE(look == frame::Brightness::Light ? "light" : "dark");
    frame::Theme::apply(look);
    QWidget window;
    window.setAutoFillBackground(true);
    auto* intro = new Intro(&window);
    window.resize(460, 800);
    intro->resize(460, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* title = intro->findChild<QLabel*>("introTitle");
    ASSERT_NE(title, nullptr);
    ASSERT_FALSE(title->text().isEmpty());
    const QImage image = window.grab().toImage();
    // The title's text, centred between the page arrows (which reach into
    // its line).
    const int textWidth = title->fontMetrics().horizontalAdvance(title->text());
    const QPoint centre = title->mapTo(&window, title->rect().center());
    const QRect area(centre.x() - textWidth / 2, centre.y() - title->height() / 2, textWidth,
                     title->height());
    const QRgb background = frame::Theme::colors(look).window;
    // Large bold text: 3 to 1 at least.
    EXPECT_GE(apptest::strongestContrast(image, area, background), 3.0);
  }
  frame::Theme::apply(before);
}

TEST_F(OnboardingTest, AKeyIsRegisteredWaitedForAndSealedUnderItsPassword) {
  startBeside();
  // The window must keep turning while scrypt runs. A cost that takes a
  // noticeable while (64 MiB), well above the tests' own.
  const keystore::ScryptCost cost{65536, 8, 1};
  keystore::ScryptKdfParams::setFreshCost(cost);
  KeyCreationController controller;
  QElapsedTimer clock;
  qint64 last = 0;
  qint64 longestGap = 0;
  QTimer beat;
  beat.setInterval(10);
  QObject::connect(&beat, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    longestGap = std::max(longestGap, now - last);
    last = now;
  });
  clock.start();
  beat.start();
  const auto keystore = apptest::await(controller.generateKey("Savings", "pass-1234"));
  beat.stop();
  ASSERT_TRUE(keystore.has_value()) << controller.lastError().toStdString();
  // A GUI thread that ran scrypt itself would stand still for a whole
  // derivation; one derivation, timed here on this machine as loaded as it
  // is, is the yardstick (a fixed limit fails a busy machine).
  QElapsedTimer derivation;
  derivation.start();
  ASSERT_FALSE(keystore->crypto.deriveKey("pass-1234").empty());
  const qint64 oneDerivation = derivation.elapsed();
  EXPECT_LT(longestGap, oneDerivation * 3 / 4)
      << "the GUI thread kept turning while scrypt ran (longest pause " << longestGap
      << " ms, one derivation " << oneDerivation << " ms)";
  EXPECT_EQ(keystore->crypto.getKdfParams().n(), cost.n);

  // The registration carried the form's values and the configured contact.
  const auto registrations =
      app_.network().network().requestsTo(app_.network().citizenRegistration().path());
  ASSERT_EQ(registrations.size(), 1u);
  const auto sent = nlohmann::ordered_json::parse(registrations[0].body);
  std::vector<std::string> keys;
  for (const auto& [key, value] : sent.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "email", "userNm", "mobileNum", "publicKeyHash",
                                            "verificationType", "country"}));
  EXPECT_EQ(sent["id"], "0000");
  EXPECT_EQ(sent["email"], "registration@testnet.invalid") << "from the server list";
  EXPECT_EQ(sent["userNm"], "Savings");
  EXPECT_EQ(sent["mobileNum"], "0000");
  EXPECT_EQ(sent["publicKeyHash"], "0x" + keystore->pubHash);
  EXPECT_EQ(sent["verificationType"], "CELL_PHONE");
  EXPECT_EQ(sent["country"], LocalePlatform::formedLocaleName());

  // The chain was asked for the registered citizen, under its zorId.
  const auto asked = app_.network().node(1).calls("citizen_getCitizenByZorID");
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back()["params"].dump(),
            nlohmann::json({"0x" + keystore->pubHash, "latest"}).dump());

  // It opens with its password, and its addresses are those of its key.
  chain::Bytes key = keystore->crypto.restoreKey("pass-1234");
  EXPECT_NO_THROW(keystore->checkPrivateKey(key));
  EXPECT_EQ(keystore->address, keystore::Ethereum::fromPrivateKey(key).address);
  ASSERT_TRUE(keystore->ethereum.has_value());
  EXPECT_EQ(keystore->ethereum->address, keystore->address);
  ASSERT_TRUE(keystore->bitcoin.has_value());
  EXPECT_EQ(keystore->bitcoin->toJson(), keystore::Bitcoin::fromPrivateKey(key).toJson());
  EXPECT_THROW(static_cast<void>(keystore->crypto.restoreKey("pass-1235")), std::exception);

  const std::string z = keystore->pubHash;  // the test service registers the hash itself
  ASSERT_TRUE(keystore->zorId.has_value());
  EXPECT_EQ(keystore->zorId->citizenId, z.substr(0, 16));
  EXPECT_EQ(keystore->zorId->accountNum, 2) << "a rest too long for an account number";
  EXPECT_EQ(keystore->name, "Savings");
  EXPECT_EQ(keystore->role, "0x1");
  EXPECT_EQ(keystore->state, "0x1");
  EXPECT_EQ(keystore->version, 4);
}

// Refused outright, or answered with no identity the wallet could be known
// by (an account id shorter than a citizen id): "could not be registered",
// at once, not "the chain did not confirm it in time" after asking the
// chain about "0x" eleven times.
TEST_F(OnboardingTest, ARefusedRegistrationMakesNoKeystoreAndSaysWhy) {
  startBeside();
  const auto withZorId = [](const char* zorId) {
    return testnet::Fault::rawBody(
        nlohmann::json{{"message", "fail"}, {"result", {{"zorId", zorId}}}}.dump());
  };
  const struct {
    const char* what;
    testnet::Fault fault;
  } cases[] = {
      {"a server error", testnet::Fault::httpStatus(500)},
      {"an empty account id", withZorId("")},
      {"0x alone", withZorId("0x")},
      {"shorter than a citizen id", withZorId("0x0123")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    app_.network().network().injectFault(app_.network().citizenRegistration().path(), c.fault);
    KeyCreationController controller;
    const auto started = std::chrono::steady_clock::now();
    const auto keystore = apptest::await(controller.generateKey("Savings", "pass-1234"));
    EXPECT_FALSE(keystore.has_value());
    EXPECT_EQ(controller.lastError(), "join_create_failed");
    EXPECT_LT(std::chrono::steady_clock::now() - started, 4s) << "the chain was polled";
    EXPECT_EQ(storedKeystores(), 0u);
    app_.network().network().clearFaults();
  }
}

// The password handed over is overwritten where it lies, whichever way the
// creation ends: clearing a detached copy would leave its characters in the
// buffer that another holder of the same text still points at.
TEST_F(OnboardingTest, TheHandedOverPasswordIsOverwrittenWhereItLies) {
  startBeside();
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "a refused registration" : "a sealed keystore");
    if (refused) {
      app_.network().network().injectFault(app_.network().citizenRegistration().path(),
                                           testnet::Fault::httpStatus(500), 1);
    }
    QString typed = QString::fromLatin1("pass-1234");
    const QString held = typed;
    KeyCreationController controller;
    const auto keystore = apptest::await(controller.generateKey("Savings", std::move(typed)));
    EXPECT_EQ(keystore.has_value(), !refused) << controller.lastError().toStdString();
    EXPECT_EQ(held, QString(9, QChar(0)));
  }
}

TEST_F(OnboardingTest, ANewUserCreatesAWalletFromAnEmptyFolderAndLandsOnTheHomeScreen) {
  startOnTheIntroduction();
  auto* intro = test::top<Intro>(app_);
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(intro->pages()->count(), 1);
  click(intro->createButton());
  ASSERT_TRUE(app_.waitForRoute("/join"));
  auto* join = test::top<Join>(app_);
  ASSERT_NE(join, nullptr);
  JoinTermsWidget* terms = join->termsPage();
  EXPECT_FALSE(terms->nextButton()->isEnabled());

  // Reading the privacy policy and accepting it ticks its box.
  click(terms->viewButton(TermsDocument::PrivacyPolicy));
  TermsContentWidget* sheet = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    auto* frame = qobject_cast<frame::SheetFrame*>(app_.navigator().currentWidget());
    sheet = frame ? qobject_cast<TermsContentWidget*>(frame->content()) : nullptr;
    return sheet != nullptr;
  }));
  // Its text is a stop of the keyboard (to scroll it), marked like the rest.
  QApplication::setActiveWindow(&app_.window());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app_.window()));
  auto* document = sheet->findChild<QWidget*>("termsDocument");
  ASSERT_NE(document, nullptr);
  document->setFocus(Qt::TabFocusReason);
  const std::vector<QWidget*> stops = apptest::tabRound(app_.window(), document, 6);
  EXPECT_NE(std::find(stops.begin(), stops.end(), sheet->acceptButton()), stops.end());
  click(sheet->acceptButton());
  ASSERT_TRUE(waitUntil([&] { return terms->agreement().accepted(TermsDocument::PrivacyPolicy); }));
  ASSERT_TRUE(waitUntil([&] { return app_.navigator().currentWidget() == join; }));
  EXPECT_FALSE(terms->nextButton()->isEnabled());
  click(terms->acceptAllBox());
  EXPECT_TRUE(terms->agreement().allAgrees());
  click(terms->nextButton());
  ASSERT_TRUE(waitUntil([&] { return join->currentPage() == 1; }));

  JoinCreateKeyWidget* form = join->createKeyPage();
  ASSERT_TRUE(waitUntil([&] { return form->isVisible(); }));
  QTest::keyClicks(form->nameField()->lineEdit(), "Daily");
  // The confirmation stays where the person aims as the line above it
  // comes: it moved down a line under the pointer at the first character.
  const auto confirmationTop = [form] {
    return form->confirmationField()->lineEdit()->mapTo(form, QPoint(0, 0)).y();
  };
  const int before = confirmationTop();
  QTest::keyClicks(form->passwordField()->lineEdit(), "abc");
  EXPECT_EQ(form->passwordField()->errorLine(), "Enter at least four characters.")
      << "three characters are too few";
  apptest::settleEvents();
  EXPECT_EQ(confirmationTop(), before);
  QTest::keyClicks(form->passwordField()->lineEdit(), "d");
  EXPECT_FALSE(form->passwordField()->hasError());
  QTest::keyClicks(form->confirmationField()->lineEdit(), "abce");
  // Under a confirmation of the right length that differs, the words say so.
  EXPECT_EQ(form->confirmationField()->errorLine(), "The two passwords differ.");
  EXPECT_FALSE(form->createButton()->isEnabled());
  QTest::keyClick(form->confirmationField()->lineEdit(), Qt::Key_Backspace);
  QTest::keyClicks(form->confirmationField()->lineEdit(), "d");
  EXPECT_FALSE(form->confirmationField()->hasError());
  ASSERT_TRUE(form->createButton()->isEnabled());
  click(form->createButton());

  // Stored, backed up, restarted at the splash, and on to the home screen.
  ASSERT_TRUE(app_.waitForRoute("/wallet_main"));
  EXPECT_EQ(app_.navigator().routeNames(), QStringList({"/wallet_main"}));
  const auto rows = db::serviceDb()->allKeystoreList().get();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].priority, 0) << "the first keystore";
  const keystore::Keystore stored = keystore::Keystore::fromJson(Json::parse(rows[0].body));
  EXPECT_EQ(stored.name, "Daily");
  EXPECT_NO_THROW(static_cast<void>(stored.crypto.restoreKey("abcd")));

  std::vector<std::filesystem::path> backups;
  for (const auto& entry : std::filesystem::directory_iterator(app_.root() / "exports")) {
    backups.push_back(entry.path());
  }
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(backups[0].filename().string().rfind("backup_", 0), 0u);
  EXPECT_EQ(std::filesystem::status(backups[0]).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_TRUE(backupHolds(backups[0], stored));

  // Where the backup went stays on the home screen, past the toasts and
  // the restart, until the person says they have seen it (Enter).
  frame::PinnedNoticeLayer* notice = app_.window().screenLock().noticeLayer();
  ASSERT_TRUE(notice->isVisible());
  // Shown with places to break between its parts (zero-width spaces).
  EXPECT_EQ(
      notice->findChild<QTextEdit*>("pinnedNoticeDetail")->toPlainText().remove(QChar(0x200B)),
      QString::fromStdString(backups[0].string()));
  EXPECT_TRUE(notice->findChild<QLabel*>("pinnedNoticeText")
                  ->text()
                  .contains(QString::fromStdString(backups[0].filename().string())));
  apptest::spin(2500ms);
  EXPECT_TRUE(notice->isVisible());
  // It kept the keyboard through the restart: the Enter is the card's, not
  // the home's beneath it.
  QApplication::setActiveWindow(&app_.window());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app_.window()));
  QWidget* focused = QApplication::focusWidget();
  ASSERT_TRUE(notice->isAncestorOf(focused))
      << (focused ? focused->metaObject()->className() : "none");
  QTest::keyClick(focused, Qt::Key_Return);
  EXPECT_FALSE(notice->isVisible());
  EXPECT_EQ(app_.navigator().routeNames(), QStringList({"/wallet_main"}));
}

// A failed creation says why, and the form takes the next attempt: the
// passwords typed again enable "create", and that creation goes through.
TEST_F(OnboardingTest, AFailedCreationLeavesTheFormReadyForTheNextAttempt) {
  startOnTheIntroduction();
  JoinCreateKeyWidget* form = openTheKeyForm();
  ASSERT_NE(form, nullptr);
  // The registration service refuses the first request only.
  app_.network().network().injectFault(app_.network().citizenRegistration().path(),
                                       testnet::Fault::httpStatus(500), 1);
  QTest::keyClicks(form->nameField()->lineEdit(), "Daily");
  QTest::keyClicks(form->passwordField()->lineEdit(), "abcd");
  QTest::keyClicks(form->confirmationField()->lineEdit(), "abcd");
  ASSERT_TRUE(form->createButton()->isEnabled());
  click(form->createButton());

  const auto& shown = frame::Feedback::instance().current();
  ASSERT_TRUE(waitUntil([&] {
    return shown && shown->kind == frame::Feedback::Kind::Error;
  }));
  EXPECT_EQ(shown->text, frame::tr_("join_create_failed"));
  EXPECT_EQ(storedKeystores(), 0u);
  EXPECT_EQ(form->nameField()->text(), "Daily") << "the name stays";
  EXPECT_TRUE(form->passwordField()->text().isEmpty()) << "the passwords do not";
  EXPECT_FALSE(form->createButton()->isEnabled());

  QTest::keyClicks(form->passwordField()->lineEdit(), "abcd");
  EXPECT_FALSE(form->createButton()->isEnabled()) << "the confirmation is still empty";
  QTest::keyClicks(form->confirmationField()->lineEdit(), "abcd");
  ASSERT_TRUE(form->createButton()->isEnabled());
  // Enter in the confirmation creates, as the button does.
  QTest::keyClick(form->confirmationField()->lineEdit(), Qt::Key_Return);
  ASSERT_TRUE(app_.waitForRoute("/wallet_main"));
  ASSERT_EQ(storedKeystores(), 1u);
  EXPECT_EQ(
      app_.network().network().requestsTo(app_.network().citizenRegistration().path()).size(),
      2u);
}

// The registry took the new key but the chain never learnt of the citizen:
// the person is not told that the registration failed, since it did not.
TEST_F(OnboardingTest, ARegistrationTheChainDoesNotConfirmIsNotCalledRefused) {
  startOnTheIntroduction();
  JoinCreateKeyWidget* form = openTheKeyForm();
  ASSERT_NE(form, nullptr);
  app_.network().citizenRegistration().onRegistered(
      [](const std::string&, const nlohmann::json&) {});
  QTest::keyClicks(form->nameField()->lineEdit(), "Daily");
  QTest::keyClicks(form->passwordField()->lineEdit(), "abcd");
  QTest::keyClicks(form->confirmationField()->lineEdit(), "abcd");
  click(form->createButton());

  const auto& shown = frame::Feedback::instance().current();
  ASSERT_TRUE(waitUntil([&] { return shown && shown->kind == frame::Feedback::Kind::Error; }, 20s));
  EXPECT_EQ(shown->text, frame::tr_("join_create_unconfirmed"));
  EXPECT_EQ(app_.network().citizenRegistration().citizens().size(), 1u);
  EXPECT_EQ(storedKeystores(), 0u);
}

// From the registration until the keystore is stored the window does not
// close: the server knows the citizen by the new key alone, which a wallet
// closed meanwhile would lose. It says why under the progress, and closes
// as usual once the wallet is stored.
TEST_F(OnboardingTest, TheWindowStaysOpenUntilANewKeyIsStored) {
  startOnTheIntroduction();
  JoinCreateKeyWidget* form = openTheKeyForm();
  ASSERT_NE(form, nullptr);
  // Closed for real at the end: the test's window is shown again after.
  QApplication::setQuitOnLastWindowClosed(false);
  testnet::TestNetwork& network = app_.network().network();
  struct ShownAgain {
    apptest::WalletApp& app;
    ~ShownAgain() {
      app.network().network().setReplyDelay(0ms);
      app.window().show();
      QApplication::setQuitOnLastWindowClosed(true);
    }
  } shownAgain{app_};
  QTest::keyClicks(form->nameField()->lineEdit(), "Daily");
  QTest::keyClicks(form->passwordField()->lineEdit(), "abcd");
  QTest::keyClicks(form->confirmationField()->lineEdit(), "abcd");
  ASSERT_TRUE(form->createButton()->isEnabled());
  // A distant server: the registration takes a while.
  network.setReplyDelay(700ms);
  click(form->createButton());
  ASSERT_TRUE(waitUntil(
      [&] { return !network.requestsTo(app_.network().citizenRegistration().path()).empty(); }));

  const QString reason =
      QStringLiteral("Your new wallet is being made. The wallet can be closed once it is stored.");
  QApplication::setActiveWindow(&app_.window());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app_.window()));
  QTest::keyClick(&app_.window(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(app_.window().close()) << "the close button's request was granted";
  EXPECT_TRUE(app_.window().isVisible());
  EXPECT_EQ(storedKeystores(), 0u) << "stored before the closes came";
  const auto& shown = frame::Feedback::instance().current();
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->kind, frame::Feedback::Kind::Progress);
  EXPECT_EQ(shown->text, frame::tr_("processing") + QStringLiteral("\n\n") + reason);

  ASSERT_TRUE(app_.waitForRoute("/wallet_main"));
  EXPECT_EQ(storedKeystores(), 1u);
  QTest::keyClick(&app_.window(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(app_.window().isVisible())
      << "Ctrl+Q did not close the window once the wallet was stored";
}

// The close mark of either page leaves the creation for the introduction,
// with nothing stored.
TEST_F(OnboardingTest, TheCloseMarkOfEitherPageLeavesForTheIntroduction) {
  startOnTheIntroduction();
  JoinCreateKeyWidget* form = openTheKeyForm();
  ASSERT_NE(form, nullptr);
  QTest::keyClicks(form->nameField()->lineEdit(), "Daily");
  click(form->closeButton());
  ASSERT_TRUE(app_.waitForRoute("/intro"));

  click(test::top<Intro>(app_)->createButton());
  ASSERT_TRUE(app_.waitForRoute("/join"));
  click(test::top<Join>(app_)->termsPage()->closeButton());
  ASSERT_TRUE(app_.waitForRoute("/intro"));
  EXPECT_EQ(app_.navigator().routeNames(), QStringList({"/intro"}));
  EXPECT_EQ(storedKeystores(), 0u);
}

// In a wide window both pages keep a readable column at the left: a
// document's "View" stays beside its title and the fields and the button
// are no wider than a page's column; in the window's first width they
// fill it.
TEST_F(OnboardingTest, InAWideWindowThePagesKeepAReadableColumn) {
  startOnTheIntroduction();
  click(test::top<Intro>(app_)->createButton());
  ASSERT_TRUE(app_.waitForRoute("/join"));
  auto* join = test::top<Join>(app_);
  ASSERT_NE(join, nullptr);
  const auto rightEdge = [join](const QWidget* w) {
    return w->mapTo(join, QPoint(w->width(), 0)).x();
  };
  const int column = frame::AppWindow::kPageMaxWidth;
  const int first = frame::AppWindow::kInitialWidth;
  for (const int width : {1400, first}) {
    SCOPED_TRACE(width);
    app_.window().resize(width, frame::AppWindow::kInitialHeight);
    ASSERT_TRUE(waitUntil([&] { return join->width() == width; }));
    apptest::settleEvents();
    JoinTermsWidget* terms = join->termsPage();
    const int view = rightEdge(terms->viewButton(TermsDocument::TermsOfUse));
    const int next = rightEdge(terms->nextButton());
    if (width > column) {
      EXPECT_LE(view, column);
      EXPECT_LE(next, column);
    } else {
      EXPECT_GE(view, width - 40) << "the link stays at the row's end";
      EXPECT_GE(next, width - 40);
    }
  }
  click(join->termsPage()->acceptAllBox());
  click(join->termsPage()->nextButton());
  ASSERT_TRUE(waitUntil([&] { return join->currentPage() == 1; }));
  JoinCreateKeyWidget* form = join->createKeyPage();
  // The form has slid all the way in.
  ASSERT_TRUE(waitUntil([&] { return form->isVisible() && form->x() == 0; }));
  for (const int width : {first, 1400}) {
    SCOPED_TRACE(width);
    app_.window().resize(width, frame::AppWindow::kInitialHeight);
    ASSERT_TRUE(waitUntil([&] { return join->width() == width && form->width() == width; }));
    apptest::settleEvents();
    for (const QWidget* w : {static_cast<const QWidget*>(form->nameField()),
                             static_cast<const QWidget*>(form->createButton())}) {
      if (width > column) {
        EXPECT_LE(rightEdge(w), column) << w->objectName().toStdString();
      } else {
        EXPECT_GE(rightEdge(w), width - 40) << w->objectName().toStdString();
      }
    }
  }
}

// A new wallet restarts the application at the splash, which runs its steps
// afresh: the start-up request is posted again and the day's notices show
// again before the home screen, unless the person hid them for today at the
// first start. (The home screen then asks once more, for its badge.)
class NoticesAfterANewWalletTest : public OnboardingTest,
                                   public ::testing::WithParamInterface<bool> {
 protected:
  NotificationPopupWidget* popup() {
    auto* dialog = qobject_cast<NoticeDialog*>(app_.navigator().currentWidget());
    return dialog ? qobject_cast<NotificationPopupWidget*>(dialog->content()) : nullptr;
  }
};

TEST_P(NoticesAfterANewWalletTest, ShowAgainUnlessHiddenForToday) {
  const bool hiddenForToday = GetParam();
  test::setNotices(app_, {test::localNotice(app_.network(), "Maintenance", "WEB",
                                            "https://wallet.example/notice/7")});
  const std::string initPath = app_.network().appService().initPath();
  app_.start();
  ASSERT_TRUE(waitUntil([&] { return popup() != nullptr; })) << "the first start's notices";
  click(hiddenForToday ? popup()->doNotShowTodayButton() : popup()->closeButton());
  ASSERT_TRUE(app_.waitForRoute("/intro"));
  EXPECT_EQ(app_.network().network().requestsTo(initPath).size(), 1u);

  JoinCreateKeyWidget* form = openTheKeyForm();
  ASSERT_NE(form, nullptr);
  QTest::keyClicks(form->nameField()->lineEdit(), "Daily");
  QTest::keyClicks(form->passwordField()->lineEdit(), "abcd");
  QTest::keyClicks(form->confirmationField()->lineEdit(), "abcd");
  click(form->createButton());

  // The card saying where the backup went comes first and alone: the
  // restarted splash holds its notices until the card is put away (they
  // opened at once, their mask over the window and the card above it).
  frame::PinnedNoticeLayer* card = app_.window().screenLock().noticeLayer();
  ASSERT_TRUE(waitUntil([&] { return card->isVisible(); })) << "where the backup went";
  bool stacked = false;
  waitUntil(
      [&] {
        stacked = stacked || popup() != nullptr;
        return stacked || app_.navigator().routeNames() == QStringList({"/wallet_main"});
      },
      1500ms);
  EXPECT_FALSE(stacked) << "the notices opened under the backup's card";
  ASSERT_TRUE(card->isVisible());
  QApplication::setActiveWindow(&app_.window());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app_.window()));
  ASSERT_TRUE(card->isAncestorOf(QApplication::focusWidget())) << "the card has the keyboard";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_FALSE(card->isVisible());

  // Until the home screen: whether the notices showed on the way.
  bool shownAgain = false;
  const auto atHome = [&] {
    if (popup() != nullptr) {
      shownAgain = true;
      return true;
    }
    return app_.navigator().routeNames() == QStringList({"/wallet_main"});
  };
  ASSERT_TRUE(waitUntil(atHome));
  EXPECT_EQ(shownAgain, !hiddenForToday);
  if (shownAgain) {
    EXPECT_EQ(app_.navigator().routeNames().first(), "/") << "the launch waits for them";
    EXPECT_EQ(popup()->pages()->count(), 1);
    EXPECT_EQ(app_.network().network().requestsTo(initPath).size(), 2u)
        << "the restarted splash asked for them again";
    click(popup()->closeButton());
    ASSERT_TRUE(app_.waitForRoute("/wallet_main"));
  }
  EXPECT_EQ(app_.navigator().routeNames(), QStringList({"/wallet_main"}));
  EXPECT_EQ(storedKeystores(), 1u);
}

INSTANTIATE_TEST_SUITE_P(FirstStart, NoticesAfterANewWalletTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("HiddenForToday")
                                             : std::string("Closed");
                         });

TEST_F(OnboardingTest, AStoredKeystoreGetsThePriorityAfterTheLastAndABackupIsCheckedByReading) {
  app_.storeDemoWallets();
  test::setNotices(app_, nlohmann::json::array());
  startBeside();
  const size_t before = storedKeystores();
  KeyCreationController controller;
  auto keystore = apptest::await(controller.generateKey("Third", "pass-1234"));
  ASSERT_TRUE(keystore.has_value());
  int64_t highest = -1;
  for (const auto& row : db::serviceDb()->allKeystoreList().get()) {
    highest = std::max<int64_t>(highest, row.priority.value_or(0));
  }
  ASSERT_TRUE(apptest::await(controller.postCreate(*keystore)));
  ASSERT_TRUE(controller.backupFile().has_value());
  const auto row = db::serviceDb()->findKeystore(keystore->pubHash).getSingle();
  EXPECT_EQ(row.priority, highest + 1);
  EXPECT_EQ(storedKeystores(), before + 1);

  // What a reader checks: the very keystore, nothing else.
  keystore::Keystore other = *keystore;
  other.name = "Changed";
  EXPECT_TRUE(backupHolds(*controller.backupFile(), *keystore));
  EXPECT_FALSE(backupHolds(*controller.backupFile(), other));
  EXPECT_FALSE(backupHolds(app_.root() / "missing.zorkey", *keystore));
  ASSERT_TRUE(app_.waitForRoute("/wallet_main")) << "restarted at the splash";
}

// The introduction's buttons answer Enter from the keyboard as a click:
// Tab to "import" and Return, and the file dialog opens (closed here: the
// introduction stays); Tab to "create" and keypad Enter, and the terms
// follow, once.
TEST_F(OnboardingTest, TheIntroductionsButtonsAnswerEnter) {
  startOnTheIntroduction();
  auto prompts = std::make_shared<FakeImportPrompts>();
  frame::provide<ImportPrompts>(app_.window(), prompts);
  auto* intro = test::top<Intro>(app_);
  ASSERT_NE(intro, nullptr);
  QApplication::setActiveWindow(&app_.window());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app_.window()));

  ASSERT_NO_FATAL_FAILURE(apptest::tabTo(intro->importButton()));
  apptest::pressKey(Qt::Key_Return);
  ASSERT_TRUE(apptest::waitUntil([&] { return prompts->picks > 0; }));
  apptest::spin(std::chrono::milliseconds(100));
  EXPECT_EQ(prompts->picks, 1);
  EXPECT_EQ(app_.navigator().routeNames(), QStringList({"/intro"}));

  ASSERT_NO_FATAL_FAILURE(apptest::tabTo(intro->createButton()));
  apptest::pressKey(Qt::Key_Enter, Qt::KeypadModifier);
  ASSERT_TRUE(app_.waitForRoute("/join"));
  apptest::spin(std::chrono::milliseconds(100));
  EXPECT_EQ(app_.navigator().routeNames(), QStringList({"/intro", "/join"}));
  EXPECT_EQ(prompts->picks, 1);
}

TEST_F(OnboardingTest, AKeystoreFileMadeByExportIsImportedFromTheIntroduction) {
  // A file as another installation exports it.
  app_.storeDemoWallets();
  config::initConfig();
  std::vector<keystore::Keystore> keystores;
  for (const auto& row : db::serviceDb()->allKeystoreList().get()) {
    keystores.push_back(keystore::Keystore::fromJson(Json::parse(row.body)));
  }
  ASSERT_GE(keystores.size(), 2u);
  // The second demo wallet as it is stored, under the wallet's password.
  const Json underAnotherPassword = keystores[1].toJson();
  keystores.resize(1);
  ScriptedPrompt exportPrompt(
      std::deque<std::string>{testnet::DemoData::kPassword, "file-pass", "file-pass"});
  const auto exported = wallet::KeystoreExport(wallet::ExportFileWriter(app_.root() / "elsewhere"))
                            .exportKeystoreToPlatformFileSystem(keystores, exportPrompt);
  ASSERT_TRUE(exported.path.has_value());
  db::serviceDb()->keystore().deleteAll();
  ASSERT_EQ(storedKeystores(), 0u);

  startOnTheIntroduction();
  auto prompts = std::make_shared<FakeImportPrompts>();
  frame::provide<ImportPrompts>(app_.window(), prompts);
  auto* intro = test::top<Intro>(app_);
  ASSERT_NE(intro, nullptr);

  using Purpose = wallet::PasswordQuestion::Purpose;
  // A wrong file password is asked again; given none then, the person
  // left: nothing is said, and the introduction stays. The same when the
  // file dialog is closed. A file that is no keystore file is refused.
  prompts->file = *exported.path;
  prompts->passwords = {"wrong-pass"};
  frame::Feedback::instance().dismiss();
  apptest::await(intro->importKeystore());
  EXPECT_FALSE(frame::Feedback::instance().current().has_value());
  EXPECT_EQ(app_.navigator().currentName(), "/intro");
  EXPECT_EQ(storedKeystores(), 0u);
  EXPECT_EQ(prompts->asked,
            (std::vector<Purpose>{Purpose::ImportFilePassword, Purpose::ImportFilePassword}));
  EXPECT_EQ(prompts->askedAgain, (std::vector<bool>{false, true}));

  const std::filesystem::path foreign = app_.root() / "foreign.zorkey";
  std::ofstream(foreign) << R"({"not": "a keystore"})";
  // The exported keystore with a second one the file's password does not open.
  const std::filesystem::path mixed = app_.root() / "mixed.zorkey";
  Json both = Json::parse(apptest::readText(exported.path->string()));
  both.push_back(underAnotherPassword);
  std::ofstream(mixed) << both.dump();
  const struct {
    const char* what;
    std::optional<std::filesystem::path> file;
    std::deque<QString> passwords;
    std::optional<QString> said;
    bool diskFull = false;
  } ends[] = {
      {"the file dialog closed", std::nullopt, {}, std::nullopt},
      {"no keystore file",
       foreign,
       {},
       frame::tr_("can_not_use") + u'\n' + QString::fromStdString(foreign.string()) + u'\n' +
           frame::tr_("importing_keystores_file_not_keystores")},
      // Both passwords typed were right: the file's wallets are not all
      // under one password.
      {"a keystore under another password",
       mixed,
       {"file-pass", "new-wallet-pass"},
       frame::tr_("importing_keystores_passwords_differ")},
      // The file is good: a person told otherwise may throw a good backup
      // away.
      {"a good file whose wallets cannot be stored",
       *exported.path,
       {"file-pass", "new-wallet-pass"},
       frame::tr_("importing_keystores_store_fail"),
       true},
  };
  for (const auto& end : ends) {
    SCOPED_TRACE(end.what);
    std::optional<apptest::RefusedWrites> full;
    if (end.diskFull) {
      full.emplace(
          db::applicationSupportDirectory() / (zw::toString(config::network()) + "_sdb.db"),
          "keystore");
    }
    prompts->file = end.file;
    prompts->passwords = end.passwords;
    frame::Feedback::instance().dismiss();
    apptest::await(intro->importKeystore());
    const auto& current = frame::Feedback::instance().current();
    EXPECT_EQ(current ? std::optional<QString>(current->text) : std::nullopt, end.said);
    EXPECT_EQ(app_.navigator().currentName(), "/intro");
    EXPECT_EQ(storedKeystores(), 0u);
  }
  prompts->file = *exported.path;

  // A wrong one, then the right one: the import goes on without starting over,
  // and while it works it says so.
  prompts->asked.clear();
  prompts->askedAgain.clear();
  prompts->passwords = {"wrong-pass", "file-pass", "new-wallet-pass"};
  QStringList progressShown;
  const QMetaObject::Connection watch =
      QObject::connect(&frame::Feedback::instance(), &frame::Feedback::changed, [&] {
        const frame::Feedback& feedback = frame::Feedback::instance();
        if (feedback.isProgress()) progressShown << feedback.current()->text;
      });
  apptest::await(intro->importKeystore());
  QObject::disconnect(watch);
  ASSERT_FALSE(progressShown.isEmpty());
  for (const QString& text : progressShown) {
    EXPECT_EQ(text, frame::tr_("importing_keystores"));
  }
  EXPECT_EQ(prompts->asked,
            (std::vector<Purpose>{Purpose::ImportFilePassword, Purpose::ImportFilePassword,
                                  Purpose::ImportNewWalletPassword}));
  EXPECT_EQ(prompts->askedAgain, (std::vector<bool>{false, true, false}));
  ASSERT_TRUE(app_.waitForRoute("/wallet_main"));
  EXPECT_EQ(app_.navigator().routeNames(), QStringList({"/wallet_main"}))
      << "nothing left beneath the home screen";
  const auto rows = db::serviceDb()->allKeystoreList().get();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].pubHash, keystores[0].pubHash);
  const auto imported = keystore::Keystore::fromJson(Json::parse(rows[0].body));
  EXPECT_NO_THROW(static_cast<void>(imported.crypto.restoreKey("new-wallet-pass")));
}

}  // namespace
}  // namespace zw::screens
