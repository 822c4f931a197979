#include "common/log.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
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
      logCaughtFailure(LogChannel::Main, "[Tag] the write failed: ");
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
    logCaughtFailure(LogChannel::Main, "[Tag] the write failed: ", carried);
    EXPECT_EQ(capture.text(), c.line + "\n");
  }
  ScopedLogCapture capture(LogChannel::Main);
  logCaughtFailure(LogChannel::Main, "[Tag] the write failed: ", std::exception_ptr());
  logCaughtFailure(LogChannel::Main, "[Tag] outside any catch block: ");
  EXPECT_EQ(capture.text(), "");
  // An error held as an object, and the message alone for an empty lead.
  logCaughtFailure(LogChannel::Main, "", std::invalid_argument("not hexadecimal"));
  EXPECT_EQ(capture.text(), "not hexadecimal\n");
}

// A private key of the secp256k1 test vectors.
constexpr const char* kSigningKey =
    "4c0883a69102937d6231471b5dbb6204fe5129617082792ae468d01a3f362318";

TEST(Log, EveryChannelsCaughtFailuresAreRedacted) {
  const std::string message = std::string("POST https://p.example/cb?session=s-1 refused; key 0x") +
                              kSigningKey + "\r\n[main] forged";
  for (const LogChannel channel : {LogChannel::Main, LogChannel::ZorKey, LogChannel::Web3Zor,
                                   LogChannel::Web3Eth, LogChannel::Btc}) {
    ScopedLogCapture capture(channel);
    try {
      throw std::runtime_error(message);
    } catch (...) {
      logCaughtFailure(channel, "[Partner] callback failed: ");
    }
    logCaughtFailure(channel, "held: ", std::runtime_error(message));
    logCaughtFailure(channel, "words: ", message);
    const std::string text = capture.text();
    EXPECT_EQ(text,
              "[Partner] callback failed: POST https://p.example/cb?session=*** refused; key "
              "***\\r\\n[main] forged\n"
              "held: POST https://p.example/cb?session=*** refused; key ***\\r\\n[main] forged\n"
              "words: POST https://p.example/cb?session=*** refused; key ***\\r\\n[main] forged\n")
        << static_cast<int>(channel);
  }
}

TEST(Log, AFailureWaitsForTheSwitchUnlessItMustAlwaysBeWritten) {
  std::vector<std::string> seen;
  setLogSink([&](LogChannel, std::string_view t) { seen.emplace_back(t); });
  setLogEnabled(LogChannel::Web3Eth, false);
  const auto fail = [](LogWhen when) {
    try {
      throw std::runtime_error("GET https://x.example/?token=t-1 failed");
    } catch (...) {
      logCaughtFailure(LogChannel::Web3Eth, "[Engine] ", std::current_exception(), when);
    }
  };
  fail(LogWhen::SwitchOn);
  EXPECT_TRUE(seen.empty());
  fail(LogWhen::Always);
  EXPECT_EQ(seen, std::vector<std::string>{"[Engine] GET https://x.example/?token=*** failed"});
  setLogSink(nullptr);
}

TEST(Log, ALongFailureIsRedactedBeforeItIsClipped) {
  // The key straddles the clip: cut first, its first digits would stay.
  const std::string message =
      std::string(kLongestFailureLine - 20, 'x') + " " + kSigningKey + " " + std::string(500, 'y');
  ScopedLogCapture capture(LogChannel::Main);
  logCaughtFailure(LogChannel::Main, "", std::runtime_error(message));
  const std::string line = capture.text();
  EXPECT_EQ(line.find("4c0883a6"), std::string::npos) << line.substr(kLongestFailureLine - 40);
  EXPECT_EQ(line.substr(kLongestFailureLine - 21, 6), "x *** ");
  const std::string tail = "... (" + std::to_string(message.size() - 64 + 3) + " characters)\n";
  ASSERT_GE(line.size(), tail.size());
  EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
  EXPECT_EQ(line.size(), kLongestFailureLine + tail.size());
}

// A clip never splits a character: the line stays UTF-8, with no stray
// byte written escaped at its end.
TEST(Log, ALongFailureIsClippedBetweenCharacters) {
  const std::string message = std::string(kLongestFailureLine - 1, 'x') + "지갑";
  ScopedLogCapture capture(LogChannel::Main);
  logCaughtFailure(LogChannel::Main, "", std::runtime_error(message));
  EXPECT_EQ(capture.text(), std::string(kLongestFailureLine - 1, 'x') + "... (" +
                                std::to_string(kLongestFailureLine - 1 + 6) + " characters)\n");
}

