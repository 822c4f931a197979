// The single-instance guard across real processes: the start-up as the
// program runs it, twice side by side.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <fstream>

#include "database/app_support_dir.h"
#include "database/local_store_db.h"
#include "support/app_test_support.h"

namespace zw::frame {
namespace {

namespace fs = std::filesystem;
using apptest::readText;
using apptest::waitUntil;
using namespace std::chrono_literals;

// Runs the start-up probe as real processes that share the folders of env_. Primaries stay in
// running_ until TearDown, while later instances run to their end inside runSecondary. Tests
// follow a primary through its standard output and judge a later instance by its exit code and
// error output.
class SingleInstanceProcessesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(env_.configDir());
    probe_ = QString::fromLocal8Bit(qgetenv("ZW_START_UP_PROBE"));
    // A fatal failure in SetUp keeps the test body from running, so no test tries to start an
    // empty program name.
    ASSERT_FALSE(probe_.isEmpty()) << "ZW_START_UP_PROBE is not set; run through ctest";
  }
  void TearDown() override {
    // Waiting after the kill makes sure no primary still uses the folders when env_ is destroyed.
    for (auto& process : running_) {
      process->kill();
      process->waitForFinished();
    }
  }

  std::unique_ptr<QProcess> start(const QStringList& links, bool deliver = false) {
    auto process = std::make_unique<QProcess>();
    QStringList args{QStringLiteral("--app-dir"),    QString::fromStdString(env_.appDir()),
                     QStringLiteral("--config-dir"), QString::fromStdString(env_.configDir()),
                     QStringLiteral("--assets"),     QString::fromStdString(apptest::sourceDir())};
    if (deliver) args << QStringLiteral("--deliver");
    // The "--" ends the options, so whatever follows reaches the probe as a plain argument.
    args << QStringLiteral("--") << links;
    process->start(probe_, args);
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_TRUE(process->waitForStarted());
    return process;
  }

  // Starts the primary and waits until it runs; its tag.
  QString startPrimary(const QStringList& links = {}, bool deliver = true) {
    // Stored before the wait, so TearDown ends the process even if it never reports ready. The
    // vector holds pointers, so references to a process stay valid when more are added.
    running_.push_back(start(links, deliver));
    QProcess& primary = *running_.back();
    EXPECT_TRUE(waitUntil([&] { return out(primary).contains(u"ready "); }, 20s))
        << err(primary).toStdString();
    const auto match = QRegularExpression(QStringLiteral("ready (\\d+)")).match(out(primary));
    return match.captured(1);
  }

  // Runs a later instance to its end; its exit code.
  int runSecondary(const QStringList& links, QString* stderrText = nullptr) {
    auto process = start(links);
    EXPECT_TRUE(process->waitForFinished(20000));
    if (stderrText) *stderrText = QString::fromUtf8(process->readAllStandardError());
    // A crashed process has no meaningful exit code; -1 keeps it from passing as the quiet 0 of a
    // second instance.
    return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
  }

  // Reading drains the pipe, so the text is gathered per process. Without that, a polling test
  // would see just the newest piece and could miss a line that arrived earlier or in two parts.
  QString out(QProcess& process) {
    outputs_[&process] += QString::fromUtf8(process.readAllStandardOutput());
    return outputs_[&process];
  }
  // Keeps nothing: a second call returns only what was written since the first.
  QString err(QProcess& process) { return QString::fromUtf8(process.readAllStandardError()); }

  std::string handOverFile() { return readText(env_.appDir() / "app.ipc"); }

  // Declared first and so destroyed last, after the process objects that work in its folders.
  apptest::AppEnvironment env_;
  QString probe_;
  std::vector<std::unique_ptr<QProcess>> running_;
  std::map<QProcess*, QString> outputs_;
};

TEST_F(SingleInstanceProcessesTest, ASecondInstanceHandsItsLinkToThePrimaryAndExitsZero) {
  startPrimary();
  QProcess& primary = *running_.back();
  const QString link = QStringLiteral("zorvane://transaction?wid=000000000001&t=ab&v=1");
  QString said;
  EXPECT_EQ(runSecondary({link}, &said), 0);
  EXPECT_TRUE(said.contains(u"scheme deliver")) << said.toStdString();
  EXPECT_TRUE(said.contains(u"[FileWatcher] before instance find >> exit")) << said.toStdString();
  // The link is escaped because its "?" would otherwise act as a pattern operator; the tag in
  // front may be any run of digits.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+:") + QRegularExpression::escape(link) + "$")
                  .match(QString::fromStdString(handOverFile()))
                  .hasMatch())
      << handOverFile();
  EXPECT_TRUE(
      waitUntil([&] { return out(primary).contains(QStringLiteral("delivered ") + link); }, 10s))
      << out(primary).toStdString();
}

