// The home screen in the real main window against the local test network
// with the demo wallets: balances of every chain, a coin's detail with its
// history and a new transaction, the coin order editor, the width switch
// and the Bitcoin key export.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "common/log.h"
#include "database/db_config.h"
#include "database/personalize_db.h"
#include "frame/defines/translations.h"
#include "frame/widget/busy_turn.h"
#include "frame/widget/feedback.h"
#include "frame/widget/file_drop_widget_window.h"
#include "frame/widget/ports.h"
#include "frame/widget/qr_code_widget.h"
#include "frame/widget/sheet_host.h"
#include "frame/widget/theme.h"
#include "frame/widget/variable_ink_splash.h"
#include "home/coin_order_controller.h"
#include "home/detail_top_block.h"
#include "home/history_row_view.h"
#include "home/home_ports.h"
#include "home/home_style.h"
#include "home/wallet_btc_detail_view.h"
#include "home/wallet_coin_order_edit.h"
#include "home/wallet_detail_page.h"
#include "home/wallet_detail_view.h"
#include "home/wallet_list_item_view.h"
#include "home/wallet_list_view.h"
#include "home/wallet_main.h"
#include "home/wallet_main_controller.h"
#include "home/wallet_non_selected_view.h"
#include "keystore/bitcoin_wif_tools.h"
#include "sheets/gas_display_bottom_widget.h"
#include "sheets/history_detail_bottom_widget.h"
#include "sheets/label_description_box.h"
#include "sheets/label_long_description_box.h"
#include "sheets/password_bottom_widget.h"
#include "sheets/receive_bottom_widget.h"
#include "sheets/receive_controller.h"
#include "sheets/send_bottom_widget.h"
#include "support/app_test_support.h"
#include "support/contrast.h"
#include "support/file_drop_support.h"
#include "support/focus_mark.h"
#include "support/keyboard.h"
#include "support/qr_images.h"
#include "support/sheet_input.h"
#include "support/wallet_app.h"
#include "testnet/demo/demo_wallets.h"

namespace zw::home {
namespace {

using apptest::waitUntil;
using namespace std::chrono_literals;

std::string decodeQr(const QString& text) {
  const QImage image =
      frame::QrCodeWidget::render(text, 400).convertToFormat(QImage::Format_Grayscale8);
  const auto result = ZXing::ReadBarcode(
      ZXing::ImageView(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                       static_cast<int>(image.bytesPerLine())),
      ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
  return result.isValid() ? result.text() : std::string("(no code)");
}

class HomeEndToEndTest : public ::testing::Test {
 protected:
  // ZW_HOME_SHOTS=<folder>: pictures of what the tests see, to look at.
  void shot(const char* name) {
    const QByteArray folder = qgetenv("ZW_HOME_SHOTS");
    if (folder.isEmpty()) return;
    apptest::spin(700ms);
    app_->window().grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
  }

  static void SetUpTestSuite() {
    WalletAppOptions options;
    options.ethereum = true;
    app_ = new apptest::WalletApp(options);
    app_->storeDemoWallets();
    app_->start("/wallet_main");
  }
  static void TearDownTestSuite() {
    delete app_;
    app_ = nullptr;
  }
  void SetUp() override {
    frame::Translations::initialize(apptest::sourceDir() / "resources/languages", "en_US");
    // An error an earlier test left stays until read; it would take the
    // first Esc here.
    frame::Feedback::instance().dismiss();
    app_->navigator().popUntil("/wallet_main");
    ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
  }

  WalletMain* home() const { return qobject_cast<WalletMain*>(app_->navigator().currentPage()); }
  WalletListItemView* card(const char* symbol) const {
    for (auto* card : home()->listView()->cards()) {
      if (card->data().coin.dappSymbol == symbol) return card;
    }
    return nullptr;
  }
  void resize(int width, int height) {
    app_->window().resize(width, height);
    ASSERT_TRUE(waitUntil([&] { return app_->window().size() == QSize(width, height); }));
    apptest::spin(50ms);
  }
  // Expands the coin's card and taps the row of the wallet at `row`.
  void openCoin(const char* symbol, int row = 0) {
    WalletListItemView* view = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (view = card(symbol)) != nullptr; })) << symbol;
    if (view->expansion() == 0.0) {
      QTest::mouseClick(view->findChild<QWidget*>("walletCard"), Qt::LeftButton, {},
                        QPoint(20, 20));
    }
    ASSERT_TRUE(waitUntil([&] { return view->expansion() == 1.0; }));
    QTest::mouseClick(view->keystoreRow(row), Qt::LeftButton);
  }

  using List = CoinOrderController::List;
  // The coin order editor, opened with the home's Edit and loaded, its
  // window holding the keyboard.
  void openOrderEditor(WalletCoinOrderEdit*& editor) {
    ASSERT_TRUE(waitUntil([&] { return home()->listView()->cards().size() == 5; }));
    QTest::mouseClick(home()->listView()->findChild<QWidget*>("editButton"), Qt::LeftButton);
    ASSERT_TRUE(app_->waitForRoute("/coin_list_edit"));
    editor = qobject_cast<WalletCoinOrderEdit*>(app_->navigator().currentPage());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(waitUntil([&] { return editor->controller()->loaded(); }));
    ASSERT_NO_FATAL_FAILURE(apptest::waitUnveiled());
    QApplication::setActiveWindow(&app_->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app_->window()));
  }
  static CoinOrderCell* orderCell(WalletCoinOrderEdit* editor, List list, int index) {
    return editor->grid(list)->cells().at(static_cast<size_t>(index));
  }
  // The symbols of one of the editor's lists, in order.
  static std::string orderOf(const CoinOrderController& controller, List list) {
    std::string out;
    for (const auto& entry : controller.entries(list))
      out += (out.empty() ? "" : " ") + entry.coin.dappSymbol.value_or("?");
    return out;
  }
  // The symbols of the stored coins shown (or hidden), in their order.
  static std::string storedOrder(bool shown) {
    const auto services = db::serviceDb();
    std::string out;
    for (const auto& row :
         (shown ? services->selectedCoinInfoList() : services->unselectedCoinInfoList()).get())
      out += (out.empty() ? "" : " ") + row.symbol;
    return out;
  }
  // "shown ZUSD": the grid and the coin of the cell that holds the keyboard.
  static std::string focusedCoin(WalletCoinOrderEdit* editor) {
    auto* cell = qobject_cast<CoinOrderCell*>(QApplication::focusWidget());
    if (!cell || !editor->isAncestorOf(cell)) return "(not a coin)";
    const auto& entries = editor->controller()->entries(cell->list());
    if (cell->index() >= static_cast<int>(entries.size())) return "(a cell of no coin)";
    return std::string(cell->list() == List::Selected ? "shown " : "hidden ") +
           entries[cell->index()].coin.dappSymbol.value_or("?");
  }

  // Closes the open card, if any, with a click on it.
  void closeCards() {
    for (WalletListItemView* view : home()->listView()->cards()) {
      if (view->data().selected) {
        QTest::mouseClick(view->findChild<QWidget*>("walletCard"), Qt::LeftButton, {},
                          QPoint(20, 20));
      }
    }
    ASSERT_TRUE(waitUntil([&] {
      const auto cards = home()->listView()->cards();
      return std::all_of(cards.begin(), cards.end(),
                         [](WalletListItemView* view) { return view->expansion() == 0.0; });
    }));
  }

  // In a narrow window, the coin's detail as a page of its own.
  // The first demo wallet's ZOR detail, once it shows the stored balance.
  void openZorDetailAtItsBalance(WalletDetailPage*& page, WalletDetailView*& detail) {
    openDetailPage("ZOR", page, detail);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(
        waitUntil([&] { return detail->topBlock()->balanceLabel()->text() == "1,250.5"; }, 20s));
  }
  void openDetailPage(const char* symbol, WalletDetailPage*& page, WalletDetailView*& detail,
                      int row = 0) {
    ASSERT_NO_FATAL_FAILURE(openPage(symbol, page, row));
    detail = qobject_cast<WalletDetailView*>(page->view());
    ASSERT_NE(detail, nullptr);
  }
  // The same for any coin, Bitcoin's detail included: what both details
  // have, their controller and top block.
  void openAnyDetailPage(const char* symbol, WalletDetailPage*& page,
                         WalletDetailController*& controller, DetailTopBlock*& top) {
    ASSERT_NO_FATAL_FAILURE(openPage(symbol, page));
    if (auto* detail = qobject_cast<WalletDetailView*>(page->view())) {
      controller = detail->controller();
      top = detail->topBlock();
    } else if (auto* bitcoin = qobject_cast<WalletBtcDetailView*>(page->view())) {
      controller = bitcoin->controller();
      top = bitcoin->topBlock();
    }
    ASSERT_NE(controller, nullptr);
  }
  // The same, once the page shows its balance.
  void openAnyDetailPageAtItsBalance(const char* symbol, WalletDetailPage*& page,
                                     WalletDetailController*& controller, DetailTopBlock*& top) {
    ASSERT_NO_FATAL_FAILURE(openAnyDetailPage(symbol, page, controller, top));
    ASSERT_TRUE(waitUntil([&] { return controller->balance().has_value(); }, 20s));
  }
  // Until no request has reached the test network for half a second: a
  // refresh the screen started by itself is done, and the one under test
  // cannot join it (a refresh asked for while the same one runs joins it
  // and brings what it brings).
  static void waitForQuietNetwork() {
    const testnet::TestNetwork& net = app_->network().network();
    size_t seen = net.requests().size();
    for (int quiet = 0; quiet < 5;) {
      apptest::spin(100ms);
      const size_t now = net.requests().size();
      quiet = now == seen ? quiet + 1 : 0;
      seen = now;
    }
  }
  // A refresh the person asks for while `fault` is on every one of `paths`:
  // the error shows and what `shown` reads stays; with the faults gone the
  // same click brings no error and `shown` still reads the same.
  template <class Read>
  static void expectRefreshSaysSoThenRecovers(QAbstractButton* refresh,
                                              const std::vector<std::string>& paths,
                                              const testnet::Fault& fault, Read shown) {
    testnet::TestNetwork& net = app_->network().network();
    const auto errorShown = [] {
      const auto& current = frame::Feedback::instance().current();
      return current && current->kind == frame::Feedback::Kind::Error;
    };
    const auto before = shown();
    frame::Feedback::instance().dismiss();

    for (const std::string& path : paths) net.injectFault(path, fault);
    QTest::mouseClick(refresh, Qt::LeftButton);
    ASSERT_TRUE(waitUntil(errorShown, 20s)) << "the failed refresh shows nothing";
    EXPECT_EQ(frame::Feedback::instance().current()->text, frame::tr_("error_network"));
    EXPECT_EQ(shown(), before);

    net.clearFaults();
    frame::Feedback::instance().dismiss();
    net.clearRequests();
    QTest::mouseClick(refresh, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
      for (const std::string& path : paths) {
        if (!net.requestsTo(path).empty()) return true;
      }
      return false;
    }));
    waitForQuietNetwork();
    EXPECT_FALSE(errorShown()) << frame::Feedback::instance().current()->text.toStdString();
    EXPECT_EQ(shown(), before);
  }
  void openPage(const char* symbol, WalletDetailPage*& page, int row = 0) {
    resize(500, 800);
    openCoin(symbol, row);
    ASSERT_TRUE(app_->waitForRoute(WalletDetailPage::kRouteName));
    page = qobject_cast<WalletDetailPage*>(app_->navigator().currentPage());
    ASSERT_NE(page, nullptr);
  }

  static apptest::WalletApp* app_;
  using WalletAppOptions = apptest::WalletAppOptions;
};

apptest::WalletApp* HomeEndToEndTest::app_ = nullptr;

