/*
 * Checks what becomes of a failure in a coroutine task that nobody awaits, once the task is handed
 * to detach with a description. The tests expect it in the Main log under that description, and
 * then either as a translated error toast or in a report callback given by the caller. Each test
 * opens its log capture before detaching, then waits for the result, because the failure arises
 * only after detach has returned. The toast is read from the one shared Feedback instance, so it
 * is cleared around each test.
 */
#include "frame/widget/detach.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include <stdexcept>

#include "common/log.h"
#include "database/database_error.h"
#include "frame/defines/translations.h"
#include "frame/widget/feedback.h"
#include "support/app_test_support.h"

namespace zw::frame {
namespace {

using namespace std::chrono_literals;
using apptest::waitUntil;

// A task started from a slot that fails only after it first waits: the
// failure then leaves no caller's stack to land on.
QCoro::Task<int> failLater(std::exception_ptr error, bool* ran) {
  co_await QCoro::sleepFor(1ms);
  *ran = true;
  // A null pointer means success; it must not reach rethrow_exception, where it is undefined
  // behaviour.
  if (error) std::rethrow_exception(error);
  co_return 7;
}

class DetachTest : public ::testing::Test {
 protected:
  void SetUp() override { Feedback::instance().dismiss(); }
  void TearDown() override { Feedback::instance().dismiss(); }
  // Empty both when nothing shows and when the message is of another kind, such as a success.
  static QString shownError() {
    const auto& m = Feedback::instance().current();
    return m && m->kind == Feedback::Kind::Error ? m->text : QString();
  }
};

TEST_F(DetachTest, AFailedTaskIsLoggedAndShownAsTheTranslatedMessageOfItsKind) {
  struct Case {
    const char* name;
    std::exception_ptr error;
    const char* key;  // shown; none for a task that ends well
  };
  const std::vector<Case> cases = {
      {"a database failure", std::make_exception_ptr(db::DatabaseError("disk I/O error")),
       "error_database"},
      {"anything else", std::make_exception_ptr(std::runtime_error("boom")), "unknown_error"},
      {"no failure", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Feedback::instance().dismiss();
    ScopedLogCapture log(LogChannel::Main);
    // The task writes here after detach has returned, so the wait below also keeps the variable
    // alive long enough.
    bool ran = false;
    detach(failLater(c.error, &ran), "saving the coin order");
    EXPECT_FALSE(ran) << "started, not run to its end in place";
    ASSERT_TRUE(waitUntil([&] { return ran; }));
    if (!c.key) {
      QCoreApplication::processEvents();
      EXPECT_EQ(shownError(), QString());
      EXPECT_FALSE(log.contains("saving the coin order"));
      continue;
    }
    // A second wait, since ran turns true before the rethrow and so does not prove that the toast
    // is up.
    ASSERT_TRUE(waitUntil([&] { return !shownError().isEmpty(); }));
    EXPECT_EQ(shownError(), tr_(c.key)) << "a translated message, never the raw text";
    EXPECT_TRUE(log.contains("saving the coin order failed: ")) << log.text();
  }
}

TEST_F(DetachTest, AGivenReportTakesTheFailureInsteadOfTheToastAndSecretsStayOutOfTheLog) {
  ScopedLogCapture log(LogChannel::Main);
  bool ran = false;
  std::string reported;
  detach(failLater(std::make_exception_ptr(std::runtime_error("password=hunter2 refused")), &ran),
         "[Web] a page's call", [&](const std::exception_ptr& error) {
           try {
             std::rethrow_exception(error);
           } catch (const std::exception& e) {
             reported = e.what();
           }
         });
  ASSERT_TRUE(waitUntil([&] { return !reported.empty(); }));
  EXPECT_EQ(reported, "password=hunter2 refused") << "the report gets the failure itself";
  EXPECT_EQ(shownError(), QString());
  // Finding the prefix proves the failure was logged, so the missing password below is not just an
  // empty log.
  EXPECT_TRUE(log.contains("[Web] a page's call failed: ")) << log.text();
  EXPECT_FALSE(log.contains("hunter2")) << log.text();
}

TEST_F(DetachTest, AReportThatThrowsIsLoggedToo) {
  ScopedLogCapture log(LogChannel::Main);
  bool ran = false;
  detach(failLater(std::make_exception_ptr(std::runtime_error("first")), &ran), "the flow",
         [](const std::exception_ptr&) { throw std::logic_error("no shell"); });
  // Waits for the report's own error, which can only come after the task's.
  ASSERT_TRUE(waitUntil([&] { return log.contains("no shell"); }));
  EXPECT_TRUE(log.contains("the flow failed: first"));
  EXPECT_TRUE(log.contains("the flow: reporting the failure failed: no shell"));
}

}  // namespace
}  // namespace zw::frame
