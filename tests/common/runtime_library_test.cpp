#include "common/runtime_library.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace zw {
namespace {

TEST(RuntimeLibraryTest, AFunctionOfAnOpenedLibraryIsTheOneTheLoaderWouldHaveBound) {
  const RuntimeLibrary libc("libc.so.6");
  decltype(&::getpid) opened = nullptr;
  libc.resolve("getpid", opened);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened(), ::getpid());
}

// Each failure names the library and why, so that a request or a signature
// that cannot be made says what is missing on the machine.
TEST(RuntimeLibraryTest, AMissingLibraryOrFunctionIsAnErrorNamingIt) {
  try {
    RuntimeLibrary absent("libzw-absent.so.0");
    FAIL() << "a library that is not installed was opened";
  } catch (const RuntimeLibraryError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("cannot open libzw-absent.so.0: ", 0), 0u) << e.what();
  }
  const RuntimeLibrary libc("libc.so.6");
  void (*function)() = nullptr;
  try {
    libc.resolve("zw_no_such_function", function);
    FAIL() << "a function the library lacks was found";
  } catch (const RuntimeLibraryError& e) {
    EXPECT_STREQ(e.what(), "cannot open libc.so.6: it has no zw_no_such_function");
  }
  EXPECT_EQ(function, nullptr);
}

}  // namespace
}  // namespace zw
