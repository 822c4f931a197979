// Keys as a person presses them: each goes where the keyboard is at the
// moment it arrives, as the window system hands it over.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <functional>

#include "frame/widget/feedback.h"
#include "support/app_test_support.h"

namespace zw::apptest {

// The widget that holds the keyboard, else the active window.
inline QWidget* keyboardAt() {
  if (QWidget* focused = QApplication::focusWidget()) return focused;
  return QApplication::activeWindow();
}

// Until no masked progress is up: it takes every key, so a person waits for
// it to go before pressing one. A screen may put it up again at any time
// while it loads.
inline void waitUnveiled() {
  ASSERT_TRUE(waitUntil([] { return !frame::Feedback::instance().isVeiled(); }))
      << "a masked progress stayed up";
}

// Tab, as a person presses it, until `target` holds the keyboard.
inline void tabTo(QWidget* target) {
  for (int i = 0; i < 20 && !target->hasFocus(); ++i) {
    ASSERT_NO_FATAL_FAILURE(waitUnveiled());
    QWidget* at = keyboardAt();
    ASSERT_NE(at, nullptr);
    QTest::keyClick(at, Qt::Key_Tab);
  }
  ASSERT_TRUE(target->hasFocus());
}

// A key pressed and let go.
inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* at = keyboardAt();
  ASSERT_NE(at, nullptr);
  QTest::keyClick(at, key, modifiers);
}

// How a held key's repeats reach the window. The X11 platform marks a
// repeat as one only when it finds its press already queued behind its
// release; many arrive as a plain release and press of the same moment.
enum class RepeatMarks { Marked, Unmarked };

namespace detail {

// The window system's clock, in milliseconds, as X11 stamps key events.
inline quint64& windowClock() {
  static quint64 clock = 1'000'000;
  return clock;
}

// A key event stamped with the window system's clock, to wherever the
// keyboard is, as the window system hands it over.
inline void sendStamped(bool press, Qt::Key key, Qt::KeyboardModifiers modifiers,
                        const QString& text) {
  QWidget* at = keyboardAt();
  ASSERT_NE(at, nullptr);
  QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers, text, false);
  event.setTimestamp(windowClock());
  QApplication::sendEvent(at, &event);
}

}  // namespace detail

// `key` held down: its press, then auto-repeats (a release and a press each,
// as a keyboard sends them about 30 ms apart, each to wherever the keyboard
// is by then) until `until` holds, if given, and `repeats` more; then its
// release.
inline void holdKey(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text, int repeats,
                    const std::function<bool()>& until = nullptr,
                    RepeatMarks marks = RepeatMarks::Marked) {
  quint64& clock = detail::windowClock();
  auto send = [&](bool press, bool repeat) {
    if (marks == RepeatMarks::Unmarked) {
      detail::sendStamped(press, key, modifiers, text);
      return;
    }
    QWidget* at = keyboardAt();
    ASSERT_NE(at, nullptr);
    QTest::simulateEvent(at, press, key, modifiers, text, repeat);
  };
  auto repeat = [&] {
    spin(std::chrono::milliseconds(30));
    clock += 30;
    send(false, true);
    send(true, true);
  };
  clock += 1000;
  send(true, false);
  if (until) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (!until()) {
      ASSERT_TRUE(std::chrono::steady_clock::now() < end) << "held without what it waited for";
      repeat();
    }
  }
  for (int i = 0; i < repeats; ++i) repeat();
  clock += 30;
  send(false, false);
}

// Return, or the keypad's Enter (`keypad`), held down (see holdKey).
inline void holdEnter(int repeats, const std::function<bool()>& until = nullptr,
                      bool keypad = false, RepeatMarks marks = RepeatMarks::Marked) {
  holdKey(keypad ? Qt::Key_Enter : Qt::Key_Return, keypad ? Qt::KeypadModifier : Qt::NoModifier,
          QStringLiteral("\r"), repeats, until, marks);
}

// `key` pressed and let go twice, the second press `apart` after the first
// release by the window system's clock: a person pressing twice on purpose.
inline void pressTwice(Qt::Key key, std::chrono::milliseconds apart) {
  quint64& clock = detail::windowClock();
  clock += 1000;
  detail::sendStamped(true, key, Qt::NoModifier, QString());
  clock += 60;
  detail::sendStamped(false, key, Qt::NoModifier, QString());
  spin(apart);
  clock += static_cast<quint64>(apart.count());
  detail::sendStamped(true, key, Qt::NoModifier, QString());
  clock += 60;
  detail::sendStamped(false, key, Qt::NoModifier, QString());
}

}  // namespace zw::apptest
