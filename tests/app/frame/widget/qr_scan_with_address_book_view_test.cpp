/*
 * Checks the scan view that also lists addresses: the user's own, the favourites and the recent
 * recipients. The fixture fills the shared databases, opens the view on fed frames and keeps what
 * its coroutine returns, which is a tapped address, the scanned text or nothing. Changes made in
 * the list travel through the database and come back to it as new rows, so the tests wait for rows
 * and toasts before they read the stored entry. The databases and Feedback are shared by the whole
 * process and are therefore reset around the tests.
 */
#include "frame/widget/qr_scan_with_address_book_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLocale>
#include <QTest>
#include <QToolButton>

#include "common/json_reader.h"
#include "database/db_config.h"
#include "database/personalize_db.h"
#include "database/services_db.h"
#include "frame/defines/translations.h"
#include "frame/widget/feedback.h"
#include "frame/widget/ports.h"
#include "keystore/keystore_addresses.h"
#include "network/config/configuration.h"
#include "support/app_test_support.h"
#include "support/fed_frames.h"
#include "support/file_drop_support.h"
#include "support/qr_images.h"

namespace zw::frame {
namespace {

using apptest::FedFrames;
using apptest::spin;
using apptest::waitUntil;
using namespace std::chrono_literals;

// The smaller minutesAgo is, the newer the entry, and the recent section lists the newest first. A
// favorite of 1 puts the entry among the favourites as well, 0 leaves it out.
db::AddressBookData entry(const std::string& currency, const std::string& recipient,
                          const std::string& name, int64_t favorite, int minutesAgo) {
  return db::AddressBookData(currency, recipient, name, 1,
                             std::chrono::system_clock::now() - std::chrono::minutes(minutesAgo),
                             favorite, "{}");
}

class QrScanWithAddressBookViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { config::initConfig(); }
  void SetUp() override {
    // Entries left by an earlier test would show up as extra rows, so both tables are emptied
    // first. The one keystore put in afterwards is where the view's own addresses come from.
    db::personalizeDb()->addressBook().deleteAll();
    db::serviceDb()->keystore().deleteAll();
    golden_ =
        apptest::readText(apptest::sourceDir() / "tests/keystore/testdata/golden_keystore.json");
    db::serviceDb()->keystore().insertOrUpdate(
        db::KeystoreData("0502987e630ea7ebb2bf1d84a65a727109385bcf", 1, golden_));
    Feedback::instance().dismiss();
  }
  void TearDown() override {
    Feedback::instance().dismiss();
  }

  QrScanWithAddressBookView* open(AddressBookType type) {
    // The fixture keeps a plain pointer to feed frames through, while the source itself is handed
    // on to the view. The task starts at once and runs to its first suspension, so the view is
    // already the navigator's current widget when run() returns.
    auto frames = std::make_unique<FedFrames>();
    frames_ = frames.get();
    flow_ = run(type, std::move(frames));
    auto* view = qobject_cast<QrScanWithAddressBookView*>(stage_.navigator().currentWidget());
    EXPECT_NE(view, nullptr);
    return view;
  }
  QCoro::Task<void> run(AddressBookType type, std::unique_ptr<QrFrameSource> frames) {
    result_ =
        co_await QrScanWithAddressBookView::open(type, std::move(frames), &stage_.navigator());
    ended_ = true;
  }
  bool ended() {
    return waitUntil([&] { return ended_; });
  }
  // What each section shows: the addresses of its rows, or its placeholder.
  static std::vector<QString> shown(QrScanWithAddressBookView* view) {
    std::vector<QString> lines;
    // Direct children only: a row holds labels of its own, such as its date, and a deeper search
    // would list those as if they were headings or placeholders. The lines come in the order of
    // the list's children, which the tests compare with the order of the sections.
    for (QWidget* child :
         view->list()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (child->objectName() == "addressRow") {
        lines.push_back(child->property("address").toString());
      } else if (auto* label = qobject_cast<QLabel*>(child)) {
        lines.push_back(label->text());
      }
    }
    return lines;
  }
  // Finds the nth row, from 0, that shows the address. The count goes down only on a match, since
  // && stops before nth-- on other rows: with an address in both the favourite and the recent
  // section, nth 1 passes the first row and returns the second. Null means there are fewer such
  // rows.
  static QWidget* rowOf(QrScanWithAddressBookView* view, const QString& address, int nth = 0) {
    for (QWidget* row : view->list()->findChildren<QWidget*>("addressRow")) {
      if (row->property("address").toString() == address && nth-- == 0) return row;
    }
    return nullptr;
  }
  // Empty when there is no such entry, so callers that use -> on the result must know that it was
  // stored.
  static std::optional<db::AddressBookData> stored(const std::string& currency,
                                                   const std::string& recipient) {
    return db::personalizeDb()->findAddress(currency, recipient).getSingleOrNull();
  }

