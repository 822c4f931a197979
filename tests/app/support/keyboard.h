// Keys as a person presses them: each goes where the keyboard is at the
// moment it arrives, as the window system hands it over.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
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

// Return, or the keypad's Enter (`keypad`), held down: its press, then
// auto-repeats (a release and a press each, marked so, as a keyboard sends
// them about 30 ms apart, each to wherever the keyboard is by then) until
// `until` holds, if given, and `repeats` more; then its release.
inline void holdEnter(int repeats, const std::function<bool()>& until = nullptr,
                      bool keypad = false) {
  const QString text = QStringLiteral("\r");
  const Qt::Key key = keypad ? Qt::Key_Enter : Qt::Key_Return;
  const Qt::KeyboardModifiers modifiers = keypad ? Qt::KeypadModifier : Qt::NoModifier;
  auto send = [&](bool press, bool repeat) {
    QWidget* at = keyboardAt();
    ASSERT_NE(at, nullptr);
    QTest::simulateEvent(at, press, key, modifiers, text, repeat);
  };
  auto repeat = [&] {
    spin(std::chrono::milliseconds(30));
    send(false, true);
    send(true, true);
  };
  send(true, false);
  if (until) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (!until()) {
      ASSERT_TRUE(std::chrono::steady_clock::now() < end) << "held without what it waited for";
      repeat();
    }
  }
  for (int i = 0; i < repeats; ++i) repeat();
  send(false, false);
}

}  // namespace zw::apptest
