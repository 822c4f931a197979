#include "sheets/send_turns.h"

#include <gtest/gtest.h>

#include <QString>
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "frame/widget/feedback.h"
#include "support/app_test_support.h"

namespace zw::sheets {
namespace {

using apptest::waitUntil;
using frame::Feedback;
using namespace std::chrono_literals;

const QString kNotice = QStringLiteral("It opens when this send is finished.");

class SendTurnsTest : public ::testing::Test {
 protected:
  ~SendTurnsTest() override { Feedback::instance().dismiss(); }

  // Waits for the turn as a link or a request does, and takes it at once.
  QCoro::Task<void> arrive(int who) {
    co_await waitForSendTurn(kNotice);
    held_[who].emplace();
    order_.push_back(who);
  }
  // What the feedback layer shows, or "" for nothing.
  static QString shown() {
    const auto& current = Feedback::instance().current();
    return current ? current->text : QString();
  }

  std::array<std::optional<SendTurn>, 3> held_;
  std::vector<int> order_;
};

// What waits is opened in the order it came, one at a time: each holds the
// turn in its own time, and only its end lets the next in.
TEST_F(SendTurnsTest, WaitersTakeTheTurnOneAtATimeInTheOrderTheyCame) {
  std::optional<SendTurn> send(std::in_place);
  for (int who = 0; who < 3; ++who) arrive(who);
  apptest::spin(50ms);
  EXPECT_TRUE(order_.empty()) << "opened while the send was open";
  send.reset();
  for (int who = 0; who < 3; ++who) {
    SCOPED_TRACE(who);
    ASSERT_TRUE(waitUntil([&] { return order_.size() == static_cast<size_t>(who) + 1; }));
    apptest::spin(50ms);
    EXPECT_EQ(order_, std::vector<int>(order_.begin(), order_.begin() + who + 1));
    ASSERT_EQ(order_.size(), static_cast<size_t>(who) + 1) << "two held the turn at once";
    EXPECT_EQ(order_.back(), who);
    EXPECT_TRUE(SendTurns::instance().taken());
    held_[who].reset();
  }
  EXPECT_FALSE(SendTurns::instance().taken());
}

// The notice comes at once over nothing or a passing toast; over a send's
// progress or its error it waits for that to go: put over the progress it
// would lift the veil that keeps the sheet beneath from use, put over the
// error it would hide why the send failed.
TEST_F(SendTurnsTest, TheNoticeWaitsForAProgressOrAnErrorToGo) {
  const struct {
    const char* what;
    std::function<void()> showing;
    bool waits;
  } cases[] = {
      {"nothing", [] {}, false},
      {"a toast", [] { Feedback::instance().showToast("Copied.", 10s); }, false},
      {"a masked progress", [] { Feedback::instance().showProgress("Sending…"); }, true},
      {"a plain progress", [] { Feedback::instance().showProgress("Loading…", false); }, true},
      {"an error", [] { Feedback::instance().showError("The send failed.", 10s); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Feedback::instance().dismiss();
    order_.clear();
    std::optional<SendTurn> send(std::in_place);
    c.showing();
    const QString before = shown();
    arrive(0);
    apptest::spin(30ms);
    if (c.waits) {
      EXPECT_EQ(shown(), before) << "the notice took its place";
      Feedback::instance().dismiss();
    }
    EXPECT_EQ(shown(), kNotice);
    EXPECT_TRUE(order_.empty());
    send.reset();
    ASSERT_TRUE(waitUntil([&] { return order_.size() == 1; }));
    held_[0].reset();
  }
}

}  // namespace
}  // namespace zw::sheets
