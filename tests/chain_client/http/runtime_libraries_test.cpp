// The libraries the program opens itself (libcurl, and the libssl it takes
// one function from) are invisible to the package's dependency scan, so the
// package's Depends are made from kRuntimeLibraries. This holds that list
// against what the code opens and takes, and against Debian's own record of
// the package version from which each function exists (the package's
// symbols file), so that a function taken from a newer version than the
// package asks for fails here rather than on a person's machine.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "chain_client/http/curl_library.h"
#include "common/runtime_libraries.h"
#include "common/runtime_library.h"

namespace zw {
namespace {

std::string output(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  ::pclose(pipe);
  return out;
}

// Debian's version order (epochs, tildes, revisions), as dpkg has it.
bool versionLess(const std::string& a, const std::string& b) {
  return std::system(("dpkg --compare-versions '" + a + "' lt '" + b + "'").c_str()) == 0;
}

// A package's symbols file: for each soname it ships, the lowest version of
// the package that has each function.
using Symbols = std::map<std::string, std::map<std::string, std::string>>;

Symbols symbolsOf(std::string_view package) {
  std::string path = output("dpkg-query --control-path '" + std::string(package) + "' symbols");
  while (!path.empty() && (path.back() == '\n' || path.back() == ' ')) path.pop_back();
  Symbols symbols;
  if (path.empty()) return symbols;
  std::ifstream file(path);
  std::string line;
  std::string soname;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#' || line[0] == '*' || line[0] == '|') continue;
    std::istringstream words(line);
    if (line[0] != ' ') {
      std::string owner;
      words >> soname >> owner;
      // A soname is listed under the package that ships it.
      if (owner != package) soname.clear();
      continue;
    }
    std::string symbol;
    std::string version;
    words >> symbol >> version;
    if (soname.empty() || symbol.empty() || symbol[0] == '(') continue;
    symbols[soname][symbol.substr(0, symbol.find('@'))] = version;
  }
  return symbols;
}

TEST(RuntimeLibrariesTest, ThePackageDependsOnEachOpenedLibraryAtTheVersionItsFunctionsNeed) {
  // Every library the program opens at run time is opened with libcurl.
  ASSERT_NO_THROW(chain::curlLibrary());
  const auto taken = RuntimeLibrary::taken();
  for (const auto& [soname, functions] : taken) {
    bool listed = false;
    for (const RuntimeLibraryPackage& entry : kRuntimeLibraries) listed |= entry.soname == soname;
    EXPECT_TRUE(listed) << soname << " is opened but not listed";
  }

  const std::string depends = ZW_PACKAGE_DEPENDS;
  for (const RuntimeLibraryPackage& entry : kRuntimeLibraries) {
    const std::string soname(entry.soname);
    SCOPED_TRACE(soname);
    const auto opened = taken.find(soname);
    ASSERT_NE(opened, taken.end()) << "listed but never opened: a stale entry";
    const Symbols symbols = symbolsOf(entry.package);
    const auto shipped = symbols.find(soname);
    ASSERT_NE(shipped, symbols.end())
        << entry.package << " does not ship " << soname << " (per its symbols file)";

    // The version the code needs is that of its newest function.
    std::string needed = "0";
    std::string newest;
    for (const std::string& function : opened->second) {
      const auto since = shipped->second.find(function);
      ASSERT_NE(since, shipped->second.end()) << function << " is not in " << entry.package;
      if (versionLess(needed, since->second)) {
        needed = since->second;
        newest = function;
      }
    }
    EXPECT_EQ(entry.minimumVersion, needed) << "the newest function taken is " << newest;

    const std::string dependency =
        std::string(entry.package) + " (>= " + std::string(entry.minimumVersion) + ")";
    EXPECT_NE(depends.find(dependency), std::string::npos) << depends;
  }
}

}  // namespace
}  // namespace zw