  std::string golden_;
  apptest::SheetStage stage_;
  FedFrames* frames_ = nullptr;
  std::optional<QCoro::Task<void>> flow_;
  std::optional<QString> result_;
  bool ended_ = false;
};

TEST_F(QrScanWithAddressBookViewTest, OwnAddressesFollowTheTypeAndATapReturnsTheAddress) {
  const auto addresses = keystore::KeystoreAddresses::fromJson(json::parse(golden_));
  const QString zor = QString::fromStdString(addresses.getZorId());
  const QString eth = QStringLiteral("0x7e5f4552091a69125d5dfcb7b8c2659029395bdf");
  const QString btc = QStringLiteral("1BgGZ9tcN4rm9KBzDn7KprQz87SZ26SAMH");
  QrScanWithAddressBookView* view = open(AddressBookType::ALL);
  // recent() has a value once its query has answered, even with no entries. Without that wait the
  // placeholders might not be there yet.
  ASSERT_TRUE(waitUntil(
      [&] { return view->controller()->own().size() == 3 && view->controller()->recent(); }));
  // The wait above looks at the controller, not at the widgets; this gives the list time to draw
  // what the controller holds.
  spin(50ms);
  EXPECT_EQ(shown(view), (std::vector<QString>{tr_("wallet_send_address_book_my"), zor, eth, btc,
                                               tr_("wallet_send_address_book_favorite"),
                                               tr_("wallet_send_address_book_favorite_empty"),
                                               tr_("wallet_send_address_book_recently"),
                                               tr_("wallet_send_address_book_recently_empty")}));
  QTest::mouseClick(rowOf(view, eth), Qt::LeftButton);
  ASSERT_TRUE(ended());
  EXPECT_EQ(result_, eth);
}

// A recipient's day was written in the system's locale: a German system
// showed "05.03.24" on English screens. It follows the screens' language,
// with the whole year.
TEST_F(QrScanWithAddressBookViewTest, ARecipientsDayIsWrittenInTheScreensLanguage) {
  // A default-made QLocale is the current default, so it has to be taken before the next line
  // changes it; the last line of the test puts it back.
  const QLocale system;
  QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
  // 2024-03-05 12:00 UTC; the tests run in UTC.
  db::personalizeDb()->addressBook().insertOrUpdate(db::AddressBookData(
      "010000000002", "aaaa000000000000000000000000000000000001", "Alice", 1,
      std::chrono::system_clock::time_point(std::chrono::seconds(1709640000)), 1, "{}"));
  QrScanWithAddressBookView* view = open(AddressBookType::ETH);
  ASSERT_TRUE(waitUntil([&] { return view->controller()->favorites().has_value(); }));
  spin(50ms);
  // The recipient is stored without "0x", but the row carries the address with it.
  QWidget* row = rowOf(view, "0xaaaa000000000000000000000000000000000001");
  ASSERT_NE(row, nullptr);
  const auto* day = row->findChild<QLabel*>("updateDate");
  ASSERT_NE(day, nullptr);
  EXPECT_EQ(day->text(), "3/5/2024");
  QLocale::setDefault(system);
}

// Carol is a favourite too, but under another currency, so she is missing from the ETH list.
// Alice, 5 minutes old, appears twice, as a favourite and as a recent recipient; Bob, 1 minute
// old, appears once and comes before her among the recent ones.
TEST_F(QrScanWithAddressBookViewTest, FavouritesAndRecentRecipientsOfTheChainAreListedAndToggled) {
  auto& book = db::personalizeDb()->addressBook();
  book.insertOrUpdate(
      entry("010000000002", "aaaa000000000000000000000000000000000001", "Alice", 1, 5));
  book.insertOrUpdate(
      entry("010000000002", "bbbb000000000000000000000000000000000002", "Bob", 0, 1));
  book.insertOrUpdate(entry("020000000003", "1BucxBSBXeVPcsayWYwqbG27c11GYFcliU", "Carol", 1, 2));
  QrScanWithAddressBookView* view = open(AddressBookType::ETH);
  const QString alice = "0xaaaa000000000000000000000000000000000001";
  const QString bob = "0xbbbb000000000000000000000000000000000002";
  ASSERT_TRUE(waitUntil([&] {
    return view->controller()->recent() && view->controller()->favorites() &&
           !view->controller()->own().empty();
  }));
  spin(50ms);
  EXPECT_EQ(shown(view),
            (std::vector<QString>{tr_("wallet_send_address_book_my"),
                                  "0x7e5f4552091a69125d5dfcb7b8c2659029395bdf",
                                  tr_("wallet_send_address_book_favorite"), alice,
                                  tr_("wallet_send_address_book_recently"), bob, alice}));

  // Bob, in the recent section, becomes a favourite.
  rowOf(view, bob)->findChild<QToolButton*>("favoriteToggle")->click();
  // A second row for Bob means he is now in both sections. The rows are drawn from the database,
  // so by then the write is done and the entry can be read.
  ASSERT_TRUE(waitUntil([&] { return rowOf(view, bob, 1) != nullptr; }));
  EXPECT_EQ(stored("010000000002", "bbbb000000000000000000000000000000000002")->favorite, 1);
  // The row comes back through the watched query, the toast after the
  // write's own turn: either may come first.
  EXPECT_TRUE(waitUntil([&] {
    return Feedback::instance().current() &&
           Feedback::instance().current()->text == tr_("wallet_send_address_book_favorite_added");
  }));
  // And back.
  rowOf(view, bob)->findChild<QToolButton*>("favoriteToggle")->click();
  // Bob's first row is now the one among the favourites, so this click comes from the other
  // section. Both signs are awaited together, and the toast is told by its text, as the one from
  // adding him may still be up.
  ASSERT_TRUE(waitUntil([&] {
    return rowOf(view, bob, 1) == nullptr && Feedback::instance().current() &&
           Feedback::instance().current()->text == tr_("wallet_send_address_book_favorite_removed");
  }));
  EXPECT_EQ(stored("010000000002", "bbbb000000000000000000000000000000000002")->favorite, 0);
}

TEST_F(QrScanWithAddressBookViewTest, AFavouriteIsRenamedUnlessTheNewNameIsEmpty) {
  // The stored name is itself a translation key, which lets the end of the test tell the name as
  // stored from the name as shown.
  db::personalizeDb()->addressBook().insertOrUpdate(
      entry("000000000001", "00112233445566778899", "wallet_send_address_book_my", 1, 3));
  std::vector<QString> asked;
  QString answer;
  auto editor = std::make_shared<QrScanWithAddressBookView::NameEditorPort>();
  // Stands in for the name dialog and answers without suspending. It reads answer when it is
  // called, so each round of the loop can set its own. An empty answer arrives as an empty string,
  // not as nullopt, which would mean no answer at all.
  editor->edit = [&](QWidget*, QString current) -> QCoro::Task<std::optional<QString>> {
    asked.push_back(current);
    co_return answer;
  };
  provide<QrScanWithAddressBookView::NameEditorPort>(stage_.navigator(), editor);
  QrScanWithAddressBookView* view = open(AddressBookType::ZOR);
  ASSERT_TRUE(waitUntil([&] { return rowOf(view, "0x00112233445566778899") != nullptr; }));
  // The empty name goes first, while the entry still has its original name to keep; after
  // "Savings" the check for the old name could not hold.
  for (const QString& name : {QString(), QStringLiteral("Savings")}) {
    SCOPED_TRACE(name.toStdString());
    Feedback::instance().dismiss();
    answer = name;
    QTest::mouseClick(
        rowOf(view, "0x00112233445566778899")->findChild<QToolButton*>("renameButton"),
        Qt::LeftButton);
    // The camera waits while the name is asked, and looks again once done.
    EXPECT_FALSE(frames_->running);
    // Even with an answer given at once, the camera starts again on a later turn of the event
    // loop, so this has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return frames_->running; }));
    if (name.isEmpty()) {
      spin(300ms);  // nothing is to happen: time in which it would show
      EXPECT_EQ(stored("000000000001", "00112233445566778899")->name,
                "wallet_send_address_book_my");
      EXPECT_FALSE(Feedback::instance().isShow());
    } else {
      ASSERT_TRUE(waitUntil([&] {
        const auto& shown = Feedback::instance().current();
        return shown && shown->text == tr_("wallet_send_address_book_edit_modify_done");
      }));
      EXPECT_EQ(stored("000000000001", "00112233445566778899")->name, "Savings");
    }
  }
  // The editor is prefilled with the name as shown: a key reads translated.
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), tr_("wallet_send_address_book_my"));
}

// Unlike QrScanView, which wraps plain text in a link, this view hands back the text of the code
// unchanged. A product barcode does not end it.
TEST_F(QrScanWithAddressBookViewTest, AScannedCodeIsReturnedExactlyAsReadAndCancelReturnsNothing) {
  QrScanWithAddressBookView* view = open(AddressBookType::BTC);
  frames_->feed(apptest::productCodeImage());
  spin(300ms);
  EXPECT_FALSE(ended_);
  ASSERT_TRUE(apptest::feedUntil(frames_,
                                 apptest::qrImage("0x3c44cdddb6a900fa2b585dd299e03d12fa4293bc"),
                                 [&] { return ended_; }));
  EXPECT_EQ(result_, "0x3c44cdddb6a900fa2b585dd299e03d12fa4293bc");

  // Still true from the scan, which would let ended() return before the cancel had done anything.
  ended_ = false;
  view = open(AddressBookType::BTC);
  QTest::mouseClick(view->cancelButton(), Qt::LeftButton);
  ASSERT_TRUE(ended());
  // The address scanned before was still in result_, so an empty value shows that the cancelled
  // view wrote its own result.
  EXPECT_EQ(result_, std::nullopt);
}

}  // namespace
}  // namespace zw::frame
