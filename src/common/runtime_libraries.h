#pragma once

#include <string_view>

namespace zw {

// A library the program opens itself at run time (RuntimeLibrary) rather
// than linking it, with the Debian package that ships it and the lowest
// version of that package that has every function the program takes from
// it. The dynamic loader never sees these libraries, so neither does the
// package's dependency scan: the package's Depends are made from this list
// (the top CMakeLists reads it), RuntimeLibrary opens no library missing
// from it (checked as the program compiles), and a test holds each version
// against the package's own record of when each function came
// (tests/chain_client/http/runtime_libraries_test.cpp).
struct RuntimeLibraryPackage {
  std::string_view soname;
  std::string_view package;
  std::string_view minimumVersion;
};

// One entry a line, in this form: the top CMakeLists reads them.
inline constexpr RuntimeLibraryPackage kRuntimeLibraries[] = {
    {"libcurl.so.4", "libcurl4", "7.80.0"},
    {"libssl.so.3", "libssl3", "3.0.0"},
};

}  // namespace zw
