/*
 * Checks that AtomicFileWriter::write leaves either the complete new file or the old state, with
 * no temporary beside it. Each test works in its own TempDir and lists the folder after writing,
 * so a stray file shows up as an extra name.
 */
#include "common/atomic_file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "temp_dir.h"

namespace zw::wallet {
namespace {

namespace fs = std::filesystem;
using testing::readFile;

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no fixed order.
  std::sort(names.begin(), names.end());
  return names;
}

unsigned modeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  // The mask keeps the set-id and sticky bits too, so comparing with 0600 rejects those as well.
  return info.st_mode & 07777;
}

TEST(AtomicFileWriterTest, WritesOwnerOnlyFileAndLeavesNothingElse) {
  testing::TempDir dir;
  const fs::path target = dir.path() / "secret.zorkey";
  const mode_t previous = ::umask(0);  // a careless umask must not widen the mode
  std::string content = "[{\"pubHash\":\"ab\"}]";
  // A zero byte in the middle shows that the content is written by its length, not up to a
  // terminator.
  content.push_back('\0');
  content += std::string(100000, 'x');  // more than one read-back chunk
  AtomicFileWriter::write(target, content);
  ::umask(previous);
  EXPECT_EQ(readFile(target), content);
  EXPECT_EQ(modeOf(target), 0600u);
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"secret.zorkey"});
}

TEST(AtomicFileWriterTest, ReplaceOverwritesAndKeepRefuses) {
  testing::TempDir dir;
  const fs::path target = dir.path() / "file.zorkey";
  AtomicFileWriter::write(target, "first");
  AtomicFileWriter::write(target, "second", AtomicFileWriter::Existing::Replace);
  EXPECT_EQ(readFile(target), "second");

  // Keep must refuse a taken name and leave the file there as it was.
  EXPECT_THROW(AtomicFileWriter::write(target, "third", AtomicFileWriter::Existing::Keep),
               FileExistsError);
  EXPECT_EQ(readFile(target), "second");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"file.zorkey"});

  AtomicFileWriter::write(dir.path() / "new.zorkey", "fresh", AtomicFileWriter::Existing::Keep);
  EXPECT_EQ(readFile(dir.path() / "new.zorkey"), "fresh");
}

TEST(AtomicFileWriterTest, FailuresSayWhereAndLeaveNoTemporaryFile) {
  testing::TempDir dir;
  // A missing parent folder is an error; the writer does not create it.
  EXPECT_THROW(AtomicFileWriter::write(dir.path() / "missing" / "f.zorkey", "x"), FileWriteError);
  // The target is a folder: the rename fails after the temporary was written.
  fs::create_directory(dir.path() / "taken");
  // Caught by hand because the message must name the target.
  try {
    AtomicFileWriter::write(dir.path() / "taken", "x");
    FAIL() << "no error";
  } catch (const FileWriteError& error) {
    EXPECT_NE(std::string(error.what()).find("taken"), std::string::npos) << error.what();
  }
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"taken"});
  EXPECT_TRUE(fs::is_empty(dir.path() / "taken"));
}

}  // namespace
}  // namespace zw::wallet
