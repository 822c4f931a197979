/*
 * Holds the splash's rules as plain functions without state: facts go in, and the next action or
 * the route to open comes out.
 */
#include "screens/splash/splash_decision.h"

#include <charconv>

namespace zw::screens {

int64_t dateNumber(const std::optional<std::string>& text) {
  if (!text || text->empty()) return 0;
  int64_t value = 0;
  const char* end = text->data() + text->size();
  const auto [ptr, ec] = std::from_chars(text->data(), end, value);
  // Anything left after the number makes the whole text count as 0, as with "12a".
  if (ec != std::errc() || ptr != end) return 0;
  return value;
}

SplashAction decideSplash(const SplashFacts& facts) {
  if (facts.popupCount && *facts.popupCount > 0) {
    // A missing date reads as 0, so the notices show; a stored date equal to today hides them.
    if (facts.today > dateNumber(facts.hiddenUntil)) {
      return facts.popupShowing ? SplashAction::Wait : SplashAction::ShowPopups;
    }
    return SplashAction::DropPopupsAndLaunch;
  }
  if (facts.stepsBegun && facts.nodesLoaded && facts.coinsLoaded) return SplashAction::Launch;
  return SplashAction::Wait;
}

const char* launchRoute(std::size_t keystoreCount) {
  return keystoreCount > 0 ? "/wallet_main" : "/intro";
}

}  // namespace zw::screens
