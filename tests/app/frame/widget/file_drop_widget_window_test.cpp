/*
 * Drives a dialog that takes a file by drop or through a picker, and the system picker that such
 * flows await. The fixture's open() starts the dialog's coroutine, which stores its outcome and
 * then raises a flag; the tests act on the widget and read those two fields. The system picker
 * tests work on a real QFileDialog instead, found as a child of the window it was opened over, and
 * wait for the awaiting coroutine to resume. Locale and theme reach beyond one test, so the tests
 * that change them set them again on their last line.
 */
#include "frame/widget/file_drop_widget_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "frame/defines/translations.h"
#include "frame/widget/feedback.h"
#include "frame/widget/ports.h"
#include "frame/widget/theme.h"
#include "network/config/configuration.h"
#include "support/app_test_support.h"
#include "support/contrast.h"
#include "support/file_drop_support.h"

namespace zw::frame {
namespace {

using apptest::waitUntil;

// The dialog is given extensions with their dot; the picker is expected to receive them without
// it, in this same order.
const QStringList kImages{".jpg", ".jpe", ".jpeg", ".png", ".gif"};

class FileDropWidgetWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { config::initConfig(); }
  // The toast belongs to a singleton that outlives the fixture, so one left by an earlier test is
  // cleared before toast() can read it.
  FileDropWidgetWindowTest() {
    provide<FilePicker>(stage_.navigator(), picker_);
    Feedback::instance().dismiss();
  }
  ~FileDropWidgetWindowTest() override {
    Feedback::instance().dismiss();
  }

  // Opens the dialog; it records how it ends.
  FileDropWidgetWindow* open(QStringList extensions = kImages) {
    // The task run() returns is dropped on purpose: a QCoro task starts at once and goes on after
    // its handle is gone. It writes to this fixture, which must therefore outlive it.
    run(FileDropWidgetWindow::open(std::move(extensions), std::nullopt,
                                   QStringLiteral("Pick a picture"), &stage_.navigator()));
    // EXPECT and not ASSERT, since ASSERT needs a function returning void. If no dialog appears,
    // the caller gets null.
    EXPECT_TRUE(waitUntil([&] { return stage_.fileDialog() != nullptr; }));
    return stage_.fileDialog();
  }
  // Takes the task by value, so the coroutine's own frame keeps it alive while it waits. The
  // result is stored before the flag is raised: whoever sees ended_ true can read result_.
  QCoro::Task<void> run(QCoro::Task<std::optional<QString>> dialog) {
    result_ = co_await dialog;
    ended_ = true;
  }
  // A dialog that closes is noticed early, but one that rightly stays open costs the whole half
  // second, so a false answer is the slow one.
  bool ended() {
    return waitUntil([&] { return ended_; }, std::chrono::milliseconds(500));
  }
  QString toast() const {
    const auto& current = Feedback::instance().current();
    return current ? current->text : QString();
  }