TEST_F(HomeEndToEndTest, ShowsEveryChainsBalanceOverBothDemoWallets) {
  ASSERT_NE(home(), nullptr);
  const std::map<std::string, QString> totals = {
      {"ZOR", "3,751.5"}, {"ZUSD", "900"}, {"ETH", "5"}, {"TUSD", "750"}};
  for (const auto& [symbol, total] : totals) {
    SCOPED_TRACE(symbol);
    ASSERT_TRUE(waitUntil(
        [&, &symbol = symbol, &total = total] {
          auto* view = card(symbol.c_str());
          return view && view->totalLabel()->text() == total;
        },
        30s))
        << (card(symbol.c_str()) ? card(symbol.c_str())->totalLabel()->text().toStdString() : "");
    EXPECT_TRUE(card(symbol.c_str())->valueLabel()->text().endsWith(" USD") ||
                card(symbol.c_str())->valueLabel()->text().endsWith(" KRW"));
  }
  ASSERT_TRUE(
      waitUntil([&] { return card("BTC") && card("BTC")->totalLabel()->text() != "0"; }, 30s));
  shot("home");

  // The chain filter shows its coins at once.
  QComboBox* filter = home()->listView()->filterBox();
  filter->setCurrentIndex(filter->findData(QStringLiteral("ETH")));
  emit filter->activated(filter->currentIndex());
  ASSERT_EQ(home()->listView()->cards().size(), 2u) << "Ether and its 6-decimal token";
  EXPECT_EQ(home()->listView()->cards()[0]->data().coin.dappSymbol, "ETH");
  filter->setCurrentIndex(0);
  emit filter->activated(0);
  EXPECT_EQ(home()->listView()->cards().size(), 5u);
}

// Picks the chain filter's entry as a person does: a click opens the
// list, the arrow keys walk it from the top, Enter takes the entry.
void pickFilter(QComboBox* filter, int index) {
  QTest::mouseClick(filter, Qt::LeftButton);
  QWidget* popup = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (popup = QApplication::activePopupWidget()) != nullptr; }));
  QWidget* list = popup->focusWidget() ? popup->focusWidget() : popup;
  QTest::keyClick(list, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return QApplication::activePopupWidget() == nullptr; }));
}

// Cards are reused for other coins when the filter changes: each keeps the
// icon, symbol and chain of the coin it shows now (an Ether card once came
// back with the letter of the coin it showed before).
TEST_F(HomeEndToEndTest, EachCardShowsItsOwnCoinAfterTheFilterChanges) {
  resize(500, 800);
  ASSERT_TRUE(waitUntil([&] { return home()->listView()->cards().size() == 5u; }, 30s));
  QComboBox* filter = home()->listView()->filterBox();
  const auto checkCards = [&](size_t expected) {
    const auto cards = home()->listView()->cards();
    ASSERT_EQ(cards.size(), expected);
    for (WalletListItemView* view : cards) {
      const QString symbol = QString::fromStdString(view->data().coin.dappSymbol.value_or(""));
      SCOPED_TRACE(symbol.toStdString());
      ASSERT_TRUE(view->isVisible());
      auto* icon = view->findChild<CoinIcon*>("coinIcon");
      ASSERT_NE(icon, nullptr);
      EXPECT_EQ(icon->letter(), symbol.left(1).toUpper());
      auto* label = view->findChild<QLabel*>("cardSymbol");
      ASSERT_NE(label, nullptr);
      EXPECT_TRUE(label->text().startsWith(symbol)) << label->text().toStdString();
      // A token names its chain; a chain's own coin does not.
      EXPECT_EQ(label->text().endsWith(" (ZTK20/21)"), symbol == "ZUSD");
    }
  };
  // "all", "ZOR", "ETH", "BTC"; back to all between each.
  const std::vector<std::pair<int, size_t>> steps = {{2, 2}, {0, 5}, {3, 1}, {0, 5}, {1, 2}, {0, 5}};
  for (const auto& [index, cards] : steps) {
    SCOPED_TRACE(filter->itemText(index).toStdString());
    pickFilter(filter, index);
    ASSERT_EQ(filter->currentIndex(), index);
    // New cards show from the event loop.
    ASSERT_TRUE(waitUntil([&, cards = cards] {
      const auto shown = home()->listView()->cards();
      return shown.size() == cards &&
             std::all_of(shown.begin(), shown.end(), [](QWidget* c) { return c->isVisible(); });
    }));
    checkCards(cards);
  }
}

// The grey ink of a tap covers the card as it is now and is gone once it
// faded: none stays on cards that were opened, none keeps an old size when
// the window turns wide, none is left by a press whose card went away.
TEST_F(HomeEndToEndTest, TapInkFollowsItsCardAndLeavesNothingBehind) {
  frame::VariableInkSplash::androidSplashFactory();
  frame::InkSplashFactory::install(*qApp);
  resize(500, 800);
  ASSERT_TRUE(waitUntil([&] { return card("ETH") && card("ZOR") && card("BTC"); }, 30s));
  const auto overlays = [&] { return home()->findChildren<QWidget*>("inkOverlay"); };
  const auto shownOverlays = [&] {
    std::vector<QWidget*> shown;
    for (QWidget* overlay : overlays()) {
      if (overlay->isVisible()) shown.push_back(overlay);
    }
    return shown;
  };
  const auto tapCard = [&](const char* symbol) {
    QTest::mouseClick(card(symbol)->findChild<QWidget*>("walletCard"), Qt::LeftButton, {},
                      QPoint(20, 20));
  };
  for (const char* symbol : {"ZOR", "ETH", "ZOR", "BTC", "ETH"}) tapCard(symbol);
  ASSERT_FALSE(shownOverlays().empty()) << "a tap splashes";
  resize(900, 800);
  ASSERT_TRUE(home()->isLandscape());
  for (QWidget* overlay : shownOverlays()) {
    EXPECT_EQ(overlay->geometry(), overlay->parentWidget()->rect()) << "the ink covers its card";
  }
  ASSERT_TRUE(waitUntil([&] { return shownOverlays().empty(); }, 10s))
      << shownOverlays().size() << " overlays stay";

  // A press dragged off its card and let go elsewhere, the card then
  // filtered away: its ink fades all the same.
  resize(500, 800);
  QWidget* well = card("BTC")->findChild<QWidget*>("walletCard");
  QTest::mousePress(well, Qt::LeftButton, {}, QPoint(20, 20));
  ASSERT_FALSE(shownOverlays().empty());
  QComboBox* filter = home()->listView()->filterBox();
  QTest::mouseRelease(filter, Qt::LeftButton, {}, QPoint(5, 5));
  pickFilter(filter, 2);
  EXPECT_TRUE(waitUntil([&] { return shownOverlays().empty(); }, 10s));
  EXPECT_EQ(card("BTC"), nullptr);
  pickFilter(filter, 0);
  ASSERT_TRUE(waitUntil([&] { return home()->listView()->cards().size() == 5u; }));
}

// The name a stop of the keyboard goes by here: its object's name, a
// card's with its coin's symbol.
QString stopName(QWidget* stop) {
  if (!stop) return QStringLiteral("(nothing)");
  if (stop->objectName() == u"walletCard") {
    auto* card = qobject_cast<WalletListItemView*>(stop->parentWidget());
    return QStringLiteral("card ") +
           QString::fromStdString(card ? card->data().coin.dappSymbol.value_or("?") : "?");
  }
  return stop->objectName();
}

// Keys reach every control of the home in the order the screen reads, and
// the control they would act on shows it, in both looks and both layouts:
// Tab walks a wide window's rail, the header's buttons, the chain filter,
// "edit", the cards top to bottom (an open card's keystore rows right after
// it) and a narrow window's bottom tabs; each stop stands out from itself
// unfocused. Cards and rows made after the screen once joined the walk
// behind the tabs, and neither cards nor tabs showed their focus.
TEST_F(HomeEndToEndTest, TabWalksTheHomeAsItReadsAndMarksWhereItStands) {
  frame::AppWindow& window = app_->window();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  const frame::Brightness before = frame::SystemColorScheme::instance().brightness();
  // Walks the whole round from where the focus is, back to where it began;
  // checks each stop's mark on the way.
  const auto walk = [&]() {
    QStringList names;
    QWidget* first = nullptr;
    for (int press = 0; press < 80; ++press) {
      QWidget* at = QApplication::focusWidget();
      if (at && at == first) break;
      if (at && !first) first = at;
      // As the window shows it, over what lies behind.
      const auto seen = [&window](QWidget* stop) {
        return window.grab(QRect(stop->mapTo(&window, QPoint()), stop->size())).toImage();
      };
      const QImage focused = at ? seen(at) : QImage();
      QTest::keyClick(at ? at : static_cast<QWidget*>(&window), Qt::Key_Tab);
      if (!at) continue;
      names << stopName(at);
      const QImage unfocused = seen(at);
      // A stop stretched over more than it shows (a rail's tab over half
      // the window's height) is marked around what it shows.
      const QSize marked =
          at->sizeHint().isValid() ? at->size().boundedTo(at->sizeHint()) : at->size();
      EXPECT_GE(apptest::markPixels(unfocused, focused), marked.width() + marked.height())
          << stopName(at).toStdString() << " shows no mark of its focus";
    }
    return names;
  };
  // The round from `start`.
  const auto from = [](QStringList round, const QString& start) {
    const qsizetype at = round.indexOf(start);
    return at < 0 ? round : round.mid(at) + round.mid(0, at);
  };
  struct Case {
    const char* name;
    frame::Brightness look;
    int width;
  };
  const Case cases[] = {{"light, narrow", frame::Brightness::Light, 500},
                        {"dark, narrow", frame::Brightness::Dark, 500},
                        {"light, wide", frame::Brightness::Light, 1000},
                        {"dark, wide", frame::Brightness::Dark, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame::Theme::apply(c.look);
    resize(c.width, 800);
    // Every card made, shown and filled: the walk takes the cards as they are.
    ASSERT_TRUE(waitUntil(
        [&] {
          const auto shown = home()->listView()->cards();
          return shown.size() == 5u && card("BTC")->totalLabel()->text() != "0" &&
                 std::all_of(shown.begin(), shown.end(), [](WalletListItemView* view) {
                   return view->isVisible() && !view->totalLabel()->text().isEmpty();
                 });
        },
        30s));
    closeCards();
    // The screen as it reads: the cards by where they stand.
    std::vector<WalletListItemView*> cards = home()->listView()->cards();
    std::sort(cards.begin(), cards.end(), [&](QWidget* a, QWidget* b) {
      return a->mapTo(home(), QPoint()).y() < b->mapTo(home(), QPoint()).y();
    });
    const QStringList header = {"refreshButton", "scanButton",  "settingsButton",
                                "noticeButton",  "chainFilter", "editButton"};
    const QStringList tabs = {"tab_wallet", "tab_notice"};
    QStringList expected = home()->isLandscape() ? tabs + header : header;
    for (WalletListItemView* card : cards) {
      expected << QStringLiteral("card ") +
                      QString::fromStdString(card->data().coin.dappSymbol.value_or(""));
    }
    if (!home()->isLandscape()) expected += tabs;
    EXPECT_EQ(from(walk(), expected.front()), expected);

    // An open card: its keystore rows come right after it. Opened and
    // closed again with Enter, as the keys do.
    if (c.width > 600) continue;
    WalletListItemView* zor = card("ZOR");
    QWidget* well = zor->findChild<QWidget*>("walletCard");
    for (int press = 0; press < 40 && QApplication::focusWidget() != well; ++press) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_TRUE(well->hasFocus());
    QTest::keyClick(well, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return zor->expansion() == 1.0; }));
    QStringList opened = expected;
    opened.insert(opened.indexOf("card ZOR") + 1, 2, QStringLiteral("keystoreRow"));
    EXPECT_EQ(from(walk(), expected.front()), opened);
    for (int press = 0; press < 40 && QApplication::focusWidget() != well; ++press) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QTest::keyClick(well, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return zor->expansion() == 0.0; }));
  }
  frame::Theme::apply(before);
  resize(500, 800);
}

// A card clicked while the keyboard stands in another card's rows takes the
// keyboard: the closing card's rows used to hand it to whatever card came
// next, which then wore the mark the person had not put there.
TEST_F(HomeEndToEndTest, ACardClickedWithTheMouseTakesTheKeyboardFromAClosingCard) {
  resize(500, 800);
  QApplication::setActiveWindow(&app_->window());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app_->window()));
  ASSERT_TRUE(waitUntil([&] { return home()->listView()->cards().size() == 5u; }));
  closeCards();
  QWidget* zor = card("ZOR")->findChild<QWidget*>("walletCard");
  for (int press = 0; press < 40 && QApplication::focusWidget() != zor; ++press) {
    QWidget* at = QApplication::focusWidget();
    QTest::keyClick(at ? at : static_cast<QWidget*>(&app_->window()), Qt::Key_Tab);
  }
  ASSERT_TRUE(zor->hasFocus());
  QTest::keyClick(zor, Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return card("ZOR")->expansion() == 1.0; }));
  QTest::keyClick(zor, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), card("ZOR")->keystoreRow(0));

  QWidget* eth = card("ETH")->findChild<QWidget*>("walletCard");
  QTest::mouseClick(eth, Qt::LeftButton, {}, QPoint(20, 20));
  ASSERT_TRUE(waitUntil([&] { return card("ETH")->expansion() == 1.0; }));
  QWidget* at = QApplication::focusWidget();
  EXPECT_EQ(at, eth) << (at ? stopName(at).toStdString() : std::string("nothing"));
  closeCards();
}

