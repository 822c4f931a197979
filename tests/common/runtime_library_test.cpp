#include "common/runtime_library.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "common/log.h"

namespace zw {
namespace {

TEST(RuntimeLibraryTest, AFunctionOfAnOpenedLibraryIsTheOneTheLoaderWouldHaveBound) {
  const RuntimeLibrary libc(RuntimeLibraryName::unlistedForTests("libc.so.6"));
  decltype(&::getpid) opened = nullptr;
  libc.resolve("getpid", opened);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened(), ::getpid());
  EXPECT_TRUE(RuntimeLibrary::taken()["libc.so.6"].contains("getpid"));
}

// Each failure names the library and why, so that a request or a signature
// that cannot be made says what is missing on the machine; the log says it
// too, with every switch off, once per library.
TEST(RuntimeLibraryTest, AMissingLibraryOrFunctionIsAnErrorNamingIt) {
  ScopedLogCapture log(LogChannel::Main);
  setLogEnabled(LogChannel::Main, false);
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      RuntimeLibrary absent(RuntimeLibraryName::unlistedForTests("libzw-absent.so.0"));
      FAIL() << "a library that is not installed was opened";
    } catch (const RuntimeLibraryError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("cannot open libzw-absent.so.0: ", 0), 0u) << e.what();
      EXPECT_EQ(e.library(), "libzw-absent.so.0");
    }
  }
  const std::string logged = log.text();
  const auto first = logged.find("cannot open libzw-absent.so.0: ");
  EXPECT_NE(first, std::string::npos) << logged;
  EXPECT_EQ(logged.find("cannot open libzw-absent.so.0: ", first + 1), std::string::npos)
      << "logged once: " << logged;

  const RuntimeLibrary libc(RuntimeLibraryName::unlistedForTests("libc.so.6"));
  void (*function)() = nullptr;
  try {
    libc.resolve("zw_no_such_function", function);
    FAIL() << "a function the library lacks was found";
  } catch (const RuntimeLibraryError& e) {
    EXPECT_STREQ(e.what(), "cannot open libc.so.6: it has no zw_no_such_function");
    EXPECT_EQ(e.library(), "libc.so.6");
  }
  EXPECT_EQ(function, nullptr);
  EXPECT_FALSE(RuntimeLibrary::taken()["libc.so.6"].contains("zw_no_such_function"));
}

}  // namespace
}  // namespace zw
