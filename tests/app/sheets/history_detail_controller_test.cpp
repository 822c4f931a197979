/*
 * Drives a HistoryDetailController through its life: build it, call start(), let a token's coin be
 * looked up, then press the rows' buttons. For a token call the lookup answers later, through the
 * event loop, and rowsChanged tells the sheet to read rows() again; for other transactions the
 * signal comes during start(). Buttons either copy text or open an explorer page through the
 * UrlOpener provided on the window. The services database and the table of origins are set up for
 * each test, and the default origins are put back afterwards.
 */
#include "sheets/history_detail_controller.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>

#include "bridge/tasks.h"
#include "common/app_config.h"
#include "database/db_config.h"
#include "frame/defines/web_page_launch.h"
#include "frame/widget/ports.h"
#include "network/config/origin_table.h"
#include "sheets/sheet_test_support.h"
#include "support/app_test_support.h"

namespace zw::sheets {
namespace {

using testing::kContract;
using testing::kTransfer;
using testing::kZor;

using nlohmann::ordered_json;
using testing::coinOf;
using testing::describe;

// Stands in for the browser: it keeps the addresses in the order they were opened and reports
// success, so no page is launched.
class RecordingOpener : public frame::UrlOpener {
 public:
  bool open(const QUrl& url) override {
    opened.push_back(url.toString());
    return true;
  }
  std::vector<QString> opened;
};

class HistoryDetailControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::useEnglish();
    // A new database for each test keeps a coin stored by one from being found by another.
    servicesDb_ = testing::freshServicesDb();
    // The opener is tied to window_, so activate() must be given that widget for the recorder to
    // receive the page.
    frame::provide<frame::UrlOpener>(window_, opener_);
    auto table = config::OriginTable::defaults();
    table.applyOverrides(nlohmann::json::parse(
        R"({"zorExplorerWeb": "https://scan.zor.test", "ethExplorerWeb": "https://eth.test"})"));
    // Origins are installed for the whole process, so the known hosts set here must be undone in
    // TearDown.
    config::installOrigins(table);
  }
  void TearDown() override {
    // A lookup can outlive the controller that began it. Waiting first lets it end before the
    // origins change and the fixture's members are destroyed.
    bridge::Tasks::waitForIdle();
    config::installOrigins(config::OriginTable::defaults());
  }

  void storeCoin(const ordered_json& members) { testing::storeCoin(*servicesDb_, members); }

  // The input and type together decide whether this is a token call; the contract stands in both
  // the body and the recipient.
  static db::HistoryData row(const std::string& input, const std::string& type) {
    const ordered_json body = {{"blockNumber", "1024"},
                               {"from", "0x0001000000000001a2b3"},
                               {"to", "0x" + std::string(kContract)},
                               {"value", "0"},
                               {"input", input},
                               {"type", type},
                               {"nonce", "1"}};
    return testing::historyOf({{"txId", "0xab"},
                               {"status", 1},
                               {"address", "0001000000000001a2b3"},
                               {"recipient", kContract},
                               {"body", body}});
  }

  // Both coins are the native one, so a token's name can only come from the lookup.
  std::unique_ptr<HistoryDetailController> controllerFor(db::HistoryData history) {
    return std::make_unique<HistoryDetailController>(
        coinOf({{"currencyId", kZor}, {"dapp_symbol", "ZOR"}}),
        coinOf({{"currencyId", kZor}, {"dapp_symbol", "ZOR"}, {"name", "Zorvane"}}),
        keystore::Keystore{}, std::move(history));
  }

  // Returns a copy, because the described rows are a temporary that ends with the statement.
  static ordered_json decoded(const HistoryDetailController& controller) {
    return describe(controller.rows()).back()["Decoded input"];
  }

  std::shared_ptr<db::ServicesDb> servicesDb_;
  std::shared_ptr<RecordingOpener> opener_ = std::make_shared<RecordingOpener>();
  // The sheet the buttons sit in.
  QWidget window_;
};

TEST_F(HistoryDetailControllerTest, ATokenCallShowsItsCoinOnceTheCoinListNamesIt) {
  storeCoin({{"currencyId", "000000000123"},
             {"name", "Test Token"},
             {"dapp_symbol", "TTK"},
             {"contract", kContract},
             {"bgw_url", "https://gw.test"}});
  auto controller = controllerFor(row(kTransfer, "ZTK"));
  // The spy is attached before start(), since the signal can be sent from within that call.
  QSignalSpy changed(controller.get(), &HistoryDetailController::rowsChanged);
  controller->start();
  // Until the coin is read the call is written without the coin's lines.
  EXPECT_TRUE(controller->lookingUp());
  EXPECT_EQ(decoded(*controller)[16], "*ZTK* : *ZTK20* (0x14)");
  ASSERT_TRUE(apptest::waitUntil([&] { return changed.count() == 1; }));
  EXPECT_FALSE(controller->lookingUp());
  const ordered_json lines = decoded(*controller);
  EXPECT_EQ(lines[16], "*Name* : Test Token");
  EXPECT_EQ(lines[17], "*Service ID* : 000000000123");
  EXPECT_EQ(lines[18], "*Blockchain Gateway* : *{color:blue}supported*");
  // The symbol comes from the coin that was found; without one the same amount reads 1.5 alone.
  EXPECT_EQ(lines.back(), "*Value* : 1.5 TTK");
}

TEST_F(HistoryDetailControllerTest, ATokenTheCoinListDoesNotHoldIsShownWithoutCoinLines) {
  auto controller = controllerFor(row(kTransfer, "ZTK"));
  controller->start();
  // Waits on lookingUp() and not on the signal, because this test makes no claim about rowsChanged
  // when no coin is found.
  ASSERT_TRUE(apptest::waitUntil([&] { return !controller->lookingUp(); }));
  EXPECT_FALSE(controller->tokenCoin().has_value());
  const ordered_json lines = decoded(*controller);
  EXPECT_EQ(lines[16], "*ZTK* : *ZTK20* (0x14)");
  EXPECT_EQ(lines.back(), "*Value* : 1.5");
}

TEST_F(HistoryDetailControllerTest, AnyOtherTransactionNamesTheSheetsOwnCoinAtOnce) {
  // A payload on a transaction that is not a token-contract call.
  auto controller = controllerFor(row(kTransfer, "DEPOSIT"));
  QSignalSpy changed(controller.get(), &HistoryDetailController::rowsChanged);
  controller->start();
  // Checked without waiting: no lookup is needed, so the signal has already been sent when start()
  // returns.
  EXPECT_EQ(changed.count(), 1);
  EXPECT_FALSE(controller->lookingUp());
  EXPECT_EQ(decoded(*controller)[16], "*Name* : Zorvane");
}

TEST_F(HistoryDetailControllerTest, ASheetClosedDuringTheLookupLeavesTheOthersToFinish) {
  storeCoin({{"currencyId", "000000000123"}, {"name", "Test Token"}, {"contract", kContract}});
  auto closed = controllerFor(row(kTransfer, "ZTK"));
  auto open = controllerFor(row(kTransfer, "ZTK"));
  QSignalSpy changed(open.get(), &HistoryDetailController::rowsChanged);
  // The sheet to be closed starts first, so its lookup is under way when the controller goes. Its
  // answer must neither touch the destroyed object nor hold up the other sheet.
  closed->start();
  open->start();
  closed.reset();  // its answer arrives for nobody
  ASSERT_TRUE(apptest::waitUntil([&] { return changed.count() == 1; }));
  EXPECT_EQ(decoded(*open)[16], "*Name* : Test Token");
}

TEST_F(HistoryDetailControllerTest, ButtonsCopyOrOpenTheExplorerAndOtherRowsDoNothing) {
  auto controller = controllerFor(row("0x", ""));
  controller->start();
  QSignalSpy copied(controller.get(), &HistoryDetailController::copiedToClipboard);
  const auto& rows = controller->rows();
  // With 15 rows the valid indexes are 0 to 14, which the refused indexes below rely on.
  ASSERT_EQ(rows.size(), 15u);

  EXPECT_TRUE(controller->activate(5, &window_));  // from
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("0x0001000000000001a2b3"));
  EXPECT_EQ(copied.count(), 1);

