/*
 * Types into a password field as a person would, or sets its text directly, and checks the error
 * line, the masking, the context menu and the callbacks that follow. Each test builds its fields
 * from an Options value; a test that needs a second field alters that value and builds anew rather
 * than changing the first. Tests that compare translated texts choose the locale before they build
 * a field.
 */
#include "frame/widget/password_field_ex.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <memory>

#include "frame/defines/translations.h"
#include "support/app_test_support.h"

namespace zw::frame {
namespace {

// An absent pattern and a default-constructed QString are separate cases: the first accepts any
// text, the second selects the strength rule. Folding the optional into a plain string would lose
// that difference.
struct Row {
  std::optional<QString> pattern;
  QString text;
  bool passes;
};

TEST(PasswordFieldExTest, TheErrorLineFollowsEachChangeOfTheText) {
  const std::vector<Row> table = {
      {std::nullopt, "", true},  // no pattern: ".*"
      {std::nullopt, "anything", true},
      {QString(), "Abcdef1!x", true},    // the strength rule: nine characters
      {QString(), "Abcde1!x", false},    // eight
      {QString(), "abcdef1!xy", false},  // no upper-case letter
      {"[^\\n]{4}", "abc", false},
      {"[^\\n]{4}", "abcd", true},
      {"[^\\n]{4}", "abcdef", true},  // the match may lie anywhere
      {"(", "x", false},              // not a regular expression
  };
  for (const Row& row : table) {
    PasswordFieldEx::Options options;
    options.pattern = row.pattern;
    PasswordFieldEx field(options);
    field.show();
    // Every change is validated: a first text, then the one of the row.
    field.lineEdit()->setText(QStringLiteral("seed"));
    // QLineEdit signals only a real change, so without the seed the row with an empty text would
    // trigger no validation. The seed also fails the strength rule, so "Abcdef1!x" passes only if
    // an earlier error is cleared.
    field.lineEdit()->setText(row.text);
    EXPECT_EQ(field.hasError(), !row.passes)
        << row.pattern.value_or("(none)").toStdString() << " / " << row.text.toStdString();
  }
}

TEST(PasswordFieldExTest, APassingTextRemovesTheErrorAndAnErrorTextReplacesTheFailure) {
  Translations::initialize(apptest::sourceDir() / "resources/languages", "en_US");
  PasswordFieldEx::Options options;
  options.pattern = "^[0-9]+$";
  PasswordFieldEx field(options);
  field.show();
  // The keys arrive one at a time: "1" and "12" match, "12a" does not, and Backspace returns to
  // "12", which matches again.
  QTest::keyClicks(field.lineEdit(), "12a");
  EXPECT_EQ(field.errorLine(), "Invalid password format :(");
  QTest::keyClick(field.lineEdit(), Qt::Key_Backspace);
  EXPECT_FALSE(field.hasError());

  options.errorText = "Digits only";
  PasswordFieldEx own(options);
  own.show();
  QTest::keyClicks(own.lineEdit(), "x");
  EXPECT_EQ(own.errorLine(), "Digits only");
}

TEST(PasswordFieldExTest, TheLabelAndTheFailureAreShownInTheLanguageOfTheScreens) {
  Translations::initialize(apptest::sourceDir() / "resources/languages", "ko_KR");
  PasswordFieldEx::Options options;
  options.pattern = "^[0-9]+$";
  PasswordFieldEx field(options);
  field.show();
  QTest::keyClicks(field.lineEdit(), "x");
  EXPECT_EQ(field.errorLine(), tr_("password_field_invalid_format"));
  // The equality above would also hold if both sides were English; this rules that out.
  EXPECT_NE(field.errorLine(), QString::fromUtf8(Validation::kInvalidFormat));
  // The lookup goes by object name, so renaming the label in the widget fails the test here.
  const auto* label = field.findChild<QLabel*>("passwordLabel");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), tr_("password_field_label"));
  EXPECT_NE(label->text(), "Password");