TEST_F(SingleInstanceProcessesTest, WithDeliveryOffThePrimaryKeepsTheLinkPending) {
  startPrimary({}, false);
  EXPECT_EQ(runSecondary({QStringLiteral("type=cc;{}")}), 0);
  // Opened by the test process itself, which polls the store until the primary has put the link
  // there.
  db::LocalStoreDb store;
  EXPECT_TRUE(waitUntil(
      [&] {
        return store.getDeliverScheme().getSingleOrNull() ==
               std::optional<std::string>("type=cc;{}");
      },
      10s));
}

TEST_F(SingleInstanceProcessesTest, ASecondInstanceWithoutALinkWritesNothing) {
  startPrimary();
  // Compared with the content after the primary's start, not with an empty file, since the start
  // may have touched it. The last case shows that the first argument decides: a link behind
  // "notes.txt" is not handed over.
  const std::string before = handOverFile();
  EXPECT_EQ(runSecondary({}), 0);
  EXPECT_EQ(runSecondary({QStringLiteral("https://other.test/share?wid=1")}), 0);
  EXPECT_EQ(runSecondary({QStringLiteral("notes.txt"), QStringLiteral("zorvane://second")}), 0);
  EXPECT_EQ(handOverFile(), before);
}

TEST_F(SingleInstanceProcessesTest, APrimaryStartedWithALinkDeliversItToItself) {
  // No second process runs here, so the delivered line can only come from the primary's own
  // start-up.
  startPrimary({QStringLiteral("type=vesk;{\"session\":\"s1\"}")});
  QProcess& primary = *running_.back();
  EXPECT_TRUE(waitUntil(
      [&] { return out(primary).contains(u"delivered type=vesk;{\"session\":\"s1\"}"); }, 10s))
      << out(primary).toStdString();
}

TEST_F(SingleInstanceProcessesTest, WhenThePrimaryEndsTheNextProcessBecomesPrimary) {
  startPrimary();
  // A kill leaves no chance to clean up, so app.exc stays on disk. A leftover file must not count
  // as a held lock; the system drops the lock with the process, which is why the end is awaited
  // first.
  running_.back()->kill();
  running_.back()->waitForFinished();
  startPrimary();
  EXPECT_EQ(running_.back()->state(), QProcess::Running);
}

// A link clicked in a browser: the desktop starts the program the installed
// entry names, with the link where the entry says %u; that program is a
// second instance and hands the link to the running wallet. The entry is
// written here as the install writes it, from the same template (the smoke
// test checks the install itself).
TEST_F(SingleInstanceProcessesTest, TheInstalledDesktopEntryHandsABrowsersLinkToTheRunningWallet) {
  const QString program = QString::fromLocal8Bit(qgetenv("ZW_PROGRAM"));
  ASSERT_FALSE(program.isEmpty()) << "ZW_PROGRAM is not set; run through ctest";
  const fs::path applications = env_.root() / "applications";
  fs::create_directories(applications);
  std::string entryText =
      readText(apptest::sourceDir() / "resources" / "desktop" / "zorwallet.desktop.in");
  const auto placeholder = entryText.find("@PROGRAM@");
  ASSERT_NE(placeholder, std::string::npos);
  entryText.replace(placeholder, std::string("@PROGRAM@").size(), program.toStdString());
  {
    // The inner scope closes the stream, so the whole entry is on disk before the validator and
    // readText open it.
    std::ofstream out(applications / "zorwallet.desktop");
    out << entryText;
  }

  const fs::path entry = applications / "zorwallet.desktop";
  QProcess validate;
  validate.start("desktop-file-validate", {QString::fromStdString(entry.string())});
  ASSERT_TRUE(validate.waitForFinished(20000)) << "desktop-file-validate is missing";
  EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
  // The validator can print warnings and still exit with 0, so silence is required too. The
  // message above reads the output only if its check fails, so on success the output is still
  // there to examine.
  EXPECT_TRUE(validate.readAllStandardOutput().isEmpty());

  const QString text = QString::fromStdString(readText(entry));
  EXPECT_TRUE(text.contains(u"\nMimeType=x-scheme-handler/zorvane;\n")) << text.toStdString();
  const auto exec = QRegularExpression(QStringLiteral("\nExec=([^\n]*)\n")).match(text);
  ASSERT_TRUE(exec.hasMatch()) << text.toStdString();
  QStringList command = QProcess::splitCommand(exec.captured(1));
  const QString link = QStringLiteral("zorvane://transaction?wid=000000000001&t=0xab&v=3");
  ASSERT_EQ(command.count(QStringLiteral("%u")), 1) << exec.captured(1).toStdString();
  // Put in after the command is split, so the link stays one argument whatever characters it
  // holds.
  command.replace(command.indexOf(QStringLiteral("%u")), link);

  startPrimary();
  QProcess& primary = *running_.back();
  QProcess browser;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Points the started program at the primary's data folder, so both meet at the same lock and the
  // same app.ipc. The offscreen platform lets it run without a display.
  env.insert("ZW_DATA_DIR", QString::fromStdString(env_.appDir().string()));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString((env_.root() / "xdg").string()));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  browser.setProcessEnvironment(env);
  // start() takes the list by reference, so it sees the arguments without the program name
  // whichever of the two is evaluated first.
  browser.start(command.takeFirst(), command);
  ASSERT_TRUE(browser.waitForFinished(30000));
  EXPECT_EQ(browser.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(browser.exitCode(), 0) << browser.readAllStandardError().toStdString();
  EXPECT_TRUE(
      waitUntil([&] { return out(primary).contains(QStringLiteral("delivered ") + link); }, 10s))
      << out(primary).toStdString();
}