// A screen or sheet opened with a click on the home's header gives the
// keyboard back to that button when Esc leaves it: it once went to the
// refresh button, the first stop, whichever had been clicked.
TEST_F(HomeEndToEndTest, EscFromWhatAHeaderButtonOpenedReturnsTheKeyboardToIt) {
  resize(500, 800);
  QApplication::setActiveWindow(&app_->window());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app_->window()));
  ASSERT_TRUE(waitUntil([&] { return home()->listView()->cards().size() == 5u; }));
  const std::pair<const char*, const char*> cases[] = {{"settingsButton", "/settings"},
                                                       {"scanButton", "file_drop"}};
  for (const auto& [name, route] : cases) {
    SCOPED_TRACE(name);
    ASSERT_NO_FATAL_FAILURE(apptest::waitUnveiled());
    auto* button = home()->findChild<QToolButton*>(name);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return app_->navigator().currentName() == route; }))
        << app_->navigator().currentName().toStdString();
    apptest::spin(100ms);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                : app_->navigator().currentWidget(),
                    Qt::Key_Escape);
    ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
    apptest::spin(100ms);
    QWidget* at = QApplication::focusWidget();
    EXPECT_EQ(at, button) << (at ? stopName(at).toStdString() : std::string("nothing"));
  }
}

// The chain filter's list shows each of its entries whole, the last (BTC)
// as well, in both looks.
TEST_F(HomeEndToEndTest, TheChainFiltersListShowsEveryEntryWhole) {
  const frame::Brightness before = frame::SystemColorScheme::instance().brightness();
  resize(500, 800);
  for (const frame::Brightness look : {frame::Brightness::Light, frame::Brightness::Dark}) {
    SCOPED_TRACE(look == frame::Brightness::Light ? "light" : "dark");
    frame::Theme::apply(look);
    QComboBox* filter = home()->listView()->filterBox();
    QTest::mouseClick(filter, Qt::LeftButton);
    QWidget* popup = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (popup = QApplication::activePopupWidget()) != nullptr; }));
    QAbstractItemView* list = filter->view();
    ASSERT_TRUE(waitUntil([&] { return list->isVisible(); }));
    apptest::spin(100ms);
    ASSERT_EQ(filter->count(), 4);
    for (int i = 0; i < filter->count(); ++i) {
      SCOPED_TRACE(filter->itemText(i).toStdString());
      // Top to bottom: how far an entry runs across is the list's own affair.
      const QRect entry = list->visualRect(filter->model()->index(i, 0));
      EXPECT_GE(entry.top(), 0);
      EXPECT_LE(entry.bottom(), list->viewport()->height() - 1)
          << "the entry ends within the list's visible part";
      const int bottomOnPopup = list->viewport()->mapTo(popup, entry.bottomLeft()).y();
      EXPECT_LE(bottomOnPopup, popup->height() - 1) << "and within the pop-up";
    }
    QTest::keyClick(list, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activePopupWidget() == nullptr; }));
  }
  frame::Theme::apply(before);
}

// The detail's two buttons stand apart, as a page of its own and in the
// pane of a wide window.
TEST_F(HomeEndToEndTest, TheDetailsReceiveAndSendButtonsStandApart) {
  const auto checkButtons = [](WalletDetailView* detail) {
    QPushButton* receive = detail->receiveButton();
    QPushButton* send = detail->sendButton();
    ASSERT_TRUE(waitUntil([&] { return receive->isVisible() && send->isVisible(); }));
    const QRect left = receive->geometry();
    const QRect right = send->geometry();
    EXPECT_EQ(left.top(), right.top());
    EXPECT_LE(std::abs(left.width() - right.width()), 1) << "two equal buttons";
    EXPECT_GE(right.left() - left.right() - 1, 8) << "a gap between them";
  };
  {
    SCOPED_TRACE("a page of its own");
    WalletDetailPage* page = nullptr;
    WalletDetailView* detail = nullptr;
    openDetailPage("ZOR", page, detail);
    if (HasFatalFailure()) return;
    checkButtons(detail);
    QTest::mouseClick(page->findChild<QToolButton*>("backButton"), Qt::LeftButton);
    ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
  }
  {
    SCOPED_TRACE("the pane of a wide window");
    resize(1000, 800);
    openCoin("ZOR");
    WalletDetailView* detail = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      detail = qobject_cast<WalletDetailView*>(home()->detailPane());
      return detail != nullptr;
    }));
    checkButtons(detail);
    openCoin("ZOR");  // the same row again takes the selection back
    ASSERT_TRUE(waitUntil(
        [&] { return qobject_cast<WalletNonSelectedView*>(home()->detailPane()) != nullptr; }));
    closeCards();
    resize(500, 800);
  }
}

// In a wide window the row whose wallet shows in the pane is marked in the
// list, apart from the keyboard's ring: a click that takes the selection
// back leaves the ring on the row, which read as still chosen. The mark
// goes while the window is narrow and comes back with the pane.
TEST_F(HomeEndToEndTest, TheWalletShownBesideTheListIsMarkedInIt) {
  resize(1000, 800);
  ASSERT_TRUE(waitUntil([&] { return home()->isLandscape(); }));
  apptest::settleEvents();
  openCoin("ZOR", 1);
  ASSERT_TRUE(waitUntil([&] { return qobject_cast<WalletDetailView*>(home()->detailPane()); }));
  WalletListItemView* zor = card("ZOR");
  const auto row = [&](int i) { return qobject_cast<TapArea*>(zor->keystoreRow(i)); };
  const auto marks = [&] { return std::pair(row(0)->isChosen(), row(1)->isChosen()); };
  EXPECT_EQ(marks(), std::pair(false, true));
  // Seen, not only set, in both looks: inside the rows, clear of the focus
  // ring and the text.
  const auto fillOf = [](QWidget* area) {
    return area->grab().toImage().pixel(5, area->height() / 2);
  };
  const frame::Brightness look = frame::SystemColorScheme::instance().brightness();
  for (const frame::Brightness brightness : {frame::Brightness::Light, frame::Brightness::Dark}) {
    frame::Theme::apply(brightness);
    apptest::settleEvents();
    EXPECT_GE(apptest::contrastRatio(fillOf(row(1)), fillOf(row(0))), 1.25)
        << (brightness == frame::Brightness::Dark ? "dark: " : "light: ") << std::hex
        << fillOf(row(1)) << " against " << fillOf(row(0));
  }
  frame::Theme::apply(look);

  resize(500, 800);
  ASSERT_TRUE(waitUntil([&] { return !home()->isLandscape(); }));
  EXPECT_EQ(marks(), std::pair(false, false)) << "nothing is beside the list";
  resize(1000, 800);
  ASSERT_TRUE(waitUntil([&] { return home()->isLandscape(); }));
  EXPECT_EQ(marks(), std::pair(false, true)) << "the pane shows the wallet again";

  openCoin("ZOR", 1);  // the same row again takes the selection back
  ASSERT_TRUE(waitUntil(
      [&] { return qobject_cast<WalletNonSelectedView*>(home()->detailPane()) != nullptr; }));
  EXPECT_EQ(marks(), std::pair(false, false));
  closeCards();
  resize(500, 800);
}

TEST_F(HomeEndToEndTest, TheLayoutTurnsWideAt664) {
  resize(663, 800);
  EXPECT_FALSE(home()->isLandscape());
  EXPECT_TRUE(home()->findChild<QWidget*>("tabBar")->isVisible());
  EXPECT_FALSE(home()->findChild<QWidget*>("tabRail")->isVisible());
  resize(664, 800);
  EXPECT_TRUE(home()->isLandscape());
  EXPECT_TRUE(home()->findChild<QWidget*>("tabRail")->isVisible());
  EXPECT_FALSE(home()->findChild<QWidget*>("tabBar")->isVisible());
  EXPECT_NE(qobject_cast<WalletNonSelectedView*>(home()->detailPane()), nullptr)
      << "the guide while nothing is selected";
  resize(1000, 800);
  shot("home-wide");
  resize(664, 900);
  EXPECT_FALSE(home()->isLandscape()) << "narrower than 0.75 of its height";
}

TEST_F(HomeEndToEndTest, ACoinsDetailRefreshesAndShowsANewTransaction) {
  WalletDetailPage* page = nullptr;
  WalletDetailView* detail = nullptr;
  openZorDetailAtItsBalance(page, detail);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(waitUntil([&] { return detail->rows().size() >= 2; }));
  // The rows may be an earlier test's: the detail's own first update may
  // still be under way, and a click now would join it.
  waitForQuietNetwork();

  const auto& wallet = testnet::DemoData::wallets()[0];
  const auto& other = testnet::DemoData::wallets()[1];
  app_->network().explorer().addTransaction(wallet.zorAccount,
                                            {{"blockNumber", "1400"},
                                             {"blockHash", "0xb1400"},
                                             {"transactionIndex", 0},
                                             {"hash", "0x" + std::string(64, '7')},
                                             {"from", other.zorAccount},
                                             {"to", wallet.zorAccount},
                                             {"value", "7"},
                                             {"gasUsed", "21000"},
                                             {"gasPrice", "1000000000"},
                                             {"input", "0x"},
                                             {"status", 1},
                                             {"type", "ORIGINAL"},
                                             {"timestamp", "2024-03-09T10:00:00"}});
  // A masked progress still up from the page's first loading takes the
  // click, so it comes once the veil is gone, as a person's would.
  ASSERT_NO_FATAL_FAILURE(apptest::waitUnveiled());
  QTest::mouseClick(detail->topBlock()->findChild<QToolButton*>("detailRefresh"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] {
    return !detail->rows().empty() && detail->rows()[0]->model().title == "7 ZOR received";
  }));
  EXPECT_EQ(detail->rows()[0]->model().kind, HistoryRowModel::Kind::Received);
  shot("coin-detail");

  // A row opens the history detail sheet; Esc closes it and gives the
  // keyboard to the row clicked (it went nowhere: a row took no focus from
  // a click).
  QApplication::setActiveWindow(&app_->window());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app_->window()));
  QTest::mouseClick(detail->rows()[0], Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return app_->navigator().currentName() == "history_detail"; }));
  QTest::keyClick(app_->navigator().currentWidget(), Qt::Key_Escape);
  ASSERT_TRUE(app_->waitForRoute(WalletDetailPage::kRouteName));
  apptest::spin(100ms);
  EXPECT_EQ(QApplication::focusWidget(), detail->rows()[0]);

  QTest::mouseClick(page->findChild<QToolButton*>("backButton"), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
}

// A coin's page whose history is empty says so; it was a blank under the
// buttons, as if still loading.
TEST_F(HomeEndToEndTest, ACoinsPageWithNoTransactionSaysSo) {
  const struct {
    const char* symbol;
    bool empty;
  } cases[] = {{"TUSD", true}, {"ZOR", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.symbol);
    WalletDetailPage* page = nullptr;
    WalletDetailView* detail = nullptr;
    ASSERT_NO_FATAL_FAILURE(openDetailPage(c.symbol, page, detail));
    ASSERT_TRUE(waitUntil([&] { return detail->controller()->historyArrived(); }, 20s));
    // The page's own read of the stored rows follows the network's answer:
    // under load it can still be under way once the network is quiet.
    ASSERT_TRUE(waitUntil(
        [&] {
          return detail->controller()->historyState() !=
                 WalletDetailController::HistoryState::Loading;
        },
        20s));
    waitForQuietNetwork();
    EXPECT_EQ(detail->rows().empty(), c.empty);
    EXPECT_EQ(detail->historyNote()->isVisible(), c.empty);
    if (c.empty) {
      EXPECT_EQ(detail->historyNote()->text(), frame::tr_("wallet_detail_history_empty"));
    }
    QTest::mouseClick(page->findChild<QToolButton*>("backButton"), Qt::LeftButton);
    ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
  }
}

