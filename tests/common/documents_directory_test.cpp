#include "common/documents_directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "temp_dir.h"

namespace zw {
namespace {

namespace fs = std::filesystem;

DocumentsDirectory::Environment environmentOf(std::map<std::string, std::string> values) {
  return [values](const std::string& name) -> std::optional<std::string> {
    auto found = values.find(name);
    if (found == values.end()) return std::nullopt;
    return found->second;
  };
}

TEST(DocumentsDirectoryTest, FollowsTheXdgOrder) {
  wallet::testing::TempDir home;
  const std::string h = home.path().string();
  // Without any setting: ~/Documents.
  EXPECT_EQ(DocumentsDirectory::documentsDir(environmentOf({{"HOME", h}})),
            home.path() / "Documents");

  fs::create_directories(home.path() / ".config");
  std::ofstream(home.path() / ".config" / "user-dirs.dirs")
      << "# written by xdg-user-dirs-update\n"
      << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
      << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
  EXPECT_EQ(DocumentsDirectory::documentsDir(environmentOf({{"HOME", h}})),
            home.path() / "Dokumente");

  // XDG_CONFIG_HOME moves the file; an absolute value is taken as it is.
  fs::create_directories(home.path() / "cfg");
  std::ofstream(home.path() / "cfg" / "user-dirs.dirs")
      << "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n";
  EXPECT_EQ(DocumentsDirectory::documentsDir(
                environmentOf({{"HOME", h}, {"XDG_CONFIG_HOME", h + "/cfg"}})),
            fs::path("/srv/docs"));

  // The variable itself wins over the file.
  EXPECT_EQ(DocumentsDirectory::documentsDir(
                environmentOf({{"HOME", h}, {"XDG_DOCUMENTS_DIR", "/data/papers"}})),
            fs::path("/data/papers"));
}

TEST(DocumentsDirectoryTest, UnusableEntriesFallBack) {
  wallet::testing::TempDir home;
  const std::string h = home.path().string();
  fs::create_directories(home.path() / ".config");
  std::ofstream(home.path() / ".config" / "user-dirs.dirs")
      << "XDG_DOCUMENTS_DIR=relative/path\n"
      << "XDG_DOCUMENTS_DIR=\"$HOMEDIR/x\"\n";
  EXPECT_EQ(DocumentsDirectory::documentsDir(
                environmentOf({{"HOME", h}, {"XDG_DOCUMENTS_DIR", "relative"}})),
            home.path() / "Documents");
}

TEST(DocumentsDirectoryTest, ExportFolderIsKestoExportsUnlessOverridden) {
  wallet::testing::TempDir home;
  const auto environment = environmentOf({{"HOME", home.path().string()}});
  EXPECT_EQ(DocumentsDirectory::exportFolder(environment),
            home.path() / "Documents" / "Kesto Exports");
  DocumentsDirectory::setExportFolderOverride(home.path() / "elsewhere");
  EXPECT_EQ(DocumentsDirectory::exportFolder(environment), home.path() / "elsewhere");
  DocumentsDirectory::setExportFolderOverride(std::nullopt);
  EXPECT_EQ(DocumentsDirectory::exportFolder(environment),
            home.path() / "Documents" / "Kesto Exports");
}

}  // namespace
}  // namespace zw
