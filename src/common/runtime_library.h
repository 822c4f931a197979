#pragma once

#include <stdexcept>
#include <string>

namespace zw {

// A library the program opens itself, the first time it is needed: the
// dynamic loader maps and relocates every library a program is linked
// against before its main runs, and a start whose first window needs none
// of them pays for each. Never closed: what it hands out may be held for
// the life of the process.
class RuntimeLibrary {
 public:
  // Opens the library by its file name (its soname, "libfoo.so.1"); throws
  // RuntimeLibraryError with the loader's reason when it cannot.
  explicit RuntimeLibrary(const char* fileName);

  // Sets `out` to the library's function `name`, which must have that
  // signature; throws RuntimeLibraryError when the library has none.
  template <typename Function>
  void resolve(const char* name, Function& out) const {
    out = reinterpret_cast<Function>(symbol(name));
  }

  const char* fileName() const { return fileName_; }

 private:
  void* symbol(const char* name) const;

  const char* fileName_;
  void* handle_;
};

// "cannot open <file>: <why>".
class RuntimeLibraryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace zw