// Until the explorer has answered, an empty history says nothing about the
// wallet: the page once read "No transactions yet." for a minute while a
// slow explorer held back a payment of 300 ZUSD, and for good when the
// explorer answered with an error status. It says the history is being
// looked for, then that it could not be had, and shows the payment once a
// reload brings it.
TEST_F(HomeEndToEndTest, ACoinsPageSaysItHasNoTransactionOnlyOnceTheExplorerAnswered) {
  testnet::TestNetwork& net = app_->network().network();
  struct Cleanup {
    testnet::TestNetwork& net;
    ~Cleanup() {
      net.clearFaults();
      net.releaseStalls();
    }
  } cleanup{net};
  const std::string transfers =
      std::string("/ztk-20/") + testnet::DemoData::kTokenContract + "/txs";
  net.injectFault(transfers, testnet::Fault::stall(), 1);
  net.clearRequests();

  WalletDetailPage* page = nullptr;
  WalletDetailView* detail = nullptr;
  ASSERT_NO_FATAL_FAILURE(openDetailPage("ZUSD", page, detail));
  ASSERT_TRUE(waitUntil([&] { return !net.requestsTo(transfers).empty(); }, 30s))
      << "the page asked no explorer for " << transfers;
  // What an earlier look at this page stored goes, so the page has nothing
  // to show but what the explorer brings.
  auto personal = db::personalizeDb();
  const WalletDetailController* controller = detail->controller();
  for (const db::HistoryData& row :
       personal
           ->findHistories(controller->keystoreData().pubHash,
                           controller->coin().currencyId.value_or(""), 100)
           .get()) {
    personal->history().deleteRow(row);
  }
  const auto noteReads = [&](const char* key) {
    return detail->rows().empty() && detail->historyNote()->isVisible() &&
           detail->historyNote()->text() == frame::tr_(key);
  };
  ASSERT_TRUE(waitUntil([&] { return noteReads("wallet_detail_history_loading"); }, 10s))
      << detail->historyNote()->text().toStdString();

  // The explorer gives up with an error status (the released request
  // answers 503), as one behind a proxy does while it is down.
  net.releaseStalls();
  ASSERT_TRUE(waitUntil([&] { return noteReads("wallet_detail_history_failed"); }, 30s))
      << detail->historyNote()->text().toStdString();

  net.clearFaults();
  QTest::mouseClick(detail->topBlock()->refreshButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !detail->rows().empty(); }, 20s));
  EXPECT_FALSE(detail->historyNote()->isVisible());
  QTest::mouseClick(page->findChild<QToolButton*>("backButton"), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
}

// A wallet whose stored keystore is cut short opens to a page that says
// its keystore cannot be read, not to a blank one; in a wide window the
// pane beside the list says the same, not the guide shown while nothing is
// chosen.
TEST_F(HomeEndToEndTest, ADamagedWalletSaysItsKeystoreCannotBeRead) {
  const testnet::DemoWallet& damaged = testnet::DemoData::wallets()[1];
  const apptest::CutKeystore cut(damaged.pubHash);
  // The home lists its wallets again on the change: a card open from
  // before is built anew.
  apptest::settleEvents();
  ASSERT_NO_FATAL_FAILURE(closeCards());
  WalletDetailPage* page = nullptr;
  ASSERT_NO_FATAL_FAILURE(openPage("ZOR", page, 1));
  EXPECT_EQ(page->view(), nullptr);
  auto* notice = page->findChild<QLabel*>("keystoreUnreadable");
  ASSERT_NE(notice, nullptr) << "the page is blank";
  EXPECT_TRUE(notice->isVisible());
  const QString said = notice->text();
  EXPECT_EQ(said.toStdString(),
            "This wallet's keystore cannot be read, so its coins cannot be shown.");
  QTest::mouseClick(page->findChild<QToolButton*>("backButton"), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute("/wallet_main"));

  // The row is clicked once the home has turned wide, as a person sees it.
  resize(1000, 800);
  ASSERT_TRUE(waitUntil([&] { return home()->isLandscape(); }));
  apptest::settleEvents();
  openCoin("ZOR", 1);
  ASSERT_TRUE(waitUntil([&] {
    QWidget* pane = home()->detailPane();
    return pane && pane->objectName() == "keystoreUnreadable" && pane->isVisible();
  })) << "the wide pane shows "
      << home()->detailPane()->metaObject()->className()
      << ", a wallet chosen: " << home()->controller()->selectedKeystore().has_value();
  EXPECT_EQ(qobject_cast<QLabel*>(home()->detailPane())->text(), said);
  openCoin("ZOR", 1);  // the same row again takes the selection back
  ASSERT_TRUE(waitUntil(
      [&] { return qobject_cast<WalletNonSelectedView*>(home()->detailPane()) != nullptr; }));
  closeCards();
  resize(500, 800);
}

// A refresh the person asks for turns its icon until it has ended, on the
// home and on a coin's page: over a slow network neither showed anything
// until it was over.
TEST_F(HomeEndToEndTest, ARefreshTurnsItsIconUntilItHasEnded) {
  testnet::TestNetwork& net = app_->network().network();
  const auto turnsUntilDone = [&](QToolButton* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_NO_FATAL_FAILURE(apptest::waitUnveiled());
    waitForQuietNetwork();
    // As a click leaves it (holding the keyboard, under the pointer): a
    // first refresh over the quick network.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !frame::isTurning(button); }, 30s));
    waitForQuietNetwork();
    apptest::settleEvents();
    const QImage still = button->grab().toImage();
    net.setReplyDelay(1500ms);
    QTest::mouseClick(button, Qt::LeftButton);
    apptest::spin(150ms);
    const QImage early = button->grab().toImage();
    apptest::spin(200ms);
    const QImage later = button->grab().toImage();
    net.setReplyDelay(0ms);
    EXPECT_NE(early, still) << "the icon stands still while the refresh runs";
    EXPECT_NE(later, early) << "the icon stands still while the refresh runs";
    EXPECT_TRUE(waitUntil([&] { return !frame::isTurning(button); }, 30s));
    apptest::settleEvents();
    EXPECT_EQ(button->grab().toImage(), still) << "the icon is left turned";
  };
  resize(500, 800);
  ASSERT_TRUE(waitUntil([&] { return home()->listView()->cards().size() == 5u; }));
  {
    SCOPED_TRACE("the home");
    turnsUntilDone(home()->findChild<QToolButton*>("refreshButton"));
  }
  for (const char* symbol : {"ZOR", "BTC"}) {
    SCOPED_TRACE(symbol);
    WalletDetailPage* page = nullptr;
    WalletDetailController* controller = nullptr;
    DetailTopBlock* top = nullptr;
    ASSERT_NO_FATAL_FAILURE(openAnyDetailPageAtItsBalance(symbol, page, controller, top));
    turnsUntilDone(top->refreshButton());
    QTest::mouseClick(page->findChild<QToolButton*>("backButton"), Qt::LeftButton);
    ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
  }
}

// A refresh the person asks for on a coin's detail that no node answers
// says so and keeps the balance shown; once the nodes answer again the
// same refresh says nothing.
TEST_F(HomeEndToEndTest, ADetailsRefreshThatNoNodeAnswersSaysSoAndKeepsTheBalance) {
  testnet::LocalTestNetwork& local = app_->network();
  std::vector<std::string> zorNodes;
  for (int i = 1; i <= local.nodeCount(); ++i) zorNodes.push_back(local.node(i).path());
  const std::vector<std::string> ethNode{testnet::LocalTestNetwork::kEthPath};
  const std::vector<std::string> bitcoinService{testnet::BitcoinBalanceService::kBalancePath};
  // The histories' sources: a refresh whose balance came but whose history
  // did not is no more a success than the other way round.
  const std::vector<std::string> zorExplorer{"/main/txs"};
  const std::vector<std::string> ethExplorer{"/ethscan/api"};
  struct Case {
    const char* what;
    const char* symbol;
    const std::vector<std::string>& paths;
    testnet::Fault fault;
  };
  const Case cases[] = {
      {"the zorvane nodes fail", "ZOR", zorNodes, testnet::Fault::httpStatus(503)},
      {"the zorvane nodes answer no JSON", "ZOR", zorNodes, testnet::Fault::rawBody("<html>")},
      {"the Ethereum node fails", "ETH", ethNode, testnet::Fault::httpStatus(503)},
      {"the Bitcoin balance service fails", "BTC", bitcoinService, testnet::Fault::httpStatus(503)},
      {"the zorvane explorer answers no JSON", "ZOR", zorExplorer,
       testnet::Fault::rawBody("<html>")},
      {"the Ethereum explorer fails", "ETH", ethExplorer, testnet::Fault::httpStatus(503)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WalletDetailPage* page = nullptr;
    WalletDetailController* controller = nullptr;
    DetailTopBlock* top = nullptr;
    ASSERT_NO_FATAL_FAILURE(openAnyDetailPageAtItsBalance(c.symbol, page, controller, top));
    ASSERT_NO_FATAL_FAILURE(apptest::waitUnveiled());
    waitForQuietNetwork();
    auto* refresh = top->findChild<QToolButton*>("detailRefresh");
    ASSERT_NE(refresh, nullptr);
    ASSERT_NO_FATAL_FAILURE(expectRefreshSaysSoThenRecovers(
        refresh, c.paths, c.fault, [top] { return top->balanceLabel()->text(); }));

    QTest::mouseClick(page->findChild<QToolButton*>("backButton"), Qt::LeftButton);
    ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
  }
}

// Tab goes down a coin's page as it reads: from the back button to the
// links and refresh above the balance, then the address's copy button (it
// came after the refresh, the row above being made anew after it).
TEST_F(HomeEndToEndTest, TabGoesDownACoinsPageAsItReads) {
  for (const char* symbol : {"ZOR", "BTC"}) {
    SCOPED_TRACE(symbol);
    WalletDetailPage* page = nullptr;
    WalletDetailController* controller = nullptr;
    DetailTopBlock* top = nullptr;
    ASSERT_NO_FATAL_FAILURE(openAnyDetailPageAtItsBalance(symbol, page, controller, top));
    ASSERT_NO_FATAL_FAILURE(apptest::waitUnveiled());
    QApplication::setActiveWindow(&app_->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app_->window()));
    auto* back = page->findChild<QToolButton*>("backButton");
    back->setFocus(Qt::TabFocusReason);
    QStringList order;
    int lastTop = -1;
    for (QWidget* at = back; at && (at == back || top->isAncestorOf(at));) {
      const int y = at->mapTo(page, QPoint(0, 0)).y();
      EXPECT_GE(y, lastTop) << at->objectName().toStdString() << " is above the stop before it";
      lastTop = y;
      order << at->objectName();
      QTest::keyClick(at, Qt::Key_Tab);
      at = QApplication::focusWidget();
    }
    EXPECT_TRUE(order.contains("detailRefresh")) << order.join(",").toStdString();
    EXPECT_EQ(order.last().toStdString(), "copyAddress") << order.join(",").toStdString();
    QTest::mouseClick(back, Qt::LeftButton);
    ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
  }
}

// The home's own refresh button, with the node list and the coin list
// answering but a chain's balance source failing: the refresh used to end
// without a word. An error says so and every card keeps its total; once
// the source answers again, the same button brings no error.
TEST_F(HomeEndToEndTest, TheHomeRefreshThatABalanceSourceFailsSaysSoAndKeepsTheTotals) {
  testnet::LocalTestNetwork& local = app_->network();
  std::vector<std::string> zorNodes;
  for (int i = 1; i <= local.nodeCount(); ++i) zorNodes.push_back(local.node(i).path());
  const std::vector<std::string> ethNode{testnet::LocalTestNetwork::kEthPath};
  const std::vector<std::string> bitcoinService{testnet::BitcoinBalanceService::kBalancePath};
  const auto totals = [this] {
    std::map<std::string, QString> out;
    for (auto* view : home()->listView()->cards()) {
      out[view->data().coin.dappSymbol.value_or("")] = view->totalLabel()->text();
    }
    return out;
  };
  struct Case {
    const char* what;
    const std::vector<std::string>& paths;
    testnet::Fault fault;
  };
  const Case cases[] = {
      {"the zorvane nodes fail", zorNodes, testnet::Fault::httpStatus(503)},
      {"the zorvane nodes answer no JSON", zorNodes, testnet::Fault::rawBody("<html>")},
      {"the Ethereum node fails", ethNode, testnet::Fault::httpStatus(503)},
      {"the Bitcoin balance service fails", bitcoinService, testnet::Fault::httpStatus(503)},
  };
  resize(500, 800);
  ASSERT_TRUE(
      waitUntil([&] { return card("ETH") && card("ETH")->totalLabel()->text() == "5"; }, 30s));
  auto* refresh = home()->findChild<QToolButton*>("refreshButton");
  ASSERT_NE(refresh, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(apptest::waitUnveiled());
    waitForQuietNetwork();
    ASSERT_NO_FATAL_FAILURE(expectRefreshSaysSoThenRecovers(refresh, c.paths, c.fault, totals));
  }
}

