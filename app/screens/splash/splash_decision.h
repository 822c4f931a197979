#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zw::screens {

// What the splash knows when it decides, each time it is laid out.
struct SplashFacts {
  SplashFacts() = default;
  bool stepsBegun = false;  // the first step ran (isCaLive)
  bool nodesLoaded = false;
  bool coinsLoaded = false;
  // The notices of the start-up reply; nothing once they were dealt with
  // (shown, or hidden for the day) or when the request did not answer 200.
  std::optional<int> popupCount;
  bool popupShowing = false;
  // Today's local date as yyyyMMdd, and the stored "do_not_show_me_today".
  int64_t today = 0;
  std::optional<std::string> hiddenUntil;
};

// One decision of the splash.
enum class SplashAction {
  Wait,                 // nothing to do yet
  ShowPopups,           // open the notice pop-ups
  DropPopupsAndLaunch,  // the day is hidden: forget the notices and launch
  Launch,               // open the wallet or the introduction
};

// The decision of one layout pass, in the splash's order: notices first
// (unless the user hid them for today), then the launch once the node list
// and the coin list are in. A pass while the pop-ups show waits.
SplashAction decideSplash(const SplashFacts& facts);

// A stored "do_not_show_me_today" read as a number; 0 when absent or not
// digits.
int64_t dateNumber(const std::optional<std::string>& text);

// Where the launch goes: the home screen when a keystore is stored, else the
// introduction.
const char* launchRoute(std::size_t keystoreCount);

}  // namespace zw::screens
