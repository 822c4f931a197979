#include "common/end_with_checker.h"

#include <gtest/gtest.h>

namespace zw {
namespace {

TEST(EndWithCheckerTest, NameMustEndInAnAcceptedExtensionWhateverItsCase) {
  const std::vector<std::string> zorkey{".zorkey"};
  const std::tuple<std::optional<std::string_view>, std::vector<std::string>, bool> cases[] = {
      {"keys.zorkey", zorkey, true},
      {"keys.ZORKEY", zorkey, true},
      {"/home/u/Kesto Exports/export_20240131235959.ZorKey", zorkey, true},
      {"keys.zorkey", {"zorkey"}, true},  // with or without the leading "."
      {"keyszorkey", zorkey, true},       // the name only has to end in "zorkey"
      {"keys.json", zorkey, false},
      {"keys.zorkey.json", zorkey, false},
      {"keys.zorke", zorkey, false},
      {"zorkey", zorkey, true},
      {"", zorkey, false},
      {std::nullopt, zorkey, false},
      {"keys.zorkey", {}, false},
      {"keys.zorkey", {"."}, false},  // an empty extension matches nothing
      {"a.json", {".zorkey", ".JSON"}, true},
      {"\xC3\x89T\xC3\x89.ZORKEY", zorkey, true},  // non-ASCII names are fine
  };
  for (const auto& [name, extensions, expected] : cases) {
    SCOPED_TRACE(name ? std::string(*name) : "<none>");
    EXPECT_EQ(EndWithChecker::checkEndWith(name, extensions), expected);
  }
}

}  // namespace
}  // namespace zw
