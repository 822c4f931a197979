/*
 * Runs ensurePrivateFolder on real folders, links and files built in a scratch folder, then
 * compares the mode bits, the kind of error and the log lines with what the case expects. A folder
 * that is taken must end with mode 0700; one that is refused must be left as it was. The log sink
 * and the umask belong to the whole process, so they are set around the call and put back after
 * it.
 */
#include "common/private_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "common/log.h"
#include "temp_dir.h"

namespace zw {
namespace {

namespace fs = std::filesystem;
using Kind = PrivateFolderError::Kind;

// lstat looks at a link itself, not at its target. A path that cannot be read gives 0, which
// differs from the 0700 a taken folder must show. The mask 07777 keeps the set-group-id bit along
// with the nine permission bits.
mode_t modeOf(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

// A user id that is not the one the tests run as.
constexpr uid_t kSomeoneElse = 65534;

TEST(PrivateFolderTest, EachFolderEndsOwnedAndClosedOrIsRefused) {
  struct Case {
    const char* what;
    // Makes what stands at `dir` before the call; `root` is a scratch folder.
    std::function<void(const fs::path& dir, const fs::path& root)> make;
    // Empty when the folder is to be taken.
    std::optional<Kind> refused;
  };
  const std::vector<Case> cases = {
      {"missing, with missing parents", [](const fs::path&, const fs::path&) {}, std::nullopt},
      {"made by a script with 0755",
       [](const fs::path& dir, const fs::path&) {
         fs::create_directories(dir);
         ::chmod(dir.c_str(), 0755);
       },
       std::nullopt},
      {"open to everyone, set-group-id",
       [](const fs::path& dir, const fs::path&) {
         // The extra bit has to go too: 02777 cut down to 02700 would still differ from the
         // expected 0700.
         fs::create_directories(dir);
         ::chmod(dir.c_str(), 02777);
       },
       std::nullopt},
      {"closed even to its owner",
       [](const fs::path& dir, const fs::path&) {
         // 0500 lacks the owner's write bit, so here the call must add a permission and not just
         // remove some.
         fs::create_directories(dir);
         ::chmod(dir.c_str(), 0500);
       },
       std::nullopt},
      {"a symbolic link to a folder of the person's own",
       [](const fs::path& dir, const fs::path& root) {
         fs::create_directories(root / "real");
         ::chmod((root / "real").c_str(), 0755);
         fs::create_directories(dir.parent_path());
         fs::create_directory_symlink(root / "real", dir);
       },
       Kind::SymbolicLink},
      {"a dangling symbolic link",
       [](const fs::path& dir, const fs::path& root) {
         // The target is not created, so a check that followed the link would find nothing there
         // and could mistake the name for a free one.
         fs::create_directories(dir.parent_path());
         fs::create_directory_symlink(root / "nowhere", dir);
       },
       Kind::SymbolicLink},
      {"a file in its place",
       [](const fs::path& dir, const fs::path&) {
         fs::create_directories(dir.parent_path());
         std::ofstream(dir) << "x";
       },
       Kind::NotAFolder},
  };
  for (const Case& c : cases) {
    wallet::testing::TempDir temp;
    // Two levels down, so that in the first case the parent `xdg` is missing as well.
    const fs::path dir = temp.path() / "xdg" / "zorwallet";
    c.make(dir, temp.path());
    // Only the case with a link to `real` makes that folder; in the others both readings are 0.
    const mode_t before = modeOf(temp.path() / "real");
    std::vector<std::string> lines;
    setLogSink([&](LogChannel, std::string_view line) { lines.emplace_back(line); });
    // Under 022 a folder made with 0777 comes out as 0755, so a result of 0700 cannot come from a
    // strict umask the tests were started with.
    const mode_t old = ::umask(022);
    try {
      ensurePrivateFolder(dir);
      EXPECT_FALSE(c.refused) << c.what << ": taken";
      EXPECT_EQ(modeOf(dir), 0700u) << c.what;
    } catch (const PrivateFolderError& e) {
      // Stops here when no refusal was expected, before the empty optional is dereferenced below.
      ASSERT_TRUE(c.refused) << c.what << ": " << e.what();
      EXPECT_EQ(e.kind(), *c.refused) << c.what << ": " << e.what();
      EXPECT_EQ(e.folder(), dir) << c.what;
      EXPECT_EQ(modeOf(temp.path() / "real"), before) << c.what << ": the link was followed";
    }
    ::umask(old);
    setLogSink(nullptr);
    // A link is refused aloud; what is no folder at all fails as a plain error.
    const std::vector<std::string> said =
        c.refused == Kind::SymbolicLink
            ? std::vector<std::string>{"[Folders] refused: the folder " + dir.string() +
                                       " is a symbolic link"}
            : std::vector<std::string>{};
    // Comparing the whole list also demands silence when a folder is taken or a file stands in its
    // place.
    EXPECT_EQ(lines, said) << c.what;
  }
}

// A folder named with a separator or "." after it opens through a link of
// that name: the link is judged, not where it leads.
TEST(PrivateFolderTest, ASeparatorAfterTheNameDoesNotHideALink) {
  struct Case {
    const char* given;  // under the scratch folder
    std::optional<Kind> refused;
  };
  // As text, `plain/link/..` shortens to `plain`, but the system follows the link first and
  // arrives at the parent of `real`, which is the scratch folder. That form is refused, not tidied
  // up.
  const Case cases[] = {
      {"link/", Kind::SymbolicLink},
      {"link/.", Kind::SymbolicLink},
      {"link/./", Kind::SymbolicLink},
      {"link//", Kind::SymbolicLink},
      {"plain/", std::nullopt},
      {"plain/.", std::nullopt},
      {"plain/link/..", Kind::NotAFolder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    wallet::testing::TempDir temp;
    fs::create_directories(temp.path() / "real");
    ::chmod((temp.path() / "real").c_str(), 0755);
    fs::create_directory_symlink(temp.path() / "real", temp.path() / "link");
    fs::create_directories(temp.path() / "plain");
    ::chmod((temp.path() / "plain").c_str(), 0755);
    fs::create_directory_symlink(temp.path() / "real", temp.path() / "plain" / "link");
    // Joined as text and not normalized, so the trailing separators and dots reach the call as
    // written.
    const fs::path given = temp.path().string() + "/" + c.given;
    try {
      ensurePrivateFolder(given);
      EXPECT_FALSE(c.refused) << "taken";
      EXPECT_EQ(modeOf(temp.path() / "plain"), 0700u);
    } catch (const PrivateFolderError& e) {
      ASSERT_TRUE(c.refused) << e.what();
      EXPECT_EQ(e.kind(), *c.refused) << e.what();
    }
    // Checked after both outcomes: `real` started at 0755, and another mode would mean the call
    // had worked through a link.
    EXPECT_EQ(modeOf(temp.path() / "real"), 0755u) << "the link was followed";
  }
}

TEST(PrivateFolderTest, AnotherUsersFolderIsRefusedUntouchedAndTheRefusalLogged) {
  wallet::testing::TempDir temp;
  fs::path dir;
  if (::geteuid() == 0) {
    dir = temp.path() / "theirs";
    fs::create_directory(dir);
    ::chmod(dir.c_str(), 0755);
    // If the owner did not change, the folder would still be the caller's own and the test would
    // prove nothing.
    ASSERT_EQ(::chown(dir.c_str(), kSomeoneElse, kSomeoneElse), 0);
  } else {
    // Without the right to give a folder away, the system's own root
    // folder stands for one that belongs to someone else.
    dir = "/";
  }
  const mode_t before = modeOf(dir);
  std::vector<std::string> lines;
  setLogSink([&](LogChannel, std::string_view line) { lines.emplace_back(line); });
  setLogEnabled(LogChannel::Main, false);  // written whatever the switch says
  try {
    ensurePrivateFolder(dir);
    ADD_FAILURE() << "another user's folder was taken";
  } catch (const PrivateFolderError& e) {
    EXPECT_EQ(e.kind(), Kind::NotOwned) << e.what();
  }
  setLogSink(nullptr);
  // An unchanged mode shows that ownership is judged before permissions are touched, which matters
  // most for root, who could change them.
  EXPECT_EQ(modeOf(dir), before);
  ASSERT_EQ(lines.size(), 1u);
  // rfind from position 0 can match only at the start, so this tests a prefix. The user number
  // after it is left open, as it differs between the two setups.
  EXPECT_EQ(
      lines[0].rfind("[Folders] refused: the folder " + dir.string() + " belongs to user ", 0), 0u)
      << lines[0];
}

}  // namespace
}  // namespace zw