// The lines `text` gives through a switched channel and an always-written
// one, as the sink receives them.
std::vector<std::string> writtenLines(const std::string& text) {
  std::vector<std::string> lines;
  setLogSink([&](LogChannel, std::string_view t) { lines.emplace_back(t); });
  setLogEnabled(LogChannel::Main, true);
  logPrint(LogChannel::Main, text);
  logAlways(LogChannel::Btc, text);
  setLogEnabled(LogChannel::Main, false);
  setLogSink(nullptr);
  return lines;
}

// A link given on the command line is logged as it came: whatever it holds,
// it stays on its one line and cannot drive the terminal.
TEST(Log, ControlCharactersAreWrittenEscaped) {
  struct Case {
    const char* what;
    std::string text;
    std::string written;
  };
  const std::vector<Case> cases = {
      {"line ends", "a\nb\rc\r\nd", R"(a\nb\rc\r\nd)"},
      {"a forged line", "zorvane://t?v=1\n[main] [FileWatcher] receive scheme : [x]",
       R"(zorvane://t?v=1\n[main] [FileWatcher] receive scheme : [x])"},
      {"escape sequences", "\x1b[2J\x1b]0;title\x07 red \x1b[31m",
       R"(\x1b[2J\x1b]0;title\x07 red \x1b[31m)"},
      {"other C0 controls and DEL", std::string("t\tn\0z\x08\x7f", 7), R"(t\tn\x00z\x08\x7f)"},
      {"C1 controls written as UTF-8",
       "a\xc2\x9b"
       "31mb\xc2\x85"
       "c",
       R"(a\u009b31mb\u0085c)"},
      {"bytes that are not UTF-8",
       "a\x9b"
       "31m\xff\xc3",
       R"(a\x9b31m\xff\xc3)"},
      {"marks that reorder text",
       "x\xe2\x80\xae"
       "gpj.exe\xe2\x81\xa6y\xe2\x80\x8f\xd8\x9c",
       R"(x\u202egpj.exe\u2066y\u200f\u061c)"},
      {"the first and last C1 controls",
       "a\xc2\x80"
       "b\xc2\x9f"
       "c",
       R"(a\u0080b\u009fc)"},
      {"the other marks that reorder text",
       "a\xe2\x80\x8e"
       "b\xe2\x80\xaa"
       "c\xe2\x80\xad"
       "d\xe2\x81\xa9"
       "e",
       R"(a\u200eb\u202ac\u202dd\u2069e)"},
      {"line and paragraph separators",
       "a\xe2\x80\xa8"
       "b\xe2\x80\xa9"
       "c",
       R"(a\u2028b\u2029c)"},
      {"letters of any script stay", "지갑 ünïcode", "지갑 ünïcode"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(writtenLines(c.text), (std::vector<std::string>{c.written, c.written})) << c.what;
  }
}

// A backslash is doubled, so every escape reads back one way: a text that
// spells an escape ("\n", "\x1b") is told apart from the character it
// stands for, whatever follows or precedes the backslash.
TEST(Log, BackslashesAreWrittenDoubled) {
  struct Case {
    const char* what;
    std::string text;
    std::string written;
  };
  const std::vector<Case> cases = {
      {"a line end", "a\nb", R"(a\nb)"},
      {"a backslash and an n", "a\\nb", R"(a\\nb)"},
      {"a backslash before a line end", "a\\\nb", R"(a\\\nb)"},
      {"escapes spelled out", R"(\x1b[2J \u202e \r\n)", R"(\\x1b[2J \\u202e \\r\\n)"},
      {"a backslash before a control", "a\\\x1b", R"(a\\\x1b)"},
      {"a backslash before a C1 control", "a\\\xc2\x9b", R"(a\\\u009b)"},
      {"a backslash before a byte that is not UTF-8", "a\\\xff", R"(a\\\xff)"},
      {"a quote escaped in JSON", R"({\"to\":\"C:\\tmp\"})", R"({\\"to\\":\\"C:\\\\tmp\\"})"},
      {"only backslashes, the last one ending the text", "\\\\\\", R"(\\\\\\)"},
      {"a backslash next to letters of any script", "지\\갑", R"(지\\갑)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(writtenLines(c.text), (std::vector<std::string>{c.written, c.written})) << c.what;
  }
  // A failure's line takes the same form after its redaction.
  ScopedLogCapture capture(LogChannel::Main);
  logCaughtFailure(LogChannel::Main, "[Tag] ", std::runtime_error("a\\nb\n[main] forged"));
  EXPECT_EQ(capture.text(), "[Tag] a\\\\nb\\n[main] forged\n");
}

}  // namespace
}  // namespace zw