// The refreshes the screens start by themselves (a chain filter picked, a
// detail opened) stay quiet while the balance nodes
// and the explorers fail: only a refresh the person asked for says so.
TEST_F(HomeEndToEndTest, RefreshesTheScreensStartThemselvesStayQuietWhenSourcesFail) {
  testnet::LocalTestNetwork& local = app_->network();
  testnet::TestNetwork& net = local.network();
  std::vector<std::string> paths{testnet::LocalTestNetwork::kEthPath, "/main/txs", "/ethscan/api"};
  for (int i = 1; i <= local.nodeCount(); ++i) paths.push_back(local.node(i).path());
  const auto errorShown = [] {
    const auto& current = frame::Feedback::instance().current();
    return current && current->kind == frame::Feedback::Kind::Error;
  };
  // Until the failing sources were asked and every request is over.
  const auto settleAfterFailures = [&] {
    ASSERT_TRUE(waitUntil(
        [&] {
          return !net.requestsTo(paths[0]).empty() && !net.requestsTo(paths.back()).empty();
        },
        20s))
        << "the screen did not refresh";
    waitForQuietNetwork();
  };
  resize(500, 800);
  ASSERT_TRUE(
      waitUntil([&] { return card("ETH") && card("ETH")->totalLabel()->text() == "5"; }, 30s));
  ASSERT_NO_FATAL_FAILURE(apptest::waitUnveiled());
  waitForQuietNetwork();
  frame::Feedback::instance().dismiss();
  struct ClearFaults {
    testnet::TestNetwork& net;
    ~ClearFaults() { net.clearFaults(); }
  } clearFaults{net};
  for (const std::string& path : paths) net.injectFault(path, testnet::Fault::httpStatus(503));

  SCOPED_TRACE("a chain filter picked");
  net.clearRequests();
  QComboBox* filter = home()->listView()->filterBox();
  ASSERT_NO_FATAL_FAILURE(pickFilter(filter, filter->findData(QStringLiteral("ETH"))));
  ASSERT_NO_FATAL_FAILURE(settleAfterFailures());
  EXPECT_FALSE(errorShown()) << frame::Feedback::instance().current()->text.toStdString();
  ASSERT_NO_FATAL_FAILURE(pickFilter(filter, 0));
  waitForQuietNetwork();

  SCOPED_TRACE("a detail opened");
  net.clearRequests();
  WalletDetailPage* page = nullptr;
  ASSERT_NO_FATAL_FAILURE(openPage("ZOR", page));
  ASSERT_TRUE(waitUntil([&] { return !net.requestsTo("/main/txs").empty(); }, 20s));
  waitForQuietNetwork();
  EXPECT_FALSE(errorShown()) << frame::Feedback::instance().current()->text.toStdString();
  QTest::mouseClick(page->findChild<QToolButton*>("backButton"), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
}

// The notices the person asks for with the bell: when the start-up request
// fails, an error says so and nothing opens; once it answers, the notices
// open.
// A wallet that comes while the home is up (an import from the settings,
// say) has its balances asked for at once: the home once showed its coins
// at 0 until the person pressed refresh.
// Also while a refresh runs that read the wallets before the new one came:
// the refresh asked for it does not just take that one's outcome.
TEST_F(HomeEndToEndTest, AWalletThatComesWhileTheHomeIsUpHasItsBalancesFetched) {
  const auto& first = testnet::DemoData::wallets()[0];
  const auto& second = testnet::DemoData::wallets()[1];
  auto services = db::serviceDb();
  const auto rows = services->allKeystoreList().get();
  const auto stored = std::find_if(rows.begin(), rows.end(),
                                   [&](const auto& row) { return row.pubHash == second.pubHash; });
  ASSERT_NE(stored, rows.end());
  const db::KeystoreData row = *stored;
  testnet::TestNetwork& net = app_->network().network();
  for (const bool refreshing : {false, true}) {
    SCOPED_TRACE(refreshing ? "while a refresh runs" : "with the network quiet");
    services->keystore().deleteRow(row);
    ASSERT_TRUE(
        waitUntil([&] { return home()->controller()->keystores().size() == rows.size() - 1; }));
    waitForQuietNetwork();
    const size_t before = net.requests().size();
    const auto askedFor = [&](const std::string& account) {
      const auto requests = net.requests();
      return std::any_of(requests.begin() + static_cast<std::ptrdiff_t>(before), requests.end(),
                         [&](const testnet::RecordedRequest& request) {
                           return request.body.find(account) != std::string::npos;
                         });
    };
    std::optional<QCoro::Task<void>> running;
    if (refreshing) {
      net.setReplyDelay(300ms);
      running.emplace(home()->controller()->refresh());
      ASSERT_TRUE(waitUntil([&] { return askedFor(first.zorAccount); }, 20s))
          << "the refresh reached no balance";
    } else {
      apptest::spin(500ms);
      EXPECT_FALSE(askedFor(second.zorAccount)) << "nothing asked while no wallet came";
    }

    services->keystore().insertOrUpdate(row);
    ASSERT_TRUE(waitUntil([&] { return home()->controller()->keystores().size() == rows.size(); }));
    EXPECT_TRUE(waitUntil([&] { return askedFor(second.zorAccount); }, 30s))
        << "the new wallet's balance was not asked for";
    net.setReplyDelay(0ms);
    if (running) apptest::await(std::move(*running));
    waitForQuietNetwork();
  }
}

TEST_F(HomeEndToEndTest, TheBellSaysWhenTheNoticesCannotBeFetched) {
  testnet::TestNetwork& net = app_->network().network();
  const std::string initPath = app_->network().appService().initPath();
  const auto errorText = [] {
    const auto& shown = frame::Feedback::instance().current();
    return shown && shown->kind == frame::Feedback::Kind::Error ? shown->text : QString();
  };
  // `key`: the message expected; none where any error will do.
  struct Case {
    const char* what;
    testnet::Fault fault;
    const char* key;
  };
  const Case cases[] = {
      {"the service fails", testnet::Fault::httpStatus(503), "error_server_reply"},
      {"the service answers no JSON", testnet::Fault::rawBody("<html>"), nullptr},
  };
  auto* bell = home()->findChild<QToolButton*>("noticeButton");
  ASSERT_NE(bell, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(apptest::waitUnveiled());
    frame::Feedback::instance().dismiss();
    net.injectFault(initPath, c.fault);
    QTest::mouseClick(bell, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !errorText().isEmpty(); }, 20s))
        << "the failed request shows nothing";
    // The loading veil gave way to the error: the list beside the error's
    // bubble is on screen as the window draws it, not left dimmed.
    QWidget* window = bell->window();
    auto* viewport = home()->findChild<QScrollArea*>()->viewport();
    const QPoint beside = viewport->mapTo(window, QPoint(2, viewport->height() - 3));
    auto* layer = window->findChild<frame::FeedbackLayer*>();
    ASSERT_NE(layer, nullptr);
    ASSERT_FALSE(layer->bubbleRect().contains(layer->mapFrom(window, beside)));
    const QRgb drawn = window->grab().toImage().pixel(beside);
    EXPECT_TRUE(waitUntil([&] {
      const QPixmap onScreen = QGuiApplication::primaryScreen()->grabWindow(window->winId());
      return onScreen.toImage().pixel(beside) == drawn;
    }, 1s)) << "the list stayed dimmed around the error";
    ASSERT_FALSE(errorText().isEmpty()) << "the error went before the list was seen";
    if (c.key) {
      EXPECT_EQ(errorText(), frame::tr_(c.key));
    }
    EXPECT_EQ(app_->navigator().currentName(), "/wallet_main") << "nothing opens";
    net.clearFaults();
  }

  frame::Feedback::instance().dismiss();
  QTest::mouseClick(bell, Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return app_->navigator().currentName() == "dialog"; }, 20s));
  EXPECT_TRUE(errorText().isEmpty());
  QTest::keyClick(app_->navigator().currentWidget(), Qt::Key_Escape);
  ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
}

// The detail's buttons reach the program's real transaction sheets: the
// send sheet of the coin's account, empty, and the receive sheet with its
// address.
TEST_F(HomeEndToEndTest, TheDetailsSendAndReceiveButtonsOpenTheRealSheets) {
  WalletDetailPage* page = nullptr;
  WalletDetailView* detail = nullptr;
  openDetailPage("ZOR", page, detail);
  if (HasFatalFailure()) return;
  auto sheetContent = [&]() -> QWidget* {
    auto* frame = qobject_cast<frame::SheetFrame*>(app_->navigator().currentWidget());
    return frame ? frame->content() : nullptr;
  };

  QTest::mouseClick(detail->sendButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return app_->navigator().currentName() == "send"; }));
  auto* send = qobject_cast<sheets::SendBottomWidget*>(sheetContent());
  ASSERT_NE(send, nullptr);
  EXPECT_EQ(send->recipientField()->text(), QString()) << "nothing prefilled";
  EXPECT_EQ(send->amountField()->text(), QString()) << "nothing prefilled";
  QTest::keyClick(app_->navigator().currentWidget(), Qt::Key_Escape);
  ASSERT_TRUE(app_->waitForRoute(WalletDetailPage::kRouteName));

  QTest::mouseClick(detail->receiveButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return app_->navigator().currentName() == "receive"; }));
  auto* receive = qobject_cast<sheets::ReceiveBottomWidget*>(sheetContent());
  ASSERT_NE(receive, nullptr);
  const auto& wallet = testnet::DemoData::wallets()[0];
  ASSERT_TRUE(waitUntil([&] { return !receive->addressLabel()->text().isEmpty(); }));
  EXPECT_EQ(receive->addressLabel()->text().toLower().toStdString(), wallet.zorAccount);
  QTest::keyClick(app_->navigator().currentWidget(), Qt::Key_Escape);
  ASSERT_TRUE(app_->waitForRoute(WalletDetailPage::kRouteName));

  QTest::mouseClick(page->findChild<QToolButton*>("backButton"), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
}

// Receive pressed and the page left before the sheet could open: the sheet
// of a wallet no longer on screen does not open over what the person went to.
TEST_F(HomeEndToEndTest, ASheetAskedForByAPageAlreadyLeftDoesNotOpen) {
  WalletDetailPage* page = nullptr;
  WalletDetailView* detail = nullptr;
  openDetailPage("ZOR", page, detail);
  if (HasFatalFailure()) return;
  QTest::mouseClick(detail->receiveButton(), Qt::LeftButton);
  QTest::mouseClick(page->findChild<QToolButton*>("backButton"), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
  apptest::spin(500ms);
  EXPECT_EQ(app_->navigator().currentName(), "/wallet_main");
}

// The detail's buttons answer Enter as they do a click: Tab to one, press
// Return or keypad Enter, and its real sheet opens, once. Held down on
// "receive", Enter opens the sheet and does nothing in it: its default
// "share" waits for a press of its own.
TEST_F(HomeEndToEndTest, TheDetailsButtonsAnswerEnterOnce) {
  struct RecordingShare : sheets::ShareSheet {
    int shared = 0;
    bool share(const QString&, const QString&) override {
      ++shared;
      return true;
    }
  };
  auto share = std::make_shared<RecordingShare>();
  sheets::ShareSheet::install(share);
  WalletDetailPage* page = nullptr;
  WalletDetailView* detail = nullptr;
  openDetailPage("ZOR", page, detail);
  if (HasFatalFailure()) return;
  QApplication::setActiveWindow(&app_->window());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app_->window()));
  const QStringList onThePage = app_->navigator().routeNames();

  const struct {
    const char* what;
    QPushButton* button;
    QString sheet;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } ways[] = {
      {"send by Return", detail->sendButton(), "send", Qt::Key_Return, Qt::NoModifier},
      {"receive by keypad Enter", detail->receiveButton(), "receive", Qt::Key_Enter,
       Qt::KeypadModifier},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    ASSERT_NO_FATAL_FAILURE(apptest::tabTo(way.button));
    apptest::pressKey(way.key, way.modifiers);
    ASSERT_TRUE(waitUntil([&] { return app_->navigator().currentName() == way.sheet; }));
    apptest::spin(100ms);
    EXPECT_EQ(app_->navigator().routeNames(), onThePage + QStringList{way.sheet});
    apptest::pressKey(Qt::Key_Escape);
    ASSERT_TRUE(app_->waitForRoute(WalletDetailPage::kRouteName));
    EXPECT_TRUE(way.button->hasFocus()) << "the keyboard is back where it was";
  }

  ASSERT_NO_FATAL_FAILURE(apptest::tabTo(detail->receiveButton()));
  ASSERT_NO_FATAL_FAILURE(apptest::holdEnter(
      10, [&] { return app_->navigator().currentName() == QStringLiteral("receive"); }));
  EXPECT_EQ(app_->navigator().routeNames(), onThePage + QStringList{"receive"});
  EXPECT_EQ(share->shared, 0) << "a repeat pressed a button of the sheet";
  auto* frame = qobject_cast<frame::SheetFrame*>(app_->navigator().currentWidget());
  ASSERT_NE(frame, nullptr);
  ASSERT_NO_FATAL_FAILURE(apptest::tabTo(frame->findChild<QPushButton*>("share_button")));
  apptest::pressKey(Qt::Key_Return);
  EXPECT_EQ(share->shared, 1) << "a new press does";
  apptest::pressKey(Qt::Key_Escape);
  ASSERT_TRUE(app_->waitForRoute(WalletDetailPage::kRouteName));
  sheets::ShareSheet::install(nullptr);
  QTest::mouseClick(page->findChild<QToolButton*>("backButton"), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
}

