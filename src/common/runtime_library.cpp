#include "common/runtime_library.h"

#include <dlfcn.h>

namespace zw {
namespace {

RuntimeLibraryError openFailure(const char* fileName, const std::string& why) {
  return RuntimeLibraryError(std::string("cannot open ") + fileName + ": " + why);
}

}  // namespace

RuntimeLibrary::RuntimeLibrary(const char* fileName)
    : fileName_(fileName), handle_(dlopen(fileName, RTLD_NOW | RTLD_LOCAL)) {
  if (handle_ == nullptr) {
    const char* error = dlerror();
    throw openFailure(fileName, error != nullptr ? error : "unknown error");
  }
}

void* RuntimeLibrary::symbol(const char* name) const {
  void* found = dlsym(handle_, name);
  if (found == nullptr) throw openFailure(fileName_, std::string("it has no ") + name);
  return found;
}

}  // namespace zw
