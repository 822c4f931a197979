/*
 * Checks the text that logPrint() writes for values of many types, and that the main and Bitcoin
 * lines each go to their own channel. A ScopedLogCapture collects what reaches one channel.
 */
#include "network/config/log_print.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zw::config {
namespace {

struct Point {
  int x;
  int y;
};
// Lets logPrint() take a type of the test's own through its stream operator.
std::ostream& operator<<(std::ostream& os, const Point& p) {
  return os << "(" << p.x << "," << p.y << ")";
}

TEST(LogPrint, WritesTheTextFormOfAnyValueOnItsOwnSwitchOnly) {
  ScopedLogCapture main(LogChannel::Main);
  logPrint("plain text");
  logPrint(std::string("a string"));
  logPrint(42);
  logPrint(false);
  logPrint(std::runtime_error("request failed"));
  logPrint(nlohmann::json{{"k", 1}});
  logPrint(std::optional<int>());
  logPrint(Point{1, 2});
  logPrint(std::make_exception_ptr(std::invalid_argument("bad")));
  // Goes to the other channel, so it must be missing from the text below.
  btcLogPrint("bitcoin line");
  EXPECT_EQ(main.text(),
            "plain text\na string\n42\nfalse\nrequest failed\n{\"k\":1}\nnull\n(1,2)\nbad\n");
}

TEST(LogPrint, BitcoinCopyFollowsItsOwnSwitch) {
  setLogEnabled(LogChannel::Main, false);
  ScopedLogCapture btc(LogChannel::Btc);
  btcLogPrint("address balance");
  logPrint("main line");
  EXPECT_EQ(btc.text(), "address balance\n");
}

TEST(LogPrint, AValueThatCannotBeWrittenDoesNotReachTheCaller) {
  ScopedLogCapture main(LogChannel::Main);
  // The byte 0xFF never occurs in valid UTF-8. It comes out as U+FFFD, the bytes EF BF BD, inside
  // the JSON quotes.
  nlohmann::json broken = std::string("\xff", 1);
  EXPECT_NO_THROW(logPrint(broken));
  EXPECT_EQ(main.text(), "\"\xEF\xBF\xBD\"\n");
}

}  // namespace
}  // namespace zw::config