  apptest::SheetStage stage_;
  std::shared_ptr<apptest::FakeFilePicker> picker_ = std::make_shared<apptest::FakeFilePicker>();
  // Empty both while the dialog is open and after it closed without a file; ended_ tells the two
  // apart.
  std::optional<QString> result_;
  bool ended_ = false;
};

// The last extension decides, whatever its case: CODE.PNG passes, while code.png.txt is refused
// because it ends in .txt.
TEST_F(FileDropWidgetWindowTest, ADroppedFileIsTakenOnlyWithAnAllowedExtension) {
  const std::vector<std::pair<QString, bool>> cases = {
      {"/home/u/Pictures/code.png", true},   {"/home/u/Pictures/CODE.PNG", true},
      {"/home/u/Pictures/code.jpeg", true},  {"/home/u/Pictures/code.jpe", true},
      {"/home/u/Pictures/code.gif", true},   {"/home/u/Pictures/scan.JPG", true},
      {"/home/u/Pictures/notes.txt", false}, {"/home/u/Pictures/code.png.txt", false},
      {"/home/u/Pictures/code.bmp", false},  {"/home/u/Pictures/keys.zorkey", false},
  };
  for (const auto& [path, accepted] : cases) {
    SCOPED_TRACE(path.toStdString());
    // One fixture serves the whole table. Without this reset, ended() would return at once on the
    // flag left by the previous case.
    ended_ = false;
    result_.reset();
    FileDropWidgetWindow* dialog = open();
    ASSERT_NE(dialog, nullptr);
    apptest::dropFiles(dialog, {path});
    if (accepted) {
      ASSERT_TRUE(ended());
      EXPECT_EQ(result_, path);
    } else {
      EXPECT_FALSE(ended());
      EXPECT_EQ(toast(), tr_("can_not_use") + "\n" + path);
      EXPECT_EQ(Feedback::instance().current()->kind, Feedback::Kind::Error) << "gone in a second";
      // A refusal leaves the dialog open, so it is closed by hand. Its coroutine has to end before
      // the next case opens another, as both write the same two fields.
      dialog->closeButton()->click();
      ASSERT_TRUE(ended());
      EXPECT_EQ(result_, std::nullopt);
    }
  }
}

TEST_F(FileDropWidgetWindowTest, OfSeveralDroppedFilesTheFirstAcceptableOneIsTaken) {
  FileDropWidgetWindow* dialog = open();
  apptest::dropFiles(dialog, {"/tmp/a.txt", "/tmp/b.gif", "/tmp/c.png"});
  ASSERT_TRUE(ended());
  EXPECT_EQ(result_, "/tmp/b.gif");
}

TEST_F(FileDropWidgetWindowTest, ThePickerIsAskedForTheBareExtensionsWithTheLockPaused) {
  struct Case {
    std::optional<QString> answer;
    bool closes;
  };
  const std::vector<Case> cases = {
      {QStringLiteral("/home/u/code.gif"), true},
      {QStringLiteral("/home/u/readme.md"), false},  // refused: the dialog stays open
      {std::nullopt, false},                         // cancelled: nothing happens
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.value_or("<cancelled>").toStdString());
    ended_ = false;
    result_.reset();
    // The refused case leaves its toast up, and the cancelled case after it expects none.
    Feedback::instance().dismiss();
    picker_->answer = c.answer;
    picker_->calls = 0;
    FileDropWidgetWindow* dialog = open();
    // Nothing opens by itself on this desktop: the browse button does it.
    EXPECT_EQ(picker_->calls, 0);
    QTest::mouseClick(dialog->browseButton(), Qt::LeftButton);
    // The call count can reach one while the pick is still going on, so the wait also asks that
    // the lock's pause is over. Only then is it known that the pause was both taken and given
    // back.
    ASSERT_TRUE(waitUntil([&] { return picker_->calls == 1 && !apptest::screenLockPaused(); }));
    EXPECT_TRUE(picker_->lockPausedDuringPick);
    EXPECT_EQ(picker_->extensions, QStringList({"jpg", "jpe", "jpeg", "png", "gif"}));
    EXPECT_EQ(picker_->title, "Pick a picture");
    EXPECT_EQ(ended(), c.closes);
    if (c.closes) {
      EXPECT_EQ(result_, c.answer);
      continue;
    }
    // A refusal names the file in the toast; a cancelled pick must say nothing, which toast()
    // reports as an empty string.
    EXPECT_EQ(toast(), c.answer ? tr_("can_not_use") + "\n" + *c.answer : QString());
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(ended());
    EXPECT_EQ(result_, std::nullopt);
  }
}

// Without a message or title the dialog falls back to translated texts, and a given message comes
// back with its markup untouched. An empty extension list accepts no file, rather than every file.
TEST_F(FileDropWidgetWindowTest, ShowsTheCallersMessageOrItsOwn) {
  FileDropWidgetWindow own(kImages);
  EXPECT_EQ(own.message(), tr_("file_drop_dialog_message"));
  EXPECT_EQ(own.title(), tr_("file_picker_title"));
  FileDropWidgetWindow given({".zorkey"}, QStringLiteral("Drop a <b>keystore</b>"));
  EXPECT_EQ(given.message(), "Drop a <b>keystore</b>");
  EXPECT_FALSE(FileDropWidgetWindow::accepts("keys.zorkey", {}));
  EXPECT_TRUE(FileDropWidgetWindow::accepts("/b/backup_20240101000000.zorkey", {".zorkey"}));
}