// A person with a keyboard alone in the coin order editor: Tab walks the
// back button, every coin of the shown grid and then of the hidden one, and
// the save button, each stop marked in both looks; a coin tells assistive
// tools its name. The coins were never reached, and the grids' scroll
// areas once took a stop each that showed nothing.
TEST_F(HomeEndToEndTest, TabInTheCoinOrderEditorWalksEveryCoinInReadingOrderMarked) {
  const frame::Brightness before = frame::SystemColorScheme::instance().brightness();
  for (const frame::Brightness look : {frame::Brightness::Light, frame::Brightness::Dark}) {
    SCOPED_TRACE(look == frame::Brightness::Light ? "light" : "dark");
    frame::Theme::apply(look);
    WalletCoinOrderEdit* editor = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrderEditor(editor));
    auto* controller = editor->controller();
    // Two coins hidden, so that both grids have some.
    for (const int shown : {4, 3}) {
      ASSERT_NO_FATAL_FAILURE(apptest::tabTo(orderCell(editor, List::Selected, shown)));
      apptest::pressKey(Qt::Key_Space);
    }
    ASSERT_EQ(orderOf(*controller, List::Selected), "ZOR ZUSD ETH");
    ASSERT_EQ(orderOf(*controller, List::Unselected), "TUSD BTC");

    QWidget* back = editor->findChild<QToolButton*>("backButton");
    back->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == back; }));
    std::vector<QWidget*> expected{back};
    for (const List list : {List::Selected, List::Unselected}) {
      for (size_t i = 0; i < controller->entries(list).size(); ++i) {
        CoinOrderCell* cell = orderCell(editor, list, static_cast<int>(i));
        expected.push_back(cell);
        EXPECT_EQ(cell->accessibleName().toStdString(),
                  controller->entries(list)[i].coin.name.value_or("(no name)"));
        EXPECT_FALSE(cell->accessibleDescription().isEmpty());
      }
    }
    expected.push_back(editor->saveButton());
    EXPECT_EQ(apptest::tabRound(app_->window(), back), expected);
    apptest::pressKey(Qt::Key_Escape);
    ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
  }
  frame::Theme::apply(before);
  EXPECT_EQ(storedOrder(true), "ZOR ZUSD ETH BTC TUSD") << "leaving wrote nothing";
}

// Space or Enter on a coin does what a tap does, moving it to the end of
// the other grid, and the keyboard goes with it; a held key moves it once.
// Leaving without Save writes nothing.
TEST_F(HomeEndToEndTest, SpaceOrEnterOnACoinMovesItToTheOtherGridAndTheKeyboardGoesWithIt) {
  WalletCoinOrderEdit* editor = nullptr;
  ASSERT_NO_FATAL_FAILURE(openOrderEditor(editor));
  auto* controller = editor->controller();
  ASSERT_NO_FATAL_FAILURE(apptest::tabTo(orderCell(editor, List::Selected, 3)));
  struct Step {
    const char* what;
    std::function<void()> press;
    const char* shown;
    const char* hidden;
    const char* focused;
  };
  const Step steps[] = {
      {"Space hides BTC", [] { apptest::pressKey(Qt::Key_Space); }, "ZOR ZUSD ETH TUSD", "BTC",
       "hidden BTC"},
      {"Return shows it again, last", [] { apptest::pressKey(Qt::Key_Return); },
       "ZOR ZUSD ETH TUSD BTC", "", "shown BTC"},
      {"the keypad's Enter hides it", [] { apptest::pressKey(Qt::Key_Enter, Qt::KeypadModifier); },
       "ZOR ZUSD ETH TUSD", "BTC", "hidden BTC"},
      {"Shift+Tab goes back to the shown grid's last coin",
       [] { apptest::pressKey(Qt::Key_Backtab, Qt::ShiftModifier); }, "ZOR ZUSD ETH TUSD", "BTC",
       "shown TUSD"},
      {"Return held down moves the coin once", [] { apptest::holdEnter(5); }, "ZOR ZUSD ETH",
       "BTC TUSD", "hidden TUSD"},
      {"Space held down, its repeats unmarked as X11 often gives them, moves it once",
       [] {
         apptest::holdKey(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), 5, nullptr,
                          apptest::RepeatMarks::Unmarked);
       },
       "ZOR ZUSD ETH TUSD", "BTC", "shown TUSD"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.press();
    apptest::spin(50ms);
    EXPECT_EQ(orderOf(*controller, List::Selected), step.shown);
    EXPECT_EQ(orderOf(*controller, List::Unselected), step.hidden);
    EXPECT_EQ(focusedCoin(editor), step.focused);
  }
  apptest::pressKey(Qt::Key_Escape);
  ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
  apptest::spin(200ms);
  EXPECT_EQ(storedOrder(true), "ZOR ZUSD ETH BTC TUSD");
  EXPECT_EQ(storedOrder(false), "");
}

// Ctrl (or Alt) with Up or Down moves the coin with the keyboard one place
// within its grid, the keyboard staying on it; the fixed ZOR neither moves
// nor gives up its place. Save writes the new order, and it is put back the
// same way.
TEST_F(HomeEndToEndTest, CtrlUpOrDownMovesTheCoinWithTheKeyboardAndSaveStoresTheOrder) {
  WalletCoinOrderEdit* editor = nullptr;
  ASSERT_NO_FATAL_FAILURE(openOrderEditor(editor));
  auto* controller = editor->controller();
  ASSERT_NO_FATAL_FAILURE(apptest::tabTo(orderCell(editor, List::Selected, 0)));
  struct Step {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* shown;
    const char* focused;
  };
  const Step steps[] = {
      {"Space on the fixed ZOR", Qt::Key_Space, Qt::NoModifier, "ZOR ZUSD ETH BTC TUSD",
       "shown ZOR"},
      {"Ctrl+Down on the fixed ZOR", Qt::Key_Down, Qt::ControlModifier, "ZOR ZUSD ETH BTC TUSD",
       "shown ZOR"},
      {"Tab", Qt::Key_Tab, Qt::NoModifier, "ZOR ZUSD ETH BTC TUSD", "shown ZUSD"},
      {"Ctrl+Down", Qt::Key_Down, Qt::ControlModifier, "ZOR ETH ZUSD BTC TUSD", "shown ZUSD"},
      {"Ctrl+Down again", Qt::Key_Down, Qt::ControlModifier, "ZOR ETH BTC ZUSD TUSD", "shown ZUSD"},
      {"Alt+Up", Qt::Key_Up, Qt::AltModifier, "ZOR ETH ZUSD BTC TUSD", "shown ZUSD"},
      {"Down alone moves nothing", Qt::Key_Down, Qt::NoModifier, "ZOR ETH ZUSD BTC TUSD",
       "shown ZUSD"},
      {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, "ZOR ETH ZUSD BTC TUSD", "shown ETH"},
      {"Ctrl+Up onto ZOR's place", Qt::Key_Up, Qt::ControlModifier, "ZOR ETH ZUSD BTC TUSD",
       "shown ETH"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    apptest::pressKey(step.key, step.modifiers);
    apptest::spin(50ms);
    EXPECT_EQ(orderOf(*controller, List::Selected), step.shown);
    EXPECT_EQ(focusedCoin(editor), step.focused);
  }
  EXPECT_EQ(storedOrder(true), "ZOR ZUSD ETH BTC TUSD") << "nothing written before Save";
  ASSERT_NO_FATAL_FAILURE(apptest::tabTo(editor->saveButton()));
  apptest::pressKey(Qt::Key_Return);
  ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
  EXPECT_TRUE(waitUntil([&] { return storedOrder(true) == "ZOR ETH ZUSD BTC TUSD"; }))
      << storedOrder(true);
  EXPECT_EQ(storedOrder(false), "");

  // Back to the demo order: ZUSD one place up, and Save with Space.
  ASSERT_NO_FATAL_FAILURE(openOrderEditor(editor));
  ASSERT_NO_FATAL_FAILURE(apptest::tabTo(orderCell(editor, List::Selected, 2)));
  apptest::pressKey(Qt::Key_Up, Qt::ControlModifier);
  ASSERT_NO_FATAL_FAILURE(apptest::tabTo(editor->saveButton()));
  apptest::pressKey(Qt::Key_Space);
  ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
  EXPECT_TRUE(waitUntil([&] { return storedOrder(true) == "ZOR ZUSD ETH BTC TUSD"; }))
      << storedOrder(true);
}

TEST_F(HomeEndToEndTest, ReorderingCoinsIsFollowedByTheHomeScreen) {
  ASSERT_TRUE(waitUntil([&] { return home()->listView()->cards().size() == 5; }));
  auto* list = home()->listView();
  QTest::mouseClick(list->findChild<QWidget*>("editButton"), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute("/coin_list_edit"));
  auto* editor = qobject_cast<WalletCoinOrderEdit*>(app_->navigator().currentPage());
  ASSERT_NE(editor, nullptr);
  auto* controller = editor->controller();
  ASSERT_TRUE(waitUntil([&] { return controller->loaded(); }));
  shot("coin-order-editor");
  using List = CoinOrderController::List;
  // ETH moves in front of ZUSD; BTC is hidden.
  ASSERT_TRUE(controller->startDrag(List::Selected, 2));
  controller->dropOnEntry(List::Selected, 1);
  controller->tap(List::Selected, 3);
  QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
  ASSERT_TRUE(waitUntil(
      [&] {
        std::string shown;
        for (auto* card : home()->listView()->cards())
          shown += card->data().coin.dappSymbol.value_or("") + " ";
        return shown == "ZOR ETH ZUSD TUSD ";
      },
      10s));

  // Back to the demo order, through the editor again.
  QTest::mouseClick(list->findChild<QWidget*>("editButton"), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute("/coin_list_edit"));
  editor = qobject_cast<WalletCoinOrderEdit*>(app_->navigator().currentPage());
  controller = editor->controller();
  ASSERT_TRUE(waitUntil([&] { return controller->loaded(); }));
  ASSERT_TRUE(controller->startDrag(List::Selected, 1));
  controller->dropOnArea(List::Selected);
  controller->tap(List::Unselected, 0);
  // Leaving by the back button writes nothing.
  QTest::mouseClick(editor->findChild<QToolButton*>("backButton"), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
  apptest::spin(200ms);
  EXPECT_EQ(home()->listView()->cards().size(), 4u);
  QTest::mouseClick(list->findChild<QWidget*>("editButton"), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute("/coin_list_edit"));
  editor = qobject_cast<WalletCoinOrderEdit*>(app_->navigator().currentPage());
  controller = editor->controller();
  ASSERT_TRUE(waitUntil([&] { return controller->loaded(); }));
  ASSERT_TRUE(controller->startDrag(List::Selected, 1));
  controller->dropOnArea(List::Selected);
  controller->tap(List::Unselected, 0);
  QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
  ASSERT_TRUE(waitUntil([&] { return home()->listView()->cards().size() == 5; }));
}

// The scan button of a desktop: a picture of a QR code, picked with the
// browse button or dropped on the dialog, hands its link to the wallet;
// a picture without one says so; a closed dialog says nothing.
TEST_F(HomeEndToEndTest, TheScanButtonTakesTheLinkOfAPictureOfAQrCode) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const auto picture = [&](const QString& name, const QImage& image) {
    const QString path = folder.filePath(name);
    apptest::writeFile(path.toStdString(), apptest::encodeImage(image, "png"));
    return path;
  };
  const std::string recipient = testnet::DemoData::wallets()[1].zorAccount;
  const QString payment = picture(
      "pay.png", apptest::qrImage(QStringLiteral("zorvane://transaction?wid=000000000001&t=%1"
                                                 "&v=de0b6b3a7640000")
                                      .arg(QString::fromStdString(recipient.substr(2)))));
  const QString noLink =
      picture("key.png", apptest::qrImage("5HueCGU8rMjxEXxiPuD5BDku4MkFqeZyd4dZ1jvhTVqvbTLvyTJ"));
  const QString productCode = picture("product.png", apptest::productCodeImage());
  auto picker = std::make_shared<apptest::FakeFilePicker>();
  frame::provide<frame::FilePicker>(app_->window(), picker);
  auto dialog = [&]() -> frame::FileDropWidgetWindow* {
    QWidget* top = app_->navigator().currentWidget();
    return top ? top->findChild<frame::FileDropWidgetWindow*>() : nullptr;
  };
  auto openDialog = [&] {
    QTest::mouseClick(home()->listView()->findChild<QToolButton*>("scanButton"), Qt::LeftButton);
    return waitUntil([&] { return dialog() != nullptr; });
  };
  // Every toast is recorded as it shows: a short one may be gone before a
  // busy machine looks again.
  QStringList toasts;
  QObject recording;  // the recording ends with the test, however it ends
  QObject::connect(&frame::Feedback::instance(), &frame::Feedback::changed, &recording, [&toasts] {
    const auto& current = frame::Feedback::instance().current();
    if (current) toasts << current->text;
  });

  // Picked: the payment link opens the send sheet, filled in.
  ASSERT_TRUE(openDialog());
  shot("scan-dialog");
  EXPECT_EQ(dialog()->allowedExtensions(), QStringList({".jpg", ".jpe", ".jpeg", ".png", ".gif"}));
  picker->answer = payment;
  QTest::mouseClick(dialog()->browseButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return app_->navigator().currentName() == "send"; }, 20s));
  auto* send = qobject_cast<sheets::SendBottomWidget*>(
      qobject_cast<frame::SheetFrame*>(app_->navigator().currentWidget())->content());
  ASSERT_NE(send, nullptr);
  ASSERT_TRUE(waitUntil([&] { return !send->amountField()->text().isEmpty(); }, 10s));
  EXPECT_EQ(send->recipientField()->text().toLower().toStdString(), recipient);
  EXPECT_EQ(send->amountField()->text(), QStringLiteral("1"));
  EXPECT_TRUE(picker->lockPausedDuringPick);
  // Opened by a link, the sheet takes keys after its first moment.
  ASSERT_TRUE(waitUntil([&] { return apptest::takesInput(send); }));
  QTest::keyClick(app_->navigator().currentWidget(), Qt::Key_Escape);
  ASSERT_TRUE(app_->waitForRoute("/wallet_main"));

  // Dropped: a code without a link of the wallet's, and no QR code at all.
  for (const QString& path : {noLink, productCode}) {
    SCOPED_TRACE(path.toStdString());
    frame::Feedback::instance().dismiss();
    ASSERT_TRUE(openDialog());
    toasts.clear();
    apptest::dropFiles(dialog(), {path});
    ASSERT_TRUE(
        waitUntil([&] { return toasts.contains(frame::tr_("file_picker_no_information")); }, 20s));
    EXPECT_EQ(app_->navigator().currentName(), "/wallet_main");
  }

  // Closed without a picture: nothing more.
  frame::Feedback::instance().dismiss();
  ASSERT_TRUE(openDialog());
  toasts.clear();
  QTest::mouseClick(dialog()->closeButton(), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
  apptest::spin(300ms);
  EXPECT_TRUE(toasts.isEmpty()) << toasts.join(" | ").toStdString();
}

