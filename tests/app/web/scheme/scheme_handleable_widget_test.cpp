// The receiver around the whole application: delivered links reach the
// dispatcher, and the pending link is left to the frame's atomic take.
#include "web/scheme/scheme_handleable_widget.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLayout>

#include "database/local_store_db.h"
#include "frame/defines/background_support.h"
#include "frame/defines/native_host.h"
#include "frame/defines/translations.h"
#include "support/app_test_support.h"
#include "web_test_env.h"

namespace zw::web {
namespace {

using apptest::await;
using apptest::spin;
using apptest::waitUntil;
using frame::BackgroundSupport;
using test::WebTestEnvironment;
using namespace std::chrono_literals;

// Puts links into the local store and the process-wide BackgroundSupport, and reads from the fake
// ports in env_ and from the store what a SchemeHandleableWidget did with them. A link travels
// from pendingScheme or the store, through the deliver watch, to the receiver, which takes it and
// dispatches it. The outcome comes later, so the tests wait for it instead of checking straight
// after the call. The support object and the store outlive a test, so the pending link is cleared
// both before and after each one.
class SchemeHandleableWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BackgroundSupport::initializeLocalStoreDb();
    store_ = BackgroundSupport::localStoreDb();
    store_->deleteDeliverScheme();
    env_.addCoin("000000000001", "ZOR");
    env_.addKeystore("main", 1);
  }
  void TearDown() override {
    await(support().stopDeliverWatch());
    await(support().watchDeliverScheme({}));
    store_->deleteDeliverScheme();
  }
  static BackgroundSupport& support() { return BackgroundSupport::instance(); }
  std::optional<std::string> pending() { return store_->getDeliverScheme().getSingleOrNull(); }
  void deliver(const QString& link) { await(BackgroundSupport::pendingScheme(link)); }

  WebTestEnvironment env_;
  std::shared_ptr<db::LocalStoreDb> store_;
};

TEST_F(SchemeHandleableWidgetTest, ItShowsItsChildAndADeliveredLinkReachesTheDispatcher) {
  auto* child = new QLabel(QStringLiteral("application"));
  SchemeHandleableWidget receiver(child);
  env_.provideOn(receiver);
  EXPECT_EQ(receiver.child(), child);
  EXPECT_EQ(child->parentWidget(), &receiver);
  EXPECT_EQ(receiver.layout()->contentsMargins(), QMargins());

  // The link is delivered before the watch starts, so this also covers one that was already
  // waiting. Its v is hexadecimal: de0b6b3a7640000 is 10 to the 18th.
  deliver(QStringLiteral("zorvane://transaction?wid=000000000001&t=000000000000000000ab&v=de0b6b3a7640000"));
  await(support().startDeliverWatch());
  const auto& sheets = env_.ports.sheets->sendSheets;
  ASSERT_TRUE(waitUntil([&] { return sheets.size() == 1; }));
  // The recipient is the link's t, 18 zeros and "ab", with 0x put in front.
  EXPECT_EQ(sheets.front().recipient, "0x" + std::string(18, '0') + "ab");
  EXPECT_EQ(pending(), std::nullopt);
}

TEST_F(SchemeHandleableWidgetTest, ALinkWhoseDispatchFailsShowsTheErrorOverlay) {
  SchemeHandleableWidget receiver(new QWidget);
  env_.provideOn(receiver);
  await(support().startDeliverWatch());
  // SetUp registers only coin 000000000001, so 000000000999 cannot be resolved and the dispatch
  // fails.
  deliver(QStringLiteral("zorvane://transaction?wid=000000000999&t=000000000000000000ab"));
  const auto& shell = *env_.ports.shell;
  ASSERT_TRUE(waitUntil([&] { return !shell.texts(ToastKind::Error).empty(); }));
  EXPECT_EQ(shell.texts(ToastKind::Error).front(), frame::tr_("deep_link_unknown_coin"));
  // A link that fails is used up as well, so it is not tried again.
  EXPECT_EQ(pending(), std::nullopt);
}

TEST_F(SchemeHandleableWidgetTest, ALinkStoredWhileAnotherIsDispatchedIsNotLost) {
  SchemeHandleableWidget receiver(new QWidget);
  env_.provideOn(receiver);
  auto& flows = *env_.ports.flows;
  // While the first flow runs, a second instance hands over another link.
  flows.during = [this, &flows] {
    // The size check stores the second link once, during the first flow; without it each flow
    // would store another. A receiver that cleared the store after dispatching, rather than when
    // taking, would wipe this link.
    if (flows.calls.size() == 1) store_->setDeliverScheme("type=vesk;{}");
  };
  await(support().startDeliverWatch());
  deliver(QStringLiteral("type=cc;{}"));
  ASSERT_TRUE(waitUntil([&] { return flows.calls.size() == 2; }));
  EXPECT_EQ(flows.calls[0].flow, "mutualAuthentication");
  EXPECT_EQ(flows.calls[1].flow, "veskTxDelegate");
}

TEST_F(SchemeHandleableWidgetTest, OnceGoneItTakesNoMoreLinks) {
  { SchemeHandleableWidget receiver(new QWidget); }
  await(support().startDeliverWatch());
  deliver(QStringLiteral("type=cc;{}"));
  // No event marks that nothing happened, so the loop simply runs for a while before the checks.
  spin(300ms);
  // With no receiver alive the link stays stored, and is not taken and dropped.
  EXPECT_EQ(pending(), std::optional<std::string>("type=cc;{}"));
  EXPECT_TRUE(env_.ports.flows->calls.empty());
}

}  // namespace
}  // namespace zw::web
