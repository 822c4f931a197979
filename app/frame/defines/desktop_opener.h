#pragma once

#include <QString>
#include <chrono>
#include <functional>

namespace zw::frame {

// How long the desktop's opener has to say that it found nothing to open a
// page or a file with. Past it, its end says nothing more: xdg-open may have
// started the browser itself and waited for it, and then only hears how the
// browser was closed.
inline constexpr std::chrono::milliseconds kOpenerVerdict = std::chrono::seconds(10);

// Hands `argument` (a page's address, a file's path) to "xdg-open" as its
// one argument, never through a shell, and returns at once. `failed` runs
// later, on the GUI thread, when xdg-open cannot be started or ends in
// failure within `verdict` (no browser or viewer for it, or the one started
// could not open it). A wallet that quits leaves the program running.
void openWithDesktop(const QString& argument, std::function<void()> failed,
                     std::chrono::milliseconds verdict = kOpenerVerdict);

}  // namespace zw::frame
