/*
 * Checks how the locale is chosen from LC_ALL, LC_MESSAGES and LANG, in that order, against a list
 * of available locales. Each row sets all three variables through ScopedEnv, so nothing from the
 * machine running the test leaks in.
 */
#include "network/config/current_locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace zw::config {
namespace {

// Sets a variable, or unsets it for null, and restores the earlier state when destroyed.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied at once, since setenv may invalidate the pointer. An empty optional means the
    // variable was unset, which differs from set but empty.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the callers pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(CurrentLocale, DeviceLocaleWhenAvailableElseEnKr) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  };
  const Case cases[] = {
      {"ko_KR.UTF-8", nullptr, nullptr, "ko_KR"}, {"fr_FR.UTF-8", nullptr, nullptr, "en_KR"},
      {nullptr, "ko_KR", "fr_FR", "ko_KR"},  // LC_MESSAGES before LANG
      {"", "", "en_US.UTF-8", "en_US"},      // empty variables are skipped
      {"C", nullptr, nullptr, "en_US"},           {nullptr, nullptr, nullptr, "en_US"},
      {"ko-KR", nullptr, nullptr, "en_KR"},  // ko_US is not in the list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcMessages ? c.lcMessages : "-") +
                 " " + (c.lang ? c.lang : "-"));
    ScopedEnv all("LC_ALL", c.lcAll), messages("LC_MESSAGES", c.lcMessages), lang("LANG", c.lang);
    EXPECT_EQ(currentLocale({"en_US", "ko_KR"}), c.expected);
  }
}

}  // namespace
}  // namespace zw::config
