#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "common/runtime_libraries.h"

namespace zw {

// The name of a library the program may open: only one of
// kRuntimeLibraries, checked as the program compiles (a name missing from
// the list does not compile), so that the package depends on every library
// the program opens.
class RuntimeLibraryName {
 public:
  // NOLINTNEXTLINE(google-explicit-constructor): written as a plain literal.
  consteval RuntimeLibraryName(const char* soname) : soname_(soname) {
    bool listed = false;
    for (const RuntimeLibraryPackage& entry : kRuntimeLibraries) {
      if (entry.soname == std::string_view(soname)) listed = true;
    }
    // Not a constant expression, so a name missing from the list fails the
    // build here.
    if (!listed) throw "a library the program opens must be listed in kRuntimeLibraries";
  }

  // Any name, for the tests of the loading itself (a library that is not
  // installed); the program never opens one.
  static RuntimeLibraryName unlistedForTests(const char* soname) {
    return RuntimeLibraryName(soname, Unchecked{});
  }

  const char* soname() const { return soname_; }

 private:
  struct Unchecked {};
  RuntimeLibraryName(const char* soname, Unchecked) : soname_(soname) {}

  const char* soname_;
};

// A library the program opens itself, the first time it is needed: the
// dynamic loader maps and relocates every library a program is linked
// against before its main runs, and a start whose first window needs none
// of them pays for each. Never closed: what it hands out may be held for
// the life of the process.
class RuntimeLibrary {
 public:
  // Opens the library by its file name (its soname, "libfoo.so.1"); throws
  // RuntimeLibraryError with the loader's reason when it cannot, and says
  // so in the log whatever the log switches say (once per library).
  explicit RuntimeLibrary(RuntimeLibraryName name);

  // Sets `out` to the library's function `name`, which must have that
  // signature; throws RuntimeLibraryError when the library has none.
  template <typename Function>
  void resolve(const char* name, Function& out) const {
    out = reinterpret_cast<Function>(symbol(name));
  }

  const char* fileName() const { return fileName_; }

  // Every function taken so far, by library: what the package's versions
  // must provide.
  static std::map<std::string, std::set<std::string>> taken();

 private:
  void* symbol(const char* name) const;

  const char* fileName_;
  void* handle_;
};

// "cannot open <file>: <why>"; library() is the file name alone, for the
// person's message.
class RuntimeLibraryError : public std::runtime_error {
 public:
  RuntimeLibraryError(std::string library, const std::string& why)
      : std::runtime_error("cannot open " + library + ": " + why), library_(std::move(library)) {}

  const std::string& library() const { return library_; }

 private:
  std::string library_;
};

}  // namespace zw