// Both buttons carry white labels: in either look each is dark enough under
// its label to read (the close button's light grey gave 2.7:1). The message
// reads on the panel too: drawn in the icon's pale grey it gave 1.7:1.
TEST_F(FileDropWidgetWindowTest, ItsMessageAndBothButtonLabelsReadInEitherLook) {
  for (const Brightness look : {Brightness::Light, Brightness::Dark}) {
    FileDropWidgetWindow dialog(kImages);
    // The palette is set on this dialog alone, so both looks can be drawn without changing the
    // application's theme.
    dialog.setPalette(Theme::palette(look));
    dialog.resize(400, 300);
    dialog.show();
    QLabel* message = nullptr;
    // The label is found by its text, so the message has to be shown exactly as message() returns
    // it.
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
      if (label->text() == dialog.message()) message = label;
    }
    ASSERT_NE(message, nullptr);
    const QImage panel = dialog.grab().toImage();
    // The label's corner is mapped into the dialog's coordinates because the image is of the whole
    // dialog. The ground colour is then read one pixel inside that corner, where no letter is
    // expected.
    const QRect shown(message->mapTo(&dialog, QPoint(0, 0)), message->size());
    const QRgb panelGround = panel.pixel(shown.left() + 1, shown.top() + 1);
    EXPECT_GE(apptest::strongestContrast(panel, shown, panelGround), 4.5)
        << "the message" << (look == Brightness::Light ? " (light)" : " (dark)");
    for (QPushButton* button : {dialog.browseButton(), dialog.closeButton()}) {
      const QImage seen = button->grab().toImage();
      // Beside the label, clear of the rounded corners.
      const QRgb ground = seen.pixel(6, seen.height() / 2);
      EXPECT_GE(apptest::contrastRatio(0xFFFFFFFF, ground), 4.5)
          << button->text().toStdString() << (look == Brightness::Light ? " (light)" : " (dark)")
          << " on " << QColor(ground).name().toStdString();
    }
  }
}

// The button the keyboard is on is ringed in the look's text colour, in
// either look; the other is not: its own style would otherwise hide the mark.
TEST_F(FileDropWidgetWindowTest, TheButtonTheKeyboardIsOnIsRingedInEitherLook) {
  for (const Brightness look : {Brightness::Light, Brightness::Dark}) {
    SCOPED_TRACE(look == Brightness::Light ? "light" : "dark");
    FileDropWidgetWindow dialog(kImages);
    dialog.setPalette(Theme::palette(look));
    dialog.resize(400, 300);
    dialog.show();
    // A widget has keyboard focus only while its window is active; without this the hasFocus()
    // checks below would fail.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const QRgb ring = Theme::colors(look).text;
    for (QPushButton* focused : {dialog.browseButton(), dialog.closeButton()}) {
      // Tab is pressed until the focus arrives, four times at most, so a button that cannot be
      // reached fails the next check instead of looping for ever.
      for (int i = 0; i < 4 && !focused->hasFocus(); ++i) QTest::keyClick(&dialog, Qt::Key_Tab);
      ASSERT_TRUE(focused->hasFocus());
      for (QPushButton* button : {dialog.browseButton(), dialog.closeButton()}) {
        const QImage seen = button->grab().toImage();
        // The left edge, halfway down, clear of the rounded corners.
        const QRgb edge = seen.pixel(0, seen.height() / 2);
        // Comparing two booleans tests both directions: the focused button must have the ring
        // colour at its edge, and the other must not.
        EXPECT_EQ(edge == ring, button == focused)
            << button->text().toStdString() << " edge " << QColor(edge).name().toStdString();
      }
    }
  }
}

