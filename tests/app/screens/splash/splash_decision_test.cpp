/*
 * Feeds hand-built facts to the splash's decision and compares the action it picks, with no window
 * or network involved. The helper builds one set of facts per table row around a fixed day, and a
 * second test pins down the date parsing and route choice by themselves.
 */
#include "screens/splash/splash_decision.h"

#include <gtest/gtest.h>

namespace zw::screens {
namespace {

using A = SplashAction;

SplashFacts facts(bool begun, bool nodes, bool coins, std::optional<int> popups,
                  std::optional<std::string> hidden = std::nullopt, bool showing = false) {
  SplashFacts f;
  f.stepsBegun = begun;
  f.nodesLoaded = nodes;
  f.coinsLoaded = coins;
  // Empty means no notice reply came, while 0 is a reply without notices; once both lists are in,
  // either one launches.
  f.popupCount = popups;
  f.hiddenUntil = std::move(hidden);
  f.popupShowing = showing;
  // Fixed so the rows don't depend on the clock: hidden until 20261212 has passed and shows,
  // 20261213 or 20270101 still hides.
  f.today = 20261213;
  return f;
}

TEST(SplashDecision, NoticesFirstThenTheLaunchOnceNodesAndCoinsAreIn) {
  struct Row {
    const char* name;
    SplashFacts facts;
    SplashAction expected;
  };
  const Row table[] = {
      {"first start, steps not begun", facts(false, false, false, std::nullopt), A::Wait},
      {"node list failed: coins never came", facts(true, false, false, std::nullopt), A::Wait},
      {"coin list failed", facts(true, true, false, std::nullopt), A::Wait},
      {"notices failed after both lists", facts(true, true, true, std::nullopt), A::Launch},
      {"reply without notices", facts(true, true, true, 0), A::Launch},
      {"notices, preference absent", facts(true, true, true, 2), A::ShowPopups},
      {"notices while they show", facts(true, true, true, 2, std::nullopt, true), A::Wait},
      {"notices hidden today", facts(true, true, true, 2, "20261213"), A::DropPopupsAndLaunch},
      {"notices hidden yesterday", facts(true, true, true, 2, "20261212"), A::ShowPopups},
      {"clock set back: hidden until a later day", facts(true, true, true, 1, "20270101"),
       A::DropPopupsAndLaunch},
      {"preference not a number", facts(true, true, true, 1, "tomorrow"), A::ShowPopups},
      {"notices hidden, lists missing: still dropped", facts(true, false, false, 1, "20261213"),
       A::DropPopupsAndLaunch},
  };
  for (const Row& row : table) EXPECT_EQ(decideSplash(row.facts), row.expected) << row.name;
}

TEST(SplashDecision, StoredDatesAndTheLaunchRoute) {
  EXPECT_EQ(dateNumber(std::nullopt), 0);
  EXPECT_EQ(dateNumber(""), 0);
  EXPECT_EQ(dateNumber("20261213"), 20261213);
  // The leading 2026 must not be taken as a date: text that isn't wholly a number gives 0.
  EXPECT_EQ(dateNumber("2026-12-13"), 0);
  // Twenty digits overflow even 64 bits, and must give 0 rather than a wrapped or clamped day.
  EXPECT_EQ(dateNumber("99999999999999999999"), 0);
  EXPECT_STREQ(launchRoute(0), "/intro");
  EXPECT_STREQ(launchRoute(1), "/wallet_main");
  EXPECT_STREQ(launchRoute(3), "/wallet_main");
}

}  // namespace
}  // namespace zw::screens
