/*
 * Checks a store of strings and booleans kept in one JSON file, and the atomic file helpers used
 * alongside it. Changes reach the file as they are made, so a second store on the same path sees
 * them. A change that cannot be written must leave the old value, and a file that cannot be
 * understood must stay as it is.
 */
#include "network/config/shared_preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "network/config/atomic_file.h"
#include "support/temp_dir.h"

namespace zw::config {
namespace {

using zw::testing::TempDir;

size_t filesIn(const std::filesystem::path& dir) {
  size_t n = 0;
  // Counts every directory entry, so a leftover temporary file shows up as a second one.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

TEST(SharedPreferences, ValuesSurviveANewStoreOnTheSameFileAndKindsStayApart) {
  TempDir dir;
  const auto file = dir / "preferences.json";
  {
    SharedPreferences store(file);
    store.setString("network", "Network.TEST_NET");
    store.setBool("debug_mode", true);
    store.setString("uuid", "x");
    store.remove("uuid");
    // Removing a key that was never set is not an error.
    store.remove("never-set");
  }
  SharedPreferences reopened(file);
  EXPECT_EQ(reopened.getString("network"), "Network.TEST_NET");
  EXPECT_EQ(reopened.getBool("debug_mode"), true);
  EXPECT_FALSE(reopened.containsKey("uuid"));
  // A key holding the other kind reads as missing rather than as a conversion.
  EXPECT_EQ(reopened.getBool("network"), std::nullopt);
  EXPECT_EQ(reopened.getString("debug_mode"), std::nullopt);
  reopened.clear();
  // A new store reads the file again, which shows that clear() reached the disk and not just
  // memory.
  EXPECT_FALSE(SharedPreferences(file).containsKey("network"));
}

TEST(SharedPreferences, FileIsPrivateAndNoTemporaryFileIsLeft) {
  TempDir dir;
  const auto file = dir / "preferences.json";
  SharedPreferences store(file);
  store.setBool("log_print_main", true);
  // The second write replaces an existing file, so the mode and the file count are checked after a
  // replacement too.
  store.setBool("log_print_main", false);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST(SharedPreferences, FailedWriteKeepsThePreviousValueInMemoryAndOnDisk) {
  TempDir dir;
  const auto folder = dir / "gone";
  std::filesystem::create_directories(folder);
  SharedPreferences store(folder / "preferences.json");
  store.setString("network", "Network.DEV_NET");
  // With its folder gone the file cannot be written, so the next set fails and memory must still
  // hold the earlier value.
  std::filesystem::remove_all(folder);
  EXPECT_THROW(store.setString("network", "Network.TEST_NET"), FileError);
  EXPECT_EQ(store.getString("network"), "Network.DEV_NET");
  // JSON text must be UTF-8, which these two bytes are not. The refused key must not appear in
  // memory either.
  EXPECT_THROW(store.setString("name", std::string("\xff\xfe", 2)), PreferencesError);
  EXPECT_FALSE(store.containsKey("name"));
}

TEST(SharedPreferences, FilesItCannotUnderstandAreRejectedNotReset) {
  struct Case {
    const char* content;
  };
  // Cut-off JSON, roots that are not objects, and values that are neither string nor boolean.
  const Case cases[] = {
      {"{"}, {"[]"}, {"\"text\""}, {R"({"a": 1})"}, {R"({"a": null})"}, {R"({"a": ["x"]})"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    TempDir dir;
    const auto file = dir.write("preferences.json", c.content);
    // The store needs a name here: SharedPreferences(file) alone as a statement would declare a
    // new variable called file.
    EXPECT_THROW(SharedPreferences store(file), PreferencesError);
    EXPECT_EQ(TempDir::read(file), c.content);
  }
}

TEST(AtomicFile, ReplacesWholeContentAndFailsCleanlyWithoutItsFolder) {
  TempDir dir;
  // The old content is longer than the new, so overwriting in place without truncation would leave
  // its tail behind.
  const auto file = dir.write("data.json", "old content that is longer");
  writeFileAtomically(file, "new");
  EXPECT_EQ(TempDir::read(file), "new");
  EXPECT_EQ(filesIn(dir.path()), 1u);
  EXPECT_THROW(writeFileAtomically(dir / "missing/data.json", "x"), FileError);
  std::string out;
  // A missing file is an ordinary false, while a path that exists but cannot be read as a file,
  // such as a folder, throws.
  EXPECT_FALSE(readWholeFile(dir / "absent.json", out));
  EXPECT_THROW(readWholeFile(dir.path(), out), FileError);
}

}  // namespace
}  // namespace zw::config