// A flow that asks the system's picker for one of `extensions` in
// `folder`, over `window`, and marks `resumed` when it goes on.
QCoro::Task<void> pickOver(std::shared_ptr<FilePicker> picker, QWidget* window,
                           QStringList extensions, QString folder, bool* resumed) {
  // The picker, extensions and folder are parameters by value, so they live in the coroutine's
  // frame after the caller has moved on. The flag is a bare pointer: its target must last until
  // the picker closes.
  auto picking = picker->pickFile(window, QStringLiteral("Pick a file"), extensions, folder);
  co_await std::move(picking);
  *resumed = true;
}

// The system's picker, opened over `window` as a flow opens it: its dialog
// once shown, or null.
QFileDialog* openSystemPicker(QWidget& window, QStringList extensions, const QString& folder,
                              bool& resumed) {
  // The flow runs up to its first wait and is then left to itself. Callers must close the dialog
  // and wait for `resumed` before that variable goes out of scope.
  pickOver(systemFilePicker(), &window, std::move(extensions), folder, &resumed);
  QFileDialog* dialog = nullptr;
  waitUntil([&] {
    dialog = window.findChild<QFileDialog*>();
    return dialog && dialog->isVisible();
  });
  return dialog && dialog->isVisible() ? dialog : nullptr;
}

// The system's own picker, closed as a person closes it: the flow that waits
// for it always goes on, with the file or with nothing.
TEST(SystemFilePickerTest, TheFlowGoesOnWhenThePickerCloses) {
  const std::shared_ptr<FilePicker> picker = systemFilePicker();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString file = folder.filePath(QStringLiteral("backup.zorkey"));
  {
    QFile created(file);
    ASSERT_TRUE(created.open(QIODevice::WriteOnly));
  }
  const struct {
    const char* name;
    std::function<void(QFileDialog*, QWidget* window)> close;
    std::optional<QString> expected;
  } cases[] = {
      {"Esc", [](QFileDialog* dialog, QWidget*) { QTest::keyClick(dialog, Qt::Key_Escape); },
       std::nullopt},
      {"a typed name and Enter",
       [](QFileDialog* dialog, QWidget*) {
         // This is the object name Qt gives the name field in its own widget dialog; a native
         // platform dialog would have no such child.
         auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
         // Inside this lambda ASSERT_NE leaves the lambda only, not the test.
         ASSERT_NE(name, nullptr);
         QTest::mouseClick(name, Qt::LeftButton);
         QTest::keyClicks(name, QStringLiteral("backup.zorkey"));
         QTest::keyClick(name, Qt::Key_Return);
       },
       file},
      {"the window closed under it",
       [](QFileDialog*, QWidget* window) { delete window; }, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // QPointer turns null when its widget is deleted. In the case that deletes the window, the
    // delete at the end of the loop then gets null and does nothing; in the others it frees the
    // window.
    QPointer<QWidget> window = new QWidget;
    window->resize(400, 300);
    window->show();
    // Starts as a value no case expects, so a case expecting nothing passes only if the flow
    // really stored an empty result.
    std::optional<QString> picked = QStringLiteral("<still waiting>");
    bool resumed = false;
    // The coroutine reaches its captures through the closure object, so the lambda is kept in a
    // named variable that lives until the wait for `resumed` is over.
    auto flow = [&]() -> QCoro::Task<void> {
      auto picking = picker->pickFile(window.data(), QStringLiteral("Pick a backup"),
                                      QStringList{"zorkey"}, folder.path());
      picked = co_await std::move(picking);
      resumed = true;
    };
    flow();
    QFileDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      dialog = window->findChild<QFileDialog*>();
      return dialog && dialog->isVisible();
    }));
    // The dialog is a child of the window, so deleting the window destroys the dialog too, and the
    // flow must still resume, with nothing picked.
    c.close(dialog, window.data());
    ASSERT_TRUE(waitUntil([&] { return resumed; })) << "the flow waits for ever";
    EXPECT_EQ(picked, c.expected);
    delete window.data();
  }
}