// Each detail writes its lines under its own switch, the coin detail under
// the application's and the Bitcoin detail under the Bitcoin tools', and a
// tap is logged with the label the person read.
TEST_F(HomeEndToEndTest, EachDetailLogsUnderItsOwnSwitchWithTheLabelsItShows) {
  resize(1000, 800);
  // The second demo wallet created the token's contract: its panel link
  // shows in that wallet's detail.
  const auto& wallet = testnet::DemoData::wallets()[1];
  ScopedLogCapture main(LogChannel::Main);
  ScopedLogCapture bitcoin(LogChannel::Btc);
  // Shows the coin's detail in the wide pane (a tap on the shown pair hides it).
  const auto show = [&](const char* symbol, auto isView) {
    openCoin(symbol, 1);
    if (!waitUntil([&] { return isView(home()->detailPane()); }, 2s)) openCoin(symbol, 1);
    return waitUntil([&] { return isView(home()->detailPane()); });
  };

  ASSERT_TRUE(show("ZUSD", [](QWidget* pane) { return qobject_cast<WalletDetailView*>(pane); }));
  auto* detail = qobject_cast<WalletDetailView*>(home()->detailPane());
  const QString panel = frame::tr_("wallet_detail_ztk_panel");
  QPushButton* panelLink = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] {
        for (auto* link : detail->topBlock()->findChildren<QPushButton*>("detailLink")) {
          if (link->text() == panel) panelLink = link;
        }
        return panelLink != nullptr;
      },
      20s));
  QTest::mouseClick(panelLink, Qt::LeftButton);
  const std::string token = testnet::DemoData::kTokenCurrencyId;
  EXPECT_TRUE(main.contains("init key : " + token + "-" + wallet.pubHash)) << main.text();
  EXPECT_TRUE(main.contains("onClick : " + panel.toStdString() + " : " +
                            std::string(testnet::DemoData::kTokenContract)))
      << main.text();

  ASSERT_TRUE(show("BTC", [](QWidget* pane) { return qobject_cast<WalletBtcDetailView*>(pane); }));
  auto* view = qobject_cast<WalletBtcDetailView*>(home()->detailPane());
  QTest::mouseClick(view->keyButton(), Qt::LeftButton);
  const std::string wif = "onClick : " + frame::tr_("wallet_btc_wif").toStdString();
  ASSERT_TRUE(waitUntil([&] { return bitcoin.contains(wif); }));
  ASSERT_TRUE(waitUntil([&] { return app_->navigator().currentName() == "password"; }));
  QTest::keyClick(app_->navigator().currentWidget(), Qt::Key_Escape);
  const std::string key = "init key : 020000000003-" + wallet.pubHash;
  EXPECT_TRUE(bitcoin.contains(key)) << bitcoin.text();
  EXPECT_TRUE(waitUntil([&] { return bitcoin.contains("reloadBalance"); })) << bitcoin.text();
  EXPECT_FALSE(main.contains(key)) << "nothing of the Bitcoin detail on the application's switch";
  EXPECT_FALSE(main.contains(wif));
  openCoin("BTC", 1);
}

// The detail's links sit on a strip that is pale in both looks: their
// text reads on it in each (in the dark look it was the look's own pale
// accent, all but invisible).
TEST_F(HomeEndToEndTest, TheDetailsLinksReadOnTheirStripInBothLooks) {
  resize(1000, 800);
  const frame::Brightness before = frame::SystemColorScheme::instance().brightness();
  openCoin("ZUSD");
  ASSERT_TRUE(waitUntil([&] { return qobject_cast<WalletDetailView*>(home()->detailPane()); }));
  auto* detail = qobject_cast<WalletDetailView*>(home()->detailPane());
  for (const frame::Brightness look : {frame::Brightness::Light, frame::Brightness::Dark}) {
    SCOPED_TRACE(look == frame::Brightness::Light ? "light" : "dark");
    frame::Theme::apply(look);
    apptest::spin(50ms);
    QPushButton* link = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
          const auto links = detail->topBlock()->findChildren<QPushButton*>("detailLink");
          link = links.isEmpty() ? nullptr : links.front();
          return link != nullptr && link->isVisible();
        },
        20s));
    auto* strip = link->parentWidget();
    const QImage seen = strip->grab().toImage();
    const QRect text = link->geometry();
    const QRgb ground = seen.pixel(text.left() + 1, text.center().y());
    EXPECT_GE(apptest::strongestContrast(seen, text, ground), 4.5) << link->text().toStdString();
  }
  frame::Theme::apply(before);
}

TEST_F(HomeEndToEndTest, TheBitcoinKeyIsShownOnlyAfterTheRightPassword) {
  resize(1000, 800);
  openCoin("BTC");
  ASSERT_TRUE(waitUntil([&] { return qobject_cast<WalletBtcDetailView*>(home()->detailPane()); }));
  auto* view = qobject_cast<WalletBtcDetailView*>(home()->detailPane());
  const auto& wallet = testnet::DemoData::wallets()[0];
  // Closed, the warning sits under the button, not in the middle of the
  // room the shown key would take.
  const auto warningGap = [&] {
    for (QLabel* label : view->findChildren<QLabel*>()) {
      if (label->isVisible() && label->text() == frame::tr_("wallet_btc_wif_message")) {
        return label->mapTo(view, QPoint(0, label->height() / 2)).y() -
               view->keyButton()->mapTo(view, QPoint(0, view->keyButton()->height())).y();
      }
    }
    return -1;
  };
  ASSERT_TRUE(waitUntil([&] { return warningGap() >= 0; }));
  EXPECT_LT(warningGap(), 48) << "the warning's middle, below the button";
  EXPECT_EQ(view->topBlock()->addressLabel()->text().toStdString(), wallet.btcAddress);

  // The password as a person gives it: on the application's password sheet,
  // dismissed with Esc, or typed and entered.
  std::vector<std::optional<QString>> answers = {std::nullopt, QString("wrong-password"),
                                                 QString(testnet::DemoData::kPassword)};
  const auto answerSheet = [&] {
    std::optional<QString> answer = answers.front();
    answers.erase(answers.begin());
    sheets::PasswordBottomWidget* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      auto* frame = qobject_cast<frame::SheetFrame*>(app_->navigator().currentWidget());
      sheet = frame ? qobject_cast<sheets::PasswordBottomWidget*>(frame->content()) : nullptr;
      return sheet && sheet->shownFace() != sheets::PasswordSheetController::Face::Waiting &&
             apptest::takesInput(sheet);
    }));
    if (!answer) {
      QTest::keyClick(app_->navigator().currentWidget(), Qt::Key_Escape);
      return;
    }
    QTest::mouseClick(sheet->passwordField()->lineEdit(), Qt::LeftButton);
    QTest::keyClicks(sheet->passwordField()->lineEdit(), *answer);
    QTest::keyClick(sheet->passwordField()->lineEdit(), Qt::Key_Return);
  };
  std::vector<frame::Feedback::Kind> shown;
  std::vector<QString> texts;
  QObject::connect(&frame::Feedback::instance(), &frame::Feedback::changed, view, [&] {
    if (const auto& current = frame::Feedback::instance().current()) {
      shown.push_back(current->kind);
      texts.push_back(current->text);
    }
  });

  // Dismissed: nothing failed, so nothing is said and no key shows.
  {
    shown.clear();
    QTest::mouseClick(view->keyButton(), Qt::LeftButton);
    answerSheet();
    ASSERT_TRUE(waitUntil([&] {
      auto* frame = qobject_cast<frame::SheetFrame*>(app_->navigator().currentWidget());
      return !frame || !qobject_cast<sheets::PasswordBottomWidget*>(frame->content());
    }));
    apptest::spin(200ms);
    EXPECT_TRUE(shown.empty()) << "no toast for a password not given";
    EXPECT_FALSE(view->isKeyShown());
  }
  // Wrong: an error, never the success toast.
  {
    shown.clear();
    texts.clear();
    QTest::mouseClick(view->keyButton(), Qt::LeftButton);
    answerSheet();
    ASSERT_TRUE(waitUntil(
        [&] { return !shown.empty() && shown.back() == frame::Feedback::Kind::Error; }, 30s));
    EXPECT_EQ(texts.back(), frame::tr_("wallet_send_input_password_check_error"));
    EXPECT_EQ(std::count(shown.begin(), shown.end(), frame::Feedback::Kind::Success), 0);
    EXPECT_FALSE(view->isKeyShown());
    EXPECT_TRUE(view->keyText()->text().isEmpty());
  }

  shown.clear();
  QTest::mouseClick(view->keyButton(), Qt::LeftButton);
  answerSheet();
  ASSERT_TRUE(waitUntil([&] { return view->isKeyShown(); }));
  EXPECT_EQ(shown.back(), frame::Feedback::Kind::Success);
  EXPECT_FALSE(frame::Feedback::instance().isProgress()) << "the progress overlay is down";
  const std::string wif = keystore::BitcoinWifTools::wifFromPrivateKey(wallet.privateKey, true);
  EXPECT_EQ(view->keyText()->text().toStdString(), wif);
  EXPECT_EQ(view->addressText()->text().toStdString(), wallet.btcAddress);
  EXPECT_EQ(decodeQr(view->addressCode()->text()), "bitcoin:" + wallet.btcAddress);
  EXPECT_EQ(decodeQr(view->keyCode()->text()), wif);
  EXPECT_EQ(view->keyButton()->text(), frame::tr_("close"));
  shot("bitcoin-key");
  // The panel's titles start on the line of the wallet's name and the
  // button above them.
  const int left = view->keyButton()->mapTo(view, QPoint(0, 0)).x();
  for (const char* key : {"wallet_btc_wif_public_key", "wallet_btc_wif_private_key"}) {
    const auto labels = view->findChildren<QLabel*>();
    const auto title = std::find_if(labels.begin(), labels.end(),
                                    [&](QLabel* l) { return l->text() == frame::tr_(key); });
    ASSERT_NE(title, labels.end()) << key;
    EXPECT_EQ((*title)->mapTo(view, QPoint(0, 0)).x(), left) << key;
  }

  // The panel offers no way to copy the key: no button but the one that
  // closes it, and a selection with the mouse and Ctrl+C on the key's text
  // leave the clipboard as it was.
  for (QPushButton* button : view->findChildren<QPushButton*>()) {
    EXPECT_TRUE(button == view->keyButton() || !button->isVisible())
        << button->text().toStdString();
  }
  QApplication::clipboard()->setText("something else");
  QLabel* keyLabel = view->keyText();
  QTest::mousePress(keyLabel, Qt::LeftButton, {}, QPoint(1, keyLabel->height() / 2));
  QTest::mouseMove(keyLabel, QPoint(keyLabel->width() - 1, keyLabel->height() / 2));
  QTest::mouseRelease(keyLabel, Qt::LeftButton, {},
                      QPoint(keyLabel->width() - 1, keyLabel->height() / 2));
  QTest::keyClick(keyLabel, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(keyLabel, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "something else");

  // Closing the panel overwrites the one text the label and the code
  // showed, where it lies: a copy kept from before reads as zeros after.
  const QString shownKey = view->keyText()->text();
  ASSERT_EQ(shownKey.toStdString(), wif);
  QTest::mouseClick(view->keyButton(), Qt::LeftButton);
  EXPECT_FALSE(view->isKeyShown());
  EXPECT_TRUE(view->keyText()->text().isEmpty()) << "the key is gone from the panel";
  EXPECT_TRUE(view->keyCode()->text().isEmpty());
  EXPECT_EQ(shownKey, QString(static_cast<qsizetype>(wif.size()), QChar(0)))
      << "the shown key was wiped in place";

  // Tapping the selected coin again brings the guide back.
  openCoin("BTC");
  EXPECT_NE(qobject_cast<WalletNonSelectedView*>(home()->detailPane()), nullptr);
}