// The start fails (the probe's exit code for a thrown start-up), not a
// second instance's quiet exit.
TEST_F(SingleInstanceProcessesTest, AGuardThatCannotTryItsLockFailsLoudly) {
  // A folder where the lock file belongs makes the attempt fail even for a user whom file
  // permissions would not stop.
  fs::create_directories(env_.appDir() / "app.exc");
  QString said;
  EXPECT_EQ(runSecondary({QStringLiteral("zorvane://x")}, &said), 2);
  EXPECT_TRUE(said.contains(u"single-instance guard failed")) << said.toStdString();
  EXPECT_TRUE(said.contains(u"app.exc")) << said.toStdString();
  EXPECT_FALSE(said.contains(u"scheme deliver"));
}

// The data and configuration folders, as a script or the test network left
// them, become the person's own at the start; one that is a symbolic link
// stops the start before anything is read from it, with a line saying why.
TEST_F(SingleInstanceProcessesTest, TheStartClosesItsFoldersAndRefusesALinkedOne) {
  const auto modeOf = [](const fs::path& path) {
    // symlink_status does not follow a link, so the mode belongs to the path itself and not to
    // something it points to.
    return fs::symlink_status(path).permissions() & fs::perms::mask;
  };
  fs::create_directories(env_.appDir());
  // Opened to others on purpose, so the 0700 found afterwards must be the work of the start.
  fs::permissions(env_.appDir(), fs::perms(0755));
  fs::permissions(env_.configDir(), fs::perms(0755));
  startPrimary();
  EXPECT_EQ(modeOf(env_.appDir()), fs::perms::owner_all);
  EXPECT_EQ(modeOf(env_.configDir()), fs::perms::owner_all);
  // The primary has to be gone before the next start; otherwise that start could end as a second
  // instance instead of failing over the folder.
  running_.back()->kill();
  running_.back()->waitForFinished();

  // Someone points the configuration folder elsewhere.
  const fs::path elsewhere = env_.root() / "elsewhere";
  // The real folder is moved and linked back under its old name, so its content is still complete
  // and reachable. That leaves the link as the sole reason to refuse.
  fs::rename(env_.configDir(), elsewhere);
  // The first start left it at 0700. Set back to 0755, it would show a start that went through the
  // link and closed the target.
  fs::permissions(elsewhere, fs::perms(0755));
  fs::create_directory_symlink(elsewhere, env_.configDir());
  QString said;
  EXPECT_NE(runSecondary({}, &said), 0);
  EXPECT_TRUE(said.contains(QStringLiteral("[main] [Folders] refused: the folder ") +
                            QString::fromStdString(env_.configDir().string()) +
                            QStringLiteral(" is a symbolic link")))
      << said.toStdString();
  EXPECT_EQ(modeOf(elsewhere), fs::perms(0755)) << "the link was followed";
}

}  // namespace
}  // namespace zw::frame