  // A pattern's syntax error is not one of the rules' failures: it stays.
  options.pattern = "(";
  PasswordFieldEx broken(options);
  broken.show();
  QTest::keyClicks(broken.lineEdit(), "x");
  EXPECT_TRUE(broken.hasError());
  EXPECT_NE(broken.errorLine(), tr_("password_field_invalid_format"));
  // The locale outlasts this test, and tests run later in the same process would otherwise start
  // in Korean.
  Translations::setLocale(Translations::kEnglish);
}

TEST(PasswordFieldExTest, TheMaskedTextCannotBeCopiedAndShowsOnlyWhileRevealIsHeld) {
  PasswordFieldEx::Options options;
  options.showVisibilityToggle = true;
  PasswordFieldEx field(options);
  field.show();
  QTest::keyClicks(field.lineEdit(), "secret-words");
  EXPECT_TRUE(field.isObscured());
  // Qt enables Copy and Cut only for a selection. Without one they would be off whatever the
  // masking, and the check while revealed relies on the same selection.
  field.lineEdit()->setSelection(0, 6);
  // What the selection menu offers: paste and select-all, never copy or cut.
  const auto offered = [&] {
    // The caller owns this menu. A new one is built per call, so its enabled actions reflect the
    // field's state at that moment.
    std::unique_ptr<QMenu> menu(field.lineEdit()->createStandardContextMenu());
    QStringList names;
    for (QAction* action : menu->actions()) {
      // "&Copy\tCtrl+C" -> "Copy"
      if (action->isEnabled()) names << action->text().section(u'\t', 0, 0).remove(u'&');
    }
    return names;
  };
  EXPECT_FALSE(offered().contains("Copy"));
  EXPECT_FALSE(offered().contains("Cut"));
  EXPECT_TRUE(offered().contains("Select All"));

  auto* reveal = field.findChild<QToolButton*>("passwordReveal");
  ASSERT_NE(reveal, nullptr);
  // Press and release are sent separately so the state in between can be checked.
  QTest::mousePress(reveal, Qt::LeftButton);
  EXPECT_FALSE(field.isObscured());
  EXPECT_TRUE(offered().contains("Copy")) << "revealed, it may be copied";
  QTest::mouseRelease(reveal, Qt::LeftButton);
  EXPECT_TRUE(field.isObscured());

  options.isPlainText = true;
  PasswordFieldEx plain(options);
  EXPECT_FALSE(plain.isObscured());
}

TEST(PasswordFieldExTest, HandingTheTextOverEmptiesTheFieldForGood) {
  PasswordFieldEx field(PasswordFieldEx::Options{});
  field.show();
  QTest::keyClicks(field.lineEdit(), "hunter2");
  EXPECT_EQ(field.takeText(), "hunter2");
  EXPECT_EQ(field.text(), "");
  // A line edit keeps an undo history, so an empty text alone does not show that the password is
  // gone.
  field.lineEdit()->undo();
  EXPECT_EQ(field.text(), "") << "undo does not bring it back";
}

TEST(PasswordFieldExTest, SubmitChangeAndLengthReachTheCaller) {
  // Declared before the field because the callbacks hold references to them and must not outlive
  // them.
  QString submitted;
  QStringList changes;
  PasswordFieldEx::Options options;
  options.maxLength = 4;
  options.onSubmitted = [&](const QString& text) { submitted = text; };
  options.onChanged = [&](const QString& text) { changes << text; };
  PasswordFieldEx field(options);
  field.show();
  // With a limit of 4, "e" and "f" leave the text as it was, so they report no change.
  QTest::keyClicks(field.lineEdit(), "abcdef");
  QTest::keyClick(field.lineEdit(), Qt::Key_Return);
  EXPECT_EQ(submitted, "abcd");
  EXPECT_EQ(changes, QStringList({"a", "ab", "abc", "abcd"}));
}

}  // namespace
}  // namespace zw::frame