  EXPECT_TRUE(controller->activate(0, &window_));  // block
  EXPECT_TRUE(controller->activate(1, &window_));  // transaction
  EXPECT_EQ(opener_->opened,
            (std::vector<QString>{"https://scan.zor.test/v2/main_detail/1024",
                                  "https://scan.zor.test/v2/main_tx_detail/0xab"}));

  // -1 and 15 lie just outside the rows; 2, 4 and 14 are real rows without a button, such as the
  // time and the nonce.
  for (const int index : {-1, 2, 4, 14, 15}) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(controller->activate(index, &window_));
  }
  // The count is still 1, so neither the explorer buttons nor the refused rows copied anything.
  EXPECT_EQ(copied.count(), 1);
  EXPECT_EQ(opener_->opened.size(), 2u);
}

// The sheet's coin chooses the explorer: an Ethereum identifier leads to the other configured host
// and to different paths for block and transaction.
TEST_F(HistoryDetailControllerTest, EthereumButtonsOpenTheEthereumExplorer) {
  const ordered_json body = {{"blockNumber", "14000000"}, {"hash", "0xe1"}};
  HistoryDetailController controller(
      coinOf({{"currencyId", "010000000002"}}), coinOf({{"currencyId", "010000000002"}}),
      keystore::Keystore{},
      testing::historyOf({{"txId", "0xe1"}, {"address", "f4"}, {"body", body}}));
  controller.start();
  EXPECT_TRUE(controller.activate(0, &window_));
  EXPECT_TRUE(controller.activate(1, &window_));
  EXPECT_EQ(opener_->opened,
            (std::vector<QString>{"https://eth.test/block/14000000", "https://eth.test/tx/0xe1"}));
}

}  // namespace
}  // namespace zw::sheets
