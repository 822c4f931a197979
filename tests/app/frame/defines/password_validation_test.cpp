#include "frame/defines/password_validation.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace zw::frame {
namespace {

struct PatternCase {
  const char* pattern;
  const char* text;
  bool passes;
};

TEST(ValidationTest, PatternsAndTheStrengthRule) {
  const PatternCase cases[] = {
      {".*", "", true},
      {".*", "anything at all", true},
      // The strength rule (empty pattern): nine characters and all four classes.
      {"", "Abcdef1!x", true},
      {"", "Abcde1!x", false},    // eight characters
      {"", "abcdefg1!x", false},  // no upper-case letter
      {"", "ABCDEFG1!X", false},  // no lower-case letter
      {"", "Abcdefgh!x", false},  // no digit
      {"", "Abcdefgh1x", false},  // no special character
      {"", "Abcdefgh1-", false},  // "-" is not one of them
      {"", "Abcdefgh1\"", true},  // the double quote is
      {"", "Abcdefgh1|", true},
      {"", "", false},
      // A pattern matches anywhere unless it anchors itself.
      {"[^\n]{4}", "abc", false},
      {"[^\n]{4}", "abcd", true},
      {"[^\n]{4}", "abcdef", true},
      {"[^\n]{4}", "ab\ncd", false},
      {".{1,}", "", false},
      {".{1,}", "x", true},
      {"^ab$", "xaby", false},
  };
  for (const auto& c : cases) {
    const auto error =
        Validation::validate(QString::fromUtf8(c.pattern), QString::fromUtf8(c.text));
    EXPECT_EQ(!error.has_value(), c.passes) << "/" << c.pattern << "/ " << c.text;
    if (error) {
      EXPECT_EQ(*error, QString::fromUtf8(Validation::kInvalidFormat));
    }
  }
}

TEST(ValidationTest, ABrokenPatternFailsWithItsSyntaxError) {
  const auto error = Validation::validate(QStringLiteral("(unclosed"), QStringLiteral("x"));
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(*error, QString::fromUtf8(Validation::kInvalidFormat));
  EXPECT_FALSE(error->isEmpty());
}

TEST(ValidationTest, AConfirmationMustEqualTheFirstEntryWhateverItHolds) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"plain", "plain", true},
      {"a(b", "a(b", true},     // would not even compile as a pattern
      {"ab*", "abbb", false},   // would match as a pattern
      {"p.ss", "pass", false},  // would match as a pattern
      {"$^[]{}.*+?\\|", "$^[]{}.*+?\\|", true},
      {"secret", "secret ", false},
      {"", "", true},
  };
  for (const auto& [first, confirmation, passes] : cases) {
    EXPECT_EQ(
        !Validation::validateConfirmation(QString::fromUtf8(first), QString::fromUtf8(confirmation))
             .has_value(),
        passes)
        << first << " / " << confirmation;
  }
}

TEST(PasswordBlocTest, EachChangeReportsPassOrFailSoAPassClearsTheErrorLine) {
  PasswordBloc bloc;
  QSignalSpy passed(&bloc, &PasswordBloc::passed);
  QSignalSpy failed(&bloc, &PasswordBloc::failed);
  bloc.onPasswordChanged(QStringLiteral("[^\n]{4}"), QStringLiteral("abc"));
  bloc.onPasswordChanged(QStringLiteral("[^\n]{4}"), QStringLiteral("abcd"));
  bloc.onConfirmationChanged(QStringLiteral("abcd"), QStringLiteral("abc"));
  bloc.onConfirmationChanged(QStringLiteral("abcd"), QStringLiteral("abcd"));
  ASSERT_EQ(failed.count(), 2);
  ASSERT_EQ(passed.count(), 2);
  EXPECT_EQ(failed.at(0).at(0).toString(), QString::fromUtf8(Validation::kInvalidFormat));
  EXPECT_EQ(passed.at(0).at(0).toString(), QStringLiteral("abcd"));
  EXPECT_EQ(passed.at(1).at(0).toString(), QStringLiteral("abcd"));
}

}  // namespace
}  // namespace zw::frame