// A send as a person makes it from a coin's detail, on the demo network
// whose nodes keep the books: after a refresh the sender's balance has lost
// the amount and the fee, the recipient's has the amount, and both show the
// new transaction first. A send the node's balance no longer covers ends
// with the node's refusal shown as a failure, and moves nothing.
TEST_F(HomeEndToEndTest, ASendShowsInBothWalletsBalancesAndHistoriesAfterARefresh) {
  const auto sheetOf = [&]() -> QWidget* {
    auto* frame = qobject_cast<frame::SheetFrame*>(app_->navigator().currentWidget());
    return frame ? frame->content() : nullptr;
  };
  // Click, type, click, type the password: the whole send by hand.
  const auto sendByHand = [&](WalletDetailView* detail, const std::string& recipient,
                              const QString& amount) {
    QTest::mouseClick(detail->sendButton(), Qt::LeftButton);
    sheets::SendBottomWidget* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      sheet = qobject_cast<sheets::SendBottomWidget*>(sheetOf());
      return sheet && !sheet->controller()->isBusy() &&
             !sheet->controller()->fees().options.empty();
    }, 20s));
    QWidget* area = sheet->recipientField()->viewport();
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(area->width() - 2, area->height() - 2));
    QTest::keyClicks(sheet->recipientField(), QString::fromStdString(recipient).mid(2));
    ASSERT_EQ(sheet->recipientField()->text().toStdString(), recipient);
    QTest::mouseClick(sheet->amountField(), Qt::LeftButton);
    QTest::keyClicks(sheet->amountField(), amount);
    ASSERT_TRUE(sheet->sendButton()->isEnabled());
    QTest::mouseClick(sheet->sendButton(), Qt::LeftButton);
    sheets::GasDisplayBottomWidget* summary = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      summary = qobject_cast<sheets::GasDisplayBottomWidget*>(sheetOf());
      return summary && apptest::takesInput(summary);
    }, 20s));
    QTest::mouseClick(summary->okButton(), Qt::LeftButton);
    sheets::PasswordBottomWidget* password = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      password = qobject_cast<sheets::PasswordBottomWidget*>(sheetOf());
      return password &&
             password->shownFace() != sheets::PasswordSheetController::Face::Waiting &&
             apptest::takesInput(password);
    }));
    QTest::keyClicks(password->passwordField()->lineEdit(), testnet::DemoData::kPassword);
    QTest::keyClick(password->passwordField()->lineEdit(), Qt::Key_Return);
  };
  const auto refreshShows = [&](WalletDetailView* detail, const QString& balance,
                                const QString& newest) {
    QTest::mouseClick(detail->topBlock()->findChild<QToolButton*>("detailRefresh"),
                      Qt::LeftButton);
    return waitUntil(
        [&] {
          return detail->topBlock()->balanceLabel()->text() == balance &&
                 !detail->rows().empty() && detail->rows()[0]->model().title == newest;
        },
        30s);
  };

  const auto& two = testnet::DemoData::wallets()[1];
  WalletDetailPage* page = nullptr;
  WalletDetailView* detail = nullptr;
  openZorDetailAtItsBalance(page, detail);
  if (HasFatalFailure()) return;

  sendByHand(detail, two.zorAccount, "12.5");
  if (HasFatalFailure()) return;
  sheets::SendBottomWidget* sheet = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    sheet = qobject_cast<sheets::SendBottomWidget*>(sheetOf());
    return sheet && sheet->showsOutcome();
  }, 30s));
  QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute(WalletDetailPage::kRouteName));
  // Back on the home with no refresh asked for, the coin's total over both
  // wallets is the old one less the fee: the wallet paid has its new
  // balance too (the total once lost the 12.5 until the home refreshed).
  QTest::mouseClick(page->findChild<QToolButton*>("backButton"), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
  EXPECT_TRUE(waitUntil([&] { return card("ZOR")->totalLabel()->text() == "3,751.495"; }, 20s))
      << card("ZOR")->totalLabel()->text().toStdString();
  ASSERT_NO_FATAL_FAILURE(openDetailPage("ZOR", page, detail));
  // 12.5 and the fee of 0.0049 gone (shown to three places).
  EXPECT_TRUE(refreshShows(detail, "1,237.995", "12.5 ZOR sent"))
      << detail->topBlock()->balanceLabel()->text().toStdString() << " / "
      << (detail->rows().empty() ? "" : detail->rows()[0]->model().title.toStdString());
  shot("after-send");

  // Its detail names the gas the wallet signed for, as the explorer lists
  // it (the limit read "0" beside the gas used).
  std::optional<testnet::ZorNode::AcceptedTransaction> signedTx;
  for (int n = 1; n <= app_->network().nodeCount(); ++n) {
    for (const auto& tx : app_->network().node(n).acceptedTransactions()) {
      if (tx.to == two.zorAccount && tx.value == chain::BigInt("12500000000000000000"))
        signedTx = tx;
    }
  }
  ASSERT_TRUE(signedTx.has_value()) << "a node took the send";
  const QString signedGas =
      QLocale(QLocale::English).toString(signedTx->gasLimit.convert_to<qlonglong>());
  QTest::mouseClick(detail->rows()[0], Qt::LeftButton);
  sheets::HistoryDetailBottomWidget* history = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] {
        history = qobject_cast<sheets::HistoryDetailBottomWidget*>(sheetOf());
        return history && history->rowBoxes().size() > 10;
      },
      20s));
  const auto valueOf = [&](const char* key) -> QString {
    for (sheets::DetailRowBox* row : history->rowBoxes()) {
      auto* described = dynamic_cast<sheets::LabelDescriptionBox*>(row);
      if (described && row->labelText()->text() == frame::tr_(key)) {
        return described->valueText()->text();
      }
    }
    return QStringLiteral("(no row)");
  };
  EXPECT_EQ(valueOf("history_detail_gas"), signedGas);
  EXPECT_EQ(valueOf("history_detail_used_gas"), signedGas) << "the test node spends the limit";
  // Its decoded input names the warrant node and the signature that went
  // out, as the explorer lists them (they read "[]" and "0x" each).
  QString lines;
  for (sheets::DetailRowBox* row : history->rowBoxes()) {
    if (auto* input = dynamic_cast<sheets::LabelLongDescriptionBox*>(row)) {
      lines += input->view()->toPlainText();
    }
  }
  ASSERT_EQ(signedTx->warrantNodes.size(), 1u);
  for (const std::string& line :
       {"WarrantNodes : [\"" + signedTx->warrantNodes[0] + "\"]", "V : " + signedTx->v,
        "R : " + signedTx->r, "S : " + signedTx->s}) {
    EXPECT_TRUE(lines.contains(QString::fromStdString(line))) << line << " in\n"
                                                              << lines.toStdString();
  }
  EXPECT_EQ(signedTx->r.size(), 66u) << "32 bytes of r";
  history->body()->ensureWidgetVisible(history->rowBoxes()[10]);
  shot("history-gas");
  QTest::mouseClick(history->closeButton(), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute(WalletDetailPage::kRouteName));

  // The account was spent down elsewhere since the refresh: the sheet still
  // offers the old balance, the node refuses, the sheet says so and stays.
  for (int n = 1; n <= app_->network().nodeCount(); ++n) {
    app_->network().node(n).setBalance(testnet::DemoData::wallets()[0].zorAccount,
                                       "0x4563918244f40000");  // 5 ZOR
  }
  sendByHand(detail, two.zorAccount, "10");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(waitUntil([] {
    const auto& current = frame::Feedback::instance().current();
    return current && current->kind == frame::Feedback::Kind::Error;
  }, 30s));
  EXPECT_TRUE(frame::Feedback::instance().current()->text.startsWith(
      QStringLiteral("The transaction could not be sent.")))
      << frame::Feedback::instance().current()->text.toStdString();
  sheet = qobject_cast<sheets::SendBottomWidget*>(sheetOf());
  ASSERT_NE(sheet, nullptr) << "the sheet stays";
  EXPECT_FALSE(sheet->showsOutcome());
  // The failure stays until read: the first Esc puts it away, the next one
  // closes the sheet.
  QTest::keyClick(app_->navigator().currentWidget(), Qt::Key_Escape);
  EXPECT_FALSE(frame::Feedback::instance().isShow());
  EXPECT_EQ(qobject_cast<sheets::SendBottomWidget*>(sheetOf()), sheet);
  QTest::keyClick(app_->navigator().currentWidget(), Qt::Key_Escape);
  ASSERT_TRUE(app_->waitForRoute(WalletDetailPage::kRouteName));
  EXPECT_TRUE(refreshShows(detail, "5", "12.5 ZOR sent")) << "nothing moved";

  QTest::mouseClick(page->findChild<QToolButton*>("backButton"), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
  ASSERT_NO_FATAL_FAILURE(openDetailPage("ZOR", page, detail, 1));
  EXPECT_TRUE(refreshShows(detail, "2,513.5", "12.5 ZOR received"))
      << detail->topBlock()->balanceLabel()->text().toStdString();
  QTest::mouseClick(page->findChild<QToolButton*>("backButton"), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
}

}  // namespace
}  // namespace zw::home
