#include "common/runtime_library.h"

#include <dlfcn.h>

#include <mutex>

#include "common/log.h"

namespace zw {
namespace {

std::mutex g_mutex;
std::map<std::string, std::set<std::string>> g_taken;
std::set<std::string> g_reported;

// The reason goes to the log even with every switch off: without it a
// person sees a failed request and nobody can tell why. Once per library,
// since every later use tries again.
RuntimeLibraryError failure(const char* fileName, const std::string& why) {
  RuntimeLibraryError error(fileName, why);
  bool first = false;
  {
    std::lock_guard lock(g_mutex);
    first = g_reported.insert(fileName).second;
  }
  if (first) logCaughtFailure(LogChannel::Main, "", error, LogWhen::Always);
  return error;
}

}  // namespace

RuntimeLibrary::RuntimeLibrary(RuntimeLibraryName name)
    : fileName_(name.soname()), handle_(dlopen(fileName_, RTLD_NOW | RTLD_LOCAL)) {
  if (handle_ == nullptr) {
    const char* error = dlerror();
    throw failure(fileName_, error != nullptr ? error : "unknown error");
  }
}

void* RuntimeLibrary::symbol(const char* name) const {
  void* found = dlsym(handle_, name);
  if (found == nullptr) throw failure(fileName_, std::string("it has no ") + name);
  std::lock_guard lock(g_mutex);
  g_taken[fileName_].insert(name);
  return found;
}

std::map<std::string, std::set<std::string>> RuntimeLibrary::taken() {
  std::lock_guard lock(g_mutex);
  return g_taken;
}

}  // namespace zw
