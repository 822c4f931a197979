// A link handed to a second process reaches the first one's dispatcher:
// the program's start-up, guard, hand-over, delivery and receiver, in real
// processes side by side.
#include <gtest/gtest.h>

#include <QProcess>
#include <fstream>

#include "common/app_config.h"
#include "database/db_config.h"
#include "network/config/configuration.h"
#include "network/config/origin_table.h"
#include "support/app_test_support.h"
#include "web_test_env.h"

namespace zw::web {
namespace {

namespace fs = std::filesystem;
using apptest::waitUntil;
using namespace std::chrono_literals;

class LinkHandOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    probe_ = QString::fromLocal8Bit(qgetenv("ZW_LINK_RECEIVER_PROBE"));
    ASSERT_FALSE(probe_.isEmpty()) << "ZW_LINK_RECEIVER_PROBE is not set; run through ctest";
    fs::create_directories(env_.configDir());
    std::ofstream(env_.configDir() / config::OriginTable::kFileName)
        << test::WebTestEnvironment::defaultOrigins().dump();
    // The wallet the first process sends from, and the coin of the link.
    config::initConfig();
    test::WebTestEnvironment::addCoinTo(*db::serviceDb(), "000000000001", "ZOR");
    test::WebTestEnvironment::addKeystoreTo(*db::serviceDb(), "main", 1);
  }
  void TearDown() override {
    for (auto& process : running_) {
      process->kill();
      process->waitForFinished();
    }
    config::installOrigins(config::OriginTable::defaults());
  }

  QProcess& start(const QStringList& links) {
    auto process = std::make_unique<QProcess>();
    QStringList args{QStringLiteral("--app-dir"),    QString::fromStdString(env_.appDir()),
                     QStringLiteral("--config-dir"), QString::fromStdString(env_.configDir()),
                     QStringLiteral("--assets"),     QString::fromStdString(apptest::sourceDir())};
    args << QStringLiteral("--") << links;
    process->start(probe_, args);
    EXPECT_TRUE(process->waitForStarted());
    running_.push_back(std::move(process));
    return *running_.back();
  }
  QString out(QProcess& process) {
    outputs_[&process] += QString::fromUtf8(process.readAllStandardOutput());
    return outputs_[&process];
  }

  apptest::AppEnvironment env_;
  QString probe_;
  std::vector<std::unique_ptr<QProcess>> running_;
  std::map<QProcess*, QString> outputs_;
};

TEST_F(LinkHandOverTest, AShareLinkGivenToASecondProcessOpensTheFilledSendSheetInTheFirst) {
  QProcess& first = start({});
  ASSERT_TRUE(waitUntil([&] { return out(first).contains(u"ready "); }, 30s))
      << first.readAllStandardError().toStdString();

  QProcess& second = start(
      {QStringLiteral("https://wallet.example/share?wid=000000000001&t=0000000000000000ab12&v=de0b6b3a7640000")});
  ASSERT_TRUE(second.waitForFinished(30000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_FALSE(out(second).contains(u"send-sheet"));

  EXPECT_TRUE(
      waitUntil([&] { return out(first).contains(u"send-sheet 000000000001 0x0000000000000000ab12 1"); }, 15s))
      << out(first).toStdString();
}

// A link holding a line break is refused on both roads: given to the first
// process it is not taken, and a second process does not hand it over, where
// the first would read its last line, another link, as the one given.
TEST_F(LinkHandOverTest, ALinkHoldingALineBreakOpensNothingOnEitherRoad) {
  const QString hostile = QStringLiteral(
      "https://wallet.example/share?wid=000000000001&t=0000000000000000ab12&v=1\n"
      "https://wallet.example/share?wid=000000000001&t=0000000000000000cd34&v=ffff");
  QProcess& first = start({hostile});
  ASSERT_TRUE(waitUntil([&] { return out(first).contains(u"ready "); }, 30s))
      << first.readAllStandardError().toStdString();
  QProcess& second = start({hostile});
  ASSERT_TRUE(second.waitForFinished(30000));
  EXPECT_EQ(second.exitCode(), 0);

  // A link handed over after it arrives, so the first was listening.
  QProcess& third =
      start({QStringLiteral("https://wallet.example/share?wid=000000000001&t=0000000000000000ef56"
                            "&v=de0b6b3a7640000")});
  ASSERT_TRUE(third.waitForFinished(30000));
  EXPECT_TRUE(waitUntil([&] { return out(first).contains(u"send-sheet"); }, 15s));
  apptest::spin(300ms);
  EXPECT_EQ(out(first).count(u"send-sheet"), 1) << out(first).toStdString();
  EXPECT_TRUE(out(first).contains(u"send-sheet 000000000001 0x0000000000000000ef56 1\n"))
      << out(first).toStdString();
}

TEST_F(LinkHandOverTest, AnUnsupportedLinkOnlyToastsInTheFirst) {
  QProcess& first = start({});
  ASSERT_TRUE(waitUntil([&] { return out(first).contains(u"ready "); }));
  QProcess& second = start({QStringLiteral("type=storecouponqr;")});
  ASSERT_TRUE(second.waitForFinished(30000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(waitUntil([&] { return out(first).contains(u"toast "); }));
  EXPECT_FALSE(out(first).contains(u"send-sheet"));
}

}  // namespace
}  // namespace zw::web
