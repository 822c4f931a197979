#include "common/log.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace zw {
namespace {

TEST(Log, WritesOnlyWhileTheChannelIsOn) {
  std::string seen;
  setLogSink([&](LogChannel, std::string_view t) { seen.append(t); });
  setLogEnabled(LogChannel::Btc, false);
  logPrint(LogChannel::Btc, "hidden");
  EXPECT_EQ(seen, "");
  setLogEnabled(LogChannel::Btc, true);
  logPrint(LogChannel::Btc, "shown");
  EXPECT_EQ(seen, "shown");
  setLogEnabled(LogChannel::Btc, false);
  setLogSink(nullptr);
}

TEST(Log, CaptureRestoresSwitchAndKeepsChannelsApart) {
  setLogEnabled(LogChannel::Main, false);
  {
    ScopedLogCapture capture(LogChannel::Main);
    logPrint(LogChannel::Main, "[tag] one");
    logPrint(LogChannel::Web3Eth, "other channel");
    EXPECT_EQ(capture.text(), "[tag] one\n");
    EXPECT_TRUE(capture.contains("[tag]"));
  }
  EXPECT_FALSE(isLogEnabled(LogChannel::Main));
}

TEST(Log, ASinkThatThrowsDoesNotReachTheCaller) {
  setLogSink([](LogChannel, std::string_view) { throw std::runtime_error("sink down"); });
  setLogEnabled(LogChannel::ZorKey, true);
  EXPECT_NO_THROW(logPrint(LogChannel::ZorKey, "x"));
  setLogEnabled(LogChannel::ZorKey, false);
  setLogSink(nullptr);
}

TEST(Log, AlwaysLinesIgnoreTheSwitch) {
  std::string seen;
  setLogSink([&](LogChannel, std::string_view t) { seen.append(t); });
  setLogEnabled(LogChannel::Main, false);
  logAlways(LogChannel::Main, "[BadCertificate] 127.0.0.1:443");
  EXPECT_EQ(seen, "[BadCertificate] 127.0.0.1:443");
  setLogSink(nullptr);
}

TEST(Log, ACaughtFailureNamesWhatFailedAndWhy) {
  struct Case {
    std::function<void()> raise;
    std::string line;
  };
  const std::vector<Case> cases = {
      {[] { throw std::runtime_error("disk full"); }, "[Tag] the write failed: disk full"},
      {[] { throw 42; }, "[Tag] the write failed: an error that is not a std::exception"},
  };
  for (const auto& c : cases) {
    ScopedLogCapture capture(LogChannel::Main);
    try {
      c.raise();
    } catch (...) {
      logCaughtFailure(LogChannel::Main, "[Tag] the write");
    }
    EXPECT_EQ(capture.text(), c.line + "\n");
  }
  // Carried out of its catch block, the same failure gives the same line.
  for (const auto& c : cases) {
    std::exception_ptr carried;
    try {
      c.raise();
    } catch (...) {
      carried = std::current_exception();
    }
    ScopedLogCapture capture(LogChannel::Main);
    logCaughtFailure(LogChannel::Main, "[Tag] the write", carried);
    EXPECT_EQ(capture.text(), c.line + "\n");
  }
  ScopedLogCapture capture(LogChannel::Main);
  logCaughtFailure(LogChannel::Main, "[Tag] the write", std::exception_ptr());
  EXPECT_EQ(capture.text(), "");
}

}  // namespace
}  // namespace zw
