#pragma once

class QWidget;

namespace zw::frame {

// Keeps what the keyboard reaches in sight, in every scroll area around it.
// A scroll area scrolls to a widget only when Tab moves between two of its
// own: Tab from outside it (a sheet's close mark into the first row of a
// list scrolled to its end, Shift+Tab round to the last tile) left the
// marked widget out of view, so Enter acted on something the person could
// not see. A click is left alone: what was clicked is in view already, and
// scrolling under the pointer would move the list mid-click.
// Installed once for the application; calling it again does nothing.
void keepKeyboardFocusInView();

// Scrolls every scroll area around `widget`, innermost first, until it
// shows: what the filter above does for the keyboard, for a widget that
// moved after it took the keyboard.
void bringIntoView(QWidget* widget);

}  // namespace zw::frame
