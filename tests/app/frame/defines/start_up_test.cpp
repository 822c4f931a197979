#include "frame/defines/start_up.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QSignalSpy>
#include <fstream>

#include "bridge/session.h"
#include "common/app_config.h"
#include "common/private_folder.h"
#include "common/runtime_library.h"
#include "frame/defines/background_support.h"
#include "frame/defines/display_metric_utils.h"
#include "frame/defines/translations.h"
#include "network/config/config_dir.h"
#include "network/config/configuration.h"
#include "network/config/shared_preferences.h"
#include "network/initialize/api_list.h"
#include "network/initialize/user_agent.h"
#include "services/config_service.h"
#include "support/app_test_support.h"

namespace zw::frame {
namespace {

using apptest::await;

class AlwaysOnTopWindow : public WindowControl {
 public:
  bool isAlwaysOnTop() const override { return onTop; }
  void setAlwaysOnTop(bool value) override { onTop = value; }
  void setMinimumSize(int, int) override {}
  void showWhenReady() override {}
  void focus() override {}
  bool onTop = false;
};

class ResetMainConfigsTest : public ::testing::Test {
 protected:
  // A configuration folder of this test's own, so the preferences are read afresh.
  void SetUp() override {
    BackgroundSupport::initializeLocalStoreDb();
    shared_ = config::configDir();
    own_ =
        shared_.parent_path() /
        ("config-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(own_);
    config::setConfigDir(own_);
  }
  void TearDown() override {
    config::setConfigDir(shared_);
    std::filesystem::remove_all(own_);
    config::setNetwork(Network::MAIN_NET);
  }
  void writePreferences(const std::string& json) {
    std::ofstream(own_ / config::SharedPreferences::kFileName) << json;
  }
  AlwaysOnTopWindow window_;
  std::filesystem::path shared_;
  std::filesystem::path own_;
};

TEST_F(ResetMainConfigsTest, RunsEveryStepAndThenAnnouncesTheReset) {
  writePreferences(R"({"network": "Network.TEST_NET", "desktop_always_on_top": true})");
  await(BackgroundSupport::instance().watchDeliverScheme([](const QString&) {}));
  await(BackgroundSupport::instance().startDeliverWatch());
  QSignalSpy announced(&bridge::Session::instance(), &bridge::Session::configurationReset);

  await(resetMainConfigs(&window_));

  EXPECT_EQ(config::network(), Network::TEST_NET);
  EXPECT_EQ(config::getSharedPreferences()->getString("network"), "Network.TEST_NET");
  EXPECT_NO_THROW(net::getUserAgent());
  EXPECT_NO_THROW(net::zorVaneApi());
  EXPECT_FALSE(BackgroundSupport::instance().isDeliverWatch());
  EXPECT_TRUE(window_.onTop);
  EXPECT_EQ(announced.count(), 1);
  await(BackgroundSupport::instance().watchDeliverScheme({}));
}

TEST_F(ResetMainConfigsTest, TheFirstFailureEndsItAndNothingIsAnnounced) {
  writePreferences("{ this is not json");
  await(BackgroundSupport::instance().watchDeliverScheme([](const QString&) {}));
  await(BackgroundSupport::instance().startDeliverWatch());
  QSignalSpy announced(&bridge::Session::instance(), &bridge::Session::configurationReset);

  EXPECT_THROW(await(resetMainConfigs(&window_)), config::PreferencesError);

  EXPECT_TRUE(BackgroundSupport::instance().isDeliverWatch());  // later steps did not run
  EXPECT_FALSE(window_.onTop);
  EXPECT_EQ(announced.count(), 0);
  await(BackgroundSupport::instance().stopDeliverWatch());
  await(BackgroundSupport::instance().watchDeliverScheme({}));
}

// A settings file the wallet cannot understand stops the start with the
// person's words for why and which file, in either language, and is left
// as it was: it may hold what the person set, and they decide what to do
// with it.
TEST_F(ResetMainConfigsTest, AnUnreadableSettingsFileIsNamedAndLeftAsItIs) {
  const std::filesystem::path file = own_ / config::SharedPreferences::kFileName;
  const std::string texts[] = {"{ this is not json", R"(["a list"])", R"({"network": 7})"};
  const struct {
    const char* locale;
    QString text;
  } languages[] = {
      {"en_US",
       QStringLiteral("The wallet could not start.\n\nThe wallet's settings file is damaged and "
                      "cannot be read. It was left as it is: move it elsewhere and the wallet "
                      "starts with new settings.\n\n")},
      {"ko_KR",
       QStringLiteral("지갑을 시작할 수 없습니다.\n\n지갑의 설정 파일이 손상되어 읽을 수 "
                      "없습니다. 파일은 그대로 두었습니다. 파일을 다른 곳으로 옮기면 지갑이 새 "
                      "설정으로 시작합니다.\n\n")},
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    writePreferences(text);
    std::exception_ptr failure;
    try {
      await(services::ConfigService::loadLinkHosts());
    } catch (...) {
      failure = std::current_exception();
    }
    ASSERT_TRUE(failure) << "read as settings";
    for (const auto& language : languages) {
      Translations::initialize(apptest::sourceDir() / "resources/languages", language.locale);
      EXPECT_EQ(startFailureText(failure).toStdString(),
                (language.text + QString::fromStdString(file.string())).toStdString())
          << language.locale;
    }
    EXPECT_EQ(apptest::readText(file), text);
  }
  Translations::initialize(apptest::sourceDir() / "resources/languages", "en_US");
}

// A refused folder stops the start with the person's words for why and
// where, in either language.
TEST(StartFailureTextTest, ARefusedFolderIsNamedInThePersonsWords) {
  apptest::AppEnvironment env;
  const std::filesystem::path real = env.root() / "real";
  std::filesystem::create_directories(real);
  std::filesystem::remove_all(env.configDir());
  std::filesystem::create_directory_symlink(real, env.configDir());
  std::exception_ptr failure;
  try {
    await(services::ConfigService::checkFolders());
  } catch (const PrivateFolderError&) {
    failure = std::current_exception();
  }
  ASSERT_TRUE(failure) << "a linked configuration folder was taken";
  struct Case {
    const char* locale;
    QString text;
  };
  const Case cases[] = {
      {"en_US",
       QStringLiteral("The wallet could not start.\n\nThe wallet's data or settings folder "
                      "is a symbolic link. The wallet keeps its data only in a real "
                      "folder of your own.\n\n")},
      {"ko_KR",
       QStringLiteral("지갑을 시작할 수 없습니다.\n\n지갑의 데이터 또는 설정 폴더가 심볼릭 "
                      "링크입니다. 지갑은 본인 소유의 실제 폴더에만 데이터를 보관합니다.\n\n")},
  };
  for (const Case& c : cases) {
    Translations::initialize(apptest::sourceDir() / "resources/languages", c.locale);
    EXPECT_EQ(startFailureText(failure), c.text + QString::fromStdString(env.configDir().string()))
        << c.locale;
  }
  Translations::initialize(apptest::sourceDir() / "resources/languages", "en_US");
}

// Both folders the wallet keeps its keys and settings in are checked before
// anything is read from them: each one a script left open is closed to its
// owner, each one that is a symbolic link is refused.
TEST(StartFoldersTest, BothFoldersAreClosedToTheirOwnerOrRefusedAtStart) {
  using Folder = std::filesystem::path (apptest::AppEnvironment::*)() const;
  const struct {
    const char* what;
    Folder folder;
  } folders[] = {{"the settings folder", &apptest::AppEnvironment::configDir},
                 {"the data folder", &apptest::AppEnvironment::appDir}};
  for (const auto& f : folders) {
    SCOPED_TRACE(f.what);
    {
      apptest::AppEnvironment env;
      const std::filesystem::path dir = (env.*f.folder)();
      std::filesystem::create_directories(dir);
      ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
      await(services::ConfigService::checkFolders());
      struct stat st {};
      ASSERT_EQ(::lstat(dir.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0700u);
    }
    {
      apptest::AppEnvironment env;
      const std::filesystem::path dir = (env.*f.folder)();
      const std::filesystem::path real = env.root() / "real";
      std::filesystem::create_directories(real);
      std::filesystem::remove_all(dir);
      std::filesystem::create_directory_symlink(real, dir);
      EXPECT_THROW(await(services::ConfigService::checkFolders()), PrivateFolderError);
    }
  }
}

// A data folder the single-instance guard cannot use (read-only, or with
// something in the lock file's place) stops the start as any unusable
// folder does: thrown to the caller, which shows the person why and where,
// rather than a silent exit with a line on standard error.
TEST(StartFailureTextTest, ALockThatCannotBeTriedStopsTheStartNamingTheFolder) {
  apptest::AppEnvironment env;
  Translations::initialize(apptest::sourceDir() / "resources/languages", "en_US");
  std::filesystem::create_directories(env.appDir() / "app.exc");  // no file can take its place
  std::exception_ptr failure;
  try {
    const StartUpResult result = await(StartUp::run(StartUpOptions({})));
    ADD_FAILURE() << "the start went on: run " << result.run << ", exit " << result.exitCode;
  } catch (const PrivateFolderError&) {
    failure = std::current_exception();
  }
  ASSERT_TRUE(failure);
  EXPECT_EQ(startFailureText(failure),
            QStringLiteral("The wallet could not start.\n\nThe wallet's data or settings folder "
                           "cannot be made or used.\n\n") +
                QString::fromStdString(env.appDir().string()));
}

// A library the machine lacks is named, not left as a placeholder.
TEST(StartFailureTextTest, AMissingLibraryIsNamed) {
  Translations::initialize(apptest::sourceDir() / "resources/languages", "en_US");
  const QString text = startFailureText(std::make_exception_ptr(
      RuntimeLibraryError("libcurl.so.4", "cannot open shared object file")));
  EXPECT_EQ(text, QStringLiteral("The wallet could not start.\n\nThe wallet could not open "
                                 "libcurl.so.4, a library it needs. Install the wallet again with "
                                 "the system's package manager, which brings every library it "
                                 "needs."));
}

// The start reads the screens' texts first; when they are what cannot be
// read there are none to say so in, and the message box showed two keys,
// "shell_start_failed" and "unknown_error". It says it in English words of
// its own, naming the file.
TEST(StartFailureTextTest, TextsThatCannotBeReadAreNamedInPlainEnglish) {
  apptest::AppEnvironment env;
  const std::filesystem::path folder = env.root() / "languages";
  std::filesystem::create_directories(folder);
  const auto write = [&](const char* name, const char* text) {
    std::ofstream(folder / name) << text;
  };
  write("en.json", "{}");
  write("ko-KR.json", "{}");
  Translations::initialize(folder, "ko_KR");  // a start that has no texts yet
  const struct {
    const char* what;
    const char* korean;  // what ko-KR.json holds; none: the file is missing
    std::string named;
  } cases[] = {
      {"a value that is no text", R"({"cancel": 5})",
       (folder / "ko-KR.json").string() + ": the value of \"cancel\" is not a text"},
      {"no JSON", "{", (folder / "ko-KR.json").string() + " is not JSON"},
      {"a missing file", nullptr, "missing translation file " + (folder / "ko-KR.json").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(folder / "ko-KR.json");
    if (c.korean) write("ko-KR.json", c.korean);
    std::exception_ptr failure;
    try {
      Translations::initialize(folder, "ko_KR");
    } catch (const std::exception&) {
      failure = std::current_exception();
    }
    ASSERT_TRUE(failure) << "the file was read";
    const QString text = startFailureText(failure);
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("The wallet could not start: the texts of its screens could not be read. "
                       "Install the wallet again with the system's package manager.\n\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(c.named))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("shell_start_failed")));
    EXPECT_FALSE(text.contains(QStringLiteral("unknown_error")));
  }
  Translations::initialize(apptest::sourceDir() / "resources/languages", "en_US");
}

}  // namespace
}  // namespace zw::frame