// The picker's list of file types reads as the kinds of file offered, in
// the screens' language, and still lets through only those files.
TEST(SystemFilePickerTest, TheFileTypesAreNamedAndStillFilter) {
  Translations::initialize();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // Two of the three names match, one of them in capitals, hence the two rows expected in the list
  // below.
  for (const char* name : {"code.png", "CODE2.JPG", "notes.txt"}) {
    QFile created(folder.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(created.open(QIODevice::WriteOnly));
  }
  const struct {
    std::string_view locale;
    QString filter;
  } cases[] = {
      {Translations::kEnglish, QStringLiteral("PNG, JPG files (*.png *.PNG *.jpg *.JPG)")},
      {Translations::kKorean, QStringLiteral("PNG, JPG 파일 (*.png *.PNG *.jpg *.JPG)")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale));
    Translations::setLocale(c.locale);
    QWidget window;
    window.resize(400, 300);
    window.show();
    bool resumed = false;
    QFileDialog* dialog = openSystemPicker(window, {"png", "jpg"}, folder.path(), resumed);
    ASSERT_NE(dialog, nullptr);
    // Joining the filters also proves there is just one: a second entry would show up after a bar
    // and break the comparison.
    EXPECT_EQ(dialog->nameFilters().join(u'|').toStdString(), c.filter.toStdString());
    auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(list, nullptr);
    const QModelIndex shown = list->rootIndex();
    // Qt's file system model fills in the background, so the count is waited for and not read
    // once.
    EXPECT_TRUE(waitUntil([&] { return list->model()->rowCount(shown) == 2; }))
        << list->model()->rowCount(shown) << " files listed";
    QTest::keyClick(dialog, Qt::Key_Escape);
    // The flow still holds the address of `resumed`, which belongs to this turn of the loop, so it
    // has to finish first.
    ASSERT_TRUE(waitUntil([&] { return resumed; }));
  }
  Translations::setLocale(Translations::kEnglish);
}

// Once a file is named, Open is the button in colour and Cancel the grey
// one beside it, in both looks: with every button in the look's primary,
// Cancel (alone in colour while Open was off) read as the one to press.
TEST(SystemFilePickerTest, OpenIsToldFromCancelInBothLooks) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  {
    QFile created(folder.filePath(QStringLiteral("backup.zorkey")));
    ASSERT_TRUE(created.open(QIODevice::WriteOnly));
  }
  const Brightness before = SystemColorScheme::instance().brightness();
  for (const Brightness look : {Brightness::Light, Brightness::Dark}) {
    SCOPED_TRACE(look == Brightness::Light ? "light" : "dark");
    // The picker builds its dialog itself, so the look is applied through the theme before it
    // opens, not set on the dialog as in the tests above.
    Theme::apply(look);
    QWidget window;
    window.resize(400, 300);
    window.show();
    bool resumed = false;
    QFileDialog* dialog = openSystemPicker(window, {"zorkey"}, folder.path(), resumed);
    ASSERT_NE(dialog, nullptr);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* box = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(name, nullptr);
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClicks(name, QStringLiteral("backup.zorkey"));
    QPushButton* open = box->button(QDialogButtonBox::Open);
    QPushButton* cancel = box->button(QDialogButtonBox::Cancel);
    ASSERT_NE(open, nullptr);
    ASSERT_NE(cancel, nullptr);
    // Open becomes enabled once the typed name is taken in; sampled sooner, it could still show
    // its disabled fill.
    ASSERT_TRUE(waitUntil([&] { return open->isEnabled(); }));
    // Each button's fill, left of its icon and label, inside its focus ring.
    const auto fillOf = [](QPushButton* button) {
      const QImage image = button->grab().toImage();
      return image.pixel(5, image.height() / 2);
    };
    const QRgb opening = fillOf(open);
    const QRgb cancelling = fillOf(cancel);
    EXPECT_EQ(opening, Theme::colors(look).primary);
    // Two fills are compared here, not text on its ground, so the bar is lower than the 4.5 asked
    // of the labels.
    EXPECT_GE(apptest::contrastRatio(opening, cancelling), 2.0)
        << std::hex << opening << " beside " << cancelling;
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return resumed; }));
  }
  // Puts back the brightness read before the loop, so later tests do not inherit the dark look.
  Theme::apply(before);
}

}  // namespace
}  // namespace zw::frame
