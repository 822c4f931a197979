// The program's window with one of the shared widgets up, or on one of the
// wallet's screens reached as a person reaches it, for pictures of them
// (scripts/screenshots) and for looking at them by hand:
//
//   zw_gallery sheet|toast|progress|lock|signing|signing_calls|session|asker|file_drop|
//              alert|external|partner_warning
//   zw_gallery home|focus|filter|detail|token|send|send_link|summary|receive|history|
//              send_hidden|settings|settings_dev|settings_clear|pin_wait|pin_focus|
//              order_focus|export_password_wrong|wide_unreadable|wide_detail|
//              history_failed|import_refused|export_failed|settings_wide|no_browser_wide|
//              bitcoin|bitcoin_key|history_signed|coin_not_sent
//   zw_gallery intro_focus|terms_wide|privacy_wide|create_key_wide (a first start, no
//              wallet)
//
// It runs the program's own start-up (so it wants the same environment:
// ZW_DATA_DIR, XDG_CONFIG_HOME; the wallet's screens want a data folder
// with keystores, as the test network's --demo-wallets stores them) and logs
// "[Gallery] ready" once the widget shows, or "[Gallery] failed: " with the
// step that did not come and ends.
#include <qcoro/qcorotimer.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "chain_client/utils/hex.h"
#include "chain_client/utils/rlp.h"
#include "common/documents_directory.h"
#include "common/locale_platform.h"
#include "database/db_config.h"
#include "frame/defines/find_scheme.h"
#include "frame/defines/start_up.h"
#include "frame/defines/translations.h"
#include "frame/widget/app_window.h"
#include "frame/widget/close_hold.h"
#include "frame/widget/feedback.h"
#include "frame/widget/file_drop_widget_window.h"
#include "frame/widget/password_field_ex.h"
#include "frame/widget/pinned_notice.h"
#include "frame/widget/ports.h"
#include "frame/widget/sheet_host.h"
#include "frame/widget/theme.h"
#include "frame/widget/variable_ink_splash.h"
#include "home/detail_top_block.h"
#include "home/history_row_view.h"
#include "home/qr_file_scan.h"
#include "home/wallet_btc_detail_view.h"
#include "home/wallet_coin_order_edit.h"
#include "home/wallet_detail_page.h"
#include "home/wallet_detail_view.h"
#include "home/wallet_list_item_view.h"
#include "home/wallet_list_view.h"
#include "home/wallet_main.h"
#include "keystore/screen_lock_pin.h"
#include "network/config/configuration.h"
#include "network/initialize/popup.h"
#include "screens/join/join_terms_widget.h"
#include "screens/notification/notice_dialog.h"
#include "screens/notification/notification_popup_widget.h"
#include "screens/settings/keystore_file_sheet.h"
#include "screens/settings/settings_screen.h"
#include "services/lock_pin_service.h"
#include "sheets/gas_display_bottom_widget.h"
#include "sheets/history_detail_bottom_widget.h"
#include "sheets/partner_signing_sheet.h"
#include "sheets/receive_bottom_widget.h"
#include "sheets/send_bottom_widget.h"
#include "sheets/send_turns.h"
#include "sheets/share_data.h"
#include "sheets/sheets.h"
#include "shell/routes.h"
#include "shell/wiring.h"
#include "wallet/partner/delegated_transactions.h"
#include "web/scheme/deep_link_dispatcher.h"
#include "web/webview/alert_sheet.h"
#include "web/webview/bridge_requests.h"
#include "web/webview/external_launch_page.h"
#include "web/webview/web_ports.h"

namespace {

using namespace zw;

void ready() {
  std::printf("[Gallery] ready\n");
  std::fflush(stdout);
}

// Says which step did not come, and ends.
void fail(const QString& step) {
  std::printf("[Gallery] failed: %s\n", qPrintable(step));
  std::fflush(stdout);
  QCoreApplication::exit(1);
}

// As wide as a maximised window on a common screen, within the screen the
// pictures are taken on.
void widen(frame::AppWindow* window) { window->resize(1100, 800); }

QWidget* passwordForm() {
  auto* form = new QWidget;
  auto* column = new QVBoxLayout(form);
  auto* message = new QLabel(frame::tr_("wallet_send_input_password_subtitle"));
  message->setWordWrap(true);
  message->setTextFormat(Qt::PlainText);
  column->addWidget(message);
  frame::PasswordFieldEx::Options options;
  options.showVisibilityToggle = true;
  options.pattern = QString();
  options.labelText = frame::tr_("wallet_send_input_password_title");
  auto* field = new frame::PasswordFieldEx(options);
  column->addWidget(field);
  field->lineEdit()->setText(QStringLiteral("short"));
  auto* ok = new QPushButton(frame::tr_("ok"));
  ok->setDefault(true);
  column->addWidget(ok);
  return form;
}

// Waits for `done` on the event loop, for as long as a slow machine may
// need; false when it never came.
QCoro::Task<bool> until(std::function<bool()> done) {
  for (int i = 0; i < 1200; ++i) {
    if (done()) co_return true;
    co_await QCoro::sleepFor(std::chrono::milliseconds(50));
  }
  co_return false;
}

template <class W>
W* shownSheet(frame::Navigator& navigator) {
  auto* frame = qobject_cast<frame::SheetFrame*>(navigator.currentWidget());
  return frame ? qobject_cast<W*>(frame->content()) : nullptr;
}

// The keyboard's road, as a person takes it: Tab from wherever the focus is
// until `target` holds it. False when it never does.
QCoro::Task<bool> tabTo(frame::AppWindow* window, QWidget* target) {
  window->activateWindow();
  const std::function<bool()> active = [window] { return window->isActiveWindow(); };
  if (!co_await until(active)) co_return false;
  for (int i = 0; i < 40 && window->focusWidget() != target; ++i) {
    QWidget* at = window->focusWidget();
    QTest::keyClick(at ? at : window, Qt::Key_Tab);
  }
  co_return target->hasFocus();
}

// The one of a window's widgets named `name` that shows (a tab is made for
// both the narrow layout's bar and the wide one's rail).
QWidget* shownNamed(QWidget* in, const char* name) {
  for (QWidget* widget : in->findChildren<QWidget*>(QString::fromLatin1(name))) {
    if (widget->isVisible()) return widget;
  }
  return nullptr;
}

// Clicks at the end of a field, where a person clicks to type into it.
void clickInto(QWidget* area) {
  QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(area->width() - 2, area->height() / 2));
}

// The file a person picks in the system's picker, without the dialog.
class ChosenFile : public frame::FilePicker {
 public:
  explicit ChosenFile(QString path) : path_(std::move(path)) {}
  QCoro::Task<std::optional<QString>> pickFile(QWidget*, QString, QStringList, QString) override {
    co_return path_;
  }

 private:
  QString path_;
};

// Types `text` into the password sheet on top once it takes input, then
// Enter; `verify` types it into its second field too.
QCoro::Task<bool> answerPasswordSheet(frame::Navigator& navigator, const QWidget* previous,
                                      QString text, bool verify) {
  const std::function<bool()> asked = [&] {
    QWidget* sheet = navigator.currentWidget();
    return sheet && sheet != previous && sheet->findChild<frame::PasswordFieldEx*>("passwordField");
  };
  if (!co_await until(asked)) co_return false;
  // Past the moment a new sheet takes no input.
  co_await QCoro::sleepFor(std::chrono::milliseconds(900));
  QWidget* sheet = navigator.currentWidget();
  frame::PasswordFieldEx* last = nullptr;
  for (const char* name : {"passwordField", "verifyField"}) {
    auto* field = sheet->findChild<frame::PasswordFieldEx*>(QString::fromLatin1(name));
    if (!field || (!verify && last)) break;
    QTest::keyClicks(field->lineEdit(), text);
    last = field;
  }
  if (!last) co_return false;
  QTest::keyClick(last->lineEdit(), Qt::Key_Return);
  co_return true;
}

// A first start's introduction: its Create button once it shows, or null.
QCoro::Task<QPushButton*> introCreate(frame::AppWindow* window) {
  QPushButton* create = nullptr;
  const std::function<bool()> shown = [&] {
    create = window->findChild<QPushButton*>(QStringLiteral("introCreate"));
    return create && create->isVisible();
  };
  co_return co_await until(shown) ? create : nullptr;
}

// The network gone, as a person meets it: every request the program makes
// from now on goes through a proxy that nothing answers on.
void goOffline() { qputenv("http_proxy", "http://127.0.0.1:9"); }

// The wallet's screens, reached from the home with clicks and keys: the
// first demo wallet's ZOR detail, its sheets and the settings, and its ZUSD
// token's detail with the token's links. The step that did not come, or
// empty.
QCoro::Task<QString> walletScene(frame::AppWindow* window, QString scene) {
  frame::Navigator& navigator = window->navigator();
  const auto home = [&navigator] {
    return qobject_cast<home::WalletMain*>(navigator.currentPage());
  };
  const bool token = scene == u"token";
  const bool bitcoin = scene == u"bitcoin" || scene == u"bitcoin_key";
  // The demo's TUSD has no stored history: its page says what it knows.
  const bool historyFailed = scene == u"history_failed";
  const std::string symbol = token ? "ZUSD" : bitcoin ? "BTC" : historyFailed ? "TUSD" : "ZOR";
  const auto zorCard = [&home, &symbol]() -> home::WalletListItemView* {
    if (!home()) return nullptr;
    for (auto* card : home()->listView()->cards()) {
      if (card->data().coin.dappSymbol == symbol && !card->totalLabel()->text().isEmpty() &&
          card->totalLabel()->text() != u"0") {
        return card;
      }
    }
    return nullptr;
  };
  // Lambdas are named before they are awaited on: GCC 12 miscompiles one
  // with captures written inside a co_await expression.
  const std::function<bool()> homeShown = [&] { return zorCard() != nullptr; };
  if (!co_await until(homeShown)) co_return QStringLiteral("home");
  const std::function<bool()> errorShown = [] {
    const auto& shown = frame::Feedback::instance().current();
    return shown && shown->kind == frame::Feedback::Kind::Error;
  };
  if (scene == u"home") co_return QString();
  if (scene == u"coin_not_sent") {
    // The send sheet of a token the wallet does not sign (or one the coin
    // list gives no contract) closes with why, over the page it was opened on.
    frame::Feedback::instance().showError(frame::tr_("wallet_send_coin_not_sent"),
                                          std::chrono::hours(1));
    co_return QString();
  }
  if (scene == u"settings_wide" || scene == u"no_browser_wide") {
    widen(window);
    const std::function<bool()> wide = [&] { return home() && home()->isLandscape(); };
    if (!co_await until(wide)) co_return QStringLiteral("a wide home");
  }
  if (scene == u"bell_offline") {
    goOffline();
    QTest::mouseClick(home()->findChild<QToolButton*>("noticeButton"), Qt::LeftButton);
    co_return co_await until(errorShown) ? QString() : scene;
  }
  const std::function<bool()> toastShown = [] {
    const auto& shown = frame::Feedback::instance().current();
    return shown && shown->kind != frame::Feedback::Kind::Progress;
  };
  if (scene == u"bitcoin_link") {
    // A Bitcoin payment link, delivered as from a browser: the wallet says
    // why it opens nothing.
    static std::optional<QCoro::Task<bool>> delivered;
    delivered = web::DeepLinkDispatcher::dispatch(
        &navigator, QStringLiteral("zorvane://transaction?wid=020000000003"
                                   "&t=1BoatSLRHtKNngkdXEeobR76b53LETtpyT&v=1"));
    const std::function<bool()> errorShown = [] {
      const auto& shown = frame::Feedback::instance().current();
      return shown && shown->kind == frame::Feedback::Kind::Error;
    };
    co_return co_await until(errorShown) ? QString() : scene;
  }
  if (scene == u"focus") {
    // Tab until the ZOR card holds the focus.
    QWidget* well = zorCard()->findChild<QWidget*>("walletCard");
    co_return co_await tabTo(window, well) ? QString() : scene;
  }
  if (scene == u"rail_focus") {
    // The wide layout: its side rail's Wallet tab reached with Tab.
    window->resize(760, 800);
    QWidget* tab = nullptr;
    const std::function<bool()> railShown = [&] {
      return (tab = shownNamed(home(), "tab_wallet")) != nullptr &&
             shownNamed(home(), "tab_notice") != nullptr && tab->width() < 100;
    };
    if (!co_await until(railShown)) co_return scene;
    co_return co_await tabTo(window, tab) ? QString() : scene;
  }
  if (scene == u"order_focus") {
    // The coin order editor from the home's Edit, BTC reached with Tab and
    // hidden with Space: the keyboard goes with it to the hidden grid.
    QTest::mouseClick(home()->listView()->findChild<QWidget*>("editButton"), Qt::LeftButton);
    home::WalletCoinOrderEdit* editor = nullptr;
    const std::function<bool()> loaded = [&] {
      editor = qobject_cast<home::WalletCoinOrderEdit*>(navigator.currentPage());
      return editor && editor->controller()->loaded() && !frame::Feedback::instance().isVeiled();
    };
    if (!co_await until(loaded)) co_return scene;
    using List = home::CoinOrderController::List;
    home::CoinOrderCell* bitcoinCell = nullptr;
    for (home::CoinOrderCell* cell : editor->grid(List::Selected)->cells()) {
      const auto& coin = editor->controller()->entries(List::Selected)[cell->index()].coin;
      if (coin.dappSymbol == "BTC") bitcoinCell = cell;
    }
    if (!bitcoinCell || !co_await tabTo(window, bitcoinCell)) co_return scene;
    QTest::keyClick(bitcoinCell, Qt::Key_Space);
    const std::function<bool()> hidden = [&] {
      auto* cell = qobject_cast<home::CoinOrderCell*>(window->focusWidget());
      return cell && cell->list() == List::Unselected;
    };
    if (!co_await until(hidden)) co_return scene;
    // Past the toast that says the coins are loaded.
    co_await QCoro::sleepFor(std::chrono::milliseconds(900));
    co_return QString();
  }
  if (scene == u"no_browser" || scene == u"no_browser_wide") {
    // A desktop with no program to open a page with: the Notices tab says
    // so, with the page's address.
    static QTemporaryDir nowhere;
    qputenv("PATH", QFile::encodeName(nowhere.path()));
    QTest::mouseClick(shownNamed(home(), "tab_notice"), Qt::LeftButton);
    const std::function<bool()> noticeShown = [] {
      return frame::PinnedNotice::instance().current().has_value();
    };
    co_return co_await until(noticeShown) ? QString() : scene;
  }
  if (scene == u"filter") {
    QTest::mouseClick(home()->listView()->filterBox(), Qt::LeftButton);
    const std::function<bool()> opened = [] {
      return QApplication::activePopupWidget() != nullptr;
    };
    co_return co_await until(opened) ? QString() : scene;
  }
  if (scene == u"pin_wait") {
    // A lock PIN and three wrong PINs already counted at the lock: the pad
    // that removes the PIN waits with them.
    config::getSharedPreferences()->setString(keystore::ScreenLockPin::kPrefScreenLock,
                                              keystore::ScreenLockPin::hash("135790"));
    co_await services::LockPinService::storeAttempts(
        {.failures = 3, .retryAt = std::chrono::system_clock::now() + std::chrono::seconds(60)});
  }
  if (scene == u"settings" || scene == u"settings_wide" || scene == u"settings_focus" ||
      scene == u"licences" || scene == u"export_password" || scene == u"export_password_wrong" ||
      scene == u"settings_dev" || scene == u"settings_clear" || scene == u"pin_wait" ||
      scene == u"pin_focus" || scene == u"import_refused" || scene == u"export_failed" ||
      scene == u"export_unreadable") {
    QTest::mouseClick(home()->listView()->findChild<QToolButton*>("settingsButton"),
                      Qt::LeftButton);
    const std::function<bool()> settingsShown = [&] {
      return navigator.currentName() == u"/settings";
    };
    if (!co_await until(settingsShown)) co_return scene;
    if (scene == u"settings" || scene == u"settings_wide") co_return QString();
    if (scene == u"export_unreadable") {
      // A stored wallet damaged from outside, its name a mark that reverses
      // text and a line break: the export's refusal names it written out,
      // on one line, and the sentence reads in order.
      std::vector<db::KeystoreData> rows = db::serviceDb()->allKeystoreList().get();
      if (rows.size() < 2) co_return scene;
      nlohmann::json body = nlohmann::json::parse(rows[1].body);
      body["crypto"] = "replaced";
      body["name"] = "\u202e2 tellaw\nSavings";
      rows[1].body = body.dump();
      db::serviceDb()->keystore().insertOrUpdate(rows[1]);
      auto* screen = qobject_cast<settings::SettingsScreen*>(navigator.currentPage());
      if (!screen) co_return scene;
      QTest::mouseClick(screen->tile("exportTile"), Qt::LeftButton);
      co_return co_await until(errorShown) ? QString() : scene;
    }
    if (scene == u"import_refused" || scene == u"export_failed") {
      auto* screen = qobject_cast<settings::SettingsScreen*>(navigator.currentPage());
      if (!screen) co_return scene;
      const std::filesystem::path downloads =
          std::filesystem::path(QDir::tempPath().toStdString()) / "Downloads";
      std::filesystem::create_directories(downloads);
      if (scene == u"import_refused") {
        // Another program's JSON file, picked for an import: named, and why
        // it is refused.
        const std::filesystem::path notes = downloads / "notes.zorkey";
        std::ofstream(notes) << R"({"title": "Shopping", "items": ["bread", "milk"]})";
        frame::provide<frame::FilePicker>(
            *window, std::make_shared<ChosenFile>(QString::fromStdString(notes.string())));
        QTest::mouseClick(screen->tile("importTile"), Qt::LeftButton);
      } else {
        // A file where the export folder belongs: both passwords given, and
        // the export that could not be written says so.
        const std::filesystem::path taken = downloads / "Kesto Exports";
        std::filesystem::remove_all(taken);
        std::ofstream(taken) << "not a folder";
        DocumentsDirectory::setExportFolderOverride(taken);
        QTest::mouseClick(screen->tile("exportTile"), Qt::LeftButton);
        // The demo wallets' password (tests/testnet/demo).
        if (!co_await answerPasswordSheet(navigator, nullptr, QStringLiteral("Demo-Wallet-1"),
                                          false)) {
          co_return scene;
        }
        const QPointer<QWidget> first(navigator.currentWidget());
        if (!co_await answerPasswordSheet(navigator, first.data(), QStringLiteral("Export-Pass-7"),
                                          true)) {
          co_return scene;
        }
      }
      co_return co_await until(errorShown) ? QString() : scene;
    }
    if (scene == u"settings_dev" || scene == u"settings_clear" || scene == u"pin_wait" ||
        scene == u"pin_focus") {
      auto* screen = qobject_cast<settings::SettingsScreen*>(navigator.currentPage());
      if (!screen) co_return scene;
      const std::function<bool()> padShown = [&] {
        return navigator.currentWidget() != navigator.currentPage();
      };
      if (scene == u"pin_wait") {
        // The lock's switch, then a PIN typed during the wait.
        QTest::mouseClick(screen->tile("lockSwitchTile"), Qt::LeftButton, {}, QPoint(24, 20));
        if (!co_await until(padShown)) co_return scene;
        co_await QCoro::sleepFor(std::chrono::milliseconds(300));
        QTest::keyClicks(navigator.currentWidget()->focusWidget(), QStringLiteral("135790"));
        co_return QString();
      }
      if (scene == u"pin_focus") {
        // The lock's switch with no PIN yet, then Tab to the pad's Cancel:
        // its ring on the pad's dark ground.
        QTest::mouseClick(screen->tile("lockSwitchTile"), Qt::LeftButton, {}, QPoint(24, 20));
        if (!co_await until(padShown)) co_return scene;
        auto* cancel = navigator.currentWidget()->findChild<QWidget*>("pinPadCancel");
        if (!cancel || !co_await tabTo(window, cancel)) co_return scene;
        co_return QString();
      }
      // The hidden entry, as a person opens it: ten taps and the code.
      for (int tap = 0; tap < 10; ++tap)
        QTest::mouseClick(screen->tile("versionTile"), Qt::LeftButton);
      if (!co_await until(padShown)) co_return scene;
      QTest::keyClicks(navigator.currentWidget()->focusWidget(), QStringLiteral("7310"));
      const std::function<bool()> developer = [&] {
        auto* shown = qobject_cast<settings::SettingsScreen*>(navigator.currentPage());
        return shown && navigator.currentWidget() == shown && shown->tile("networkSwitchTile");
      };
      if (!co_await until(developer)) co_return scene;
      co_await QCoro::sleepFor(std::chrono::milliseconds(300));
      screen = qobject_cast<settings::SettingsScreen*>(navigator.currentPage());
      const char* shown =
          scene == u"settings_clear" ? "clearDatabaseSwitchTile" : "networkSwitchTile";
      if (auto* scroll = screen->findChild<QScrollArea*>())
        scroll->ensureWidgetVisible(screen->tile(shown), 0, 200);
      if (scene == u"settings_dev") co_return QString();
      // Its switch turned with Space: the question, Cancel under the keyboard.
      QWidget* clear = screen->tile("clearDatabaseSwitch");
      if (!clear) co_return scene;
      clear->setFocus(Qt::TabFocusReason);
      QTest::keyClick(clear, Qt::Key_Space);
      const std::function<bool()> asked = [&] {
        return navigator.currentName() == u"/settings/confirm";
      };
      if (!co_await until(asked)) co_return scene;
      co_await QCoro::sleepFor(std::chrono::milliseconds(900));
      co_return QString();
    }
    if (scene == u"licences" || scene == u"export_password" || scene == u"export_password_wrong") {
      // A click on the tile, as a person opens the page or the export.
      const bool licences = scene == u"licences";
      auto* screen = qobject_cast<settings::SettingsScreen*>(navigator.currentPage());
      if (!screen) co_return scene;
      QTest::mouseClick(screen->tile(licences ? "licencesTile" : "exportTile"), Qt::LeftButton);
      const QString route =
          licences ? QStringLiteral("/settings/licences") : QStringLiteral("/settings/password");
      const std::function<bool()> opened = [&] { return navigator.currentName() == route; };
      if (!co_await until(opened)) co_return scene;
      // Past the moment a new sheet takes no input and shows faded.
      co_await QCoro::sleepFor(std::chrono::milliseconds(900));
      if (scene != u"export_password_wrong") co_return QString();
      // A wrong wallet password typed and entered: the sheet comes again,
      // saying so under the field.
      const QPointer<QWidget> asked(navigator.currentWidget());
      if (!co_await answerPasswordSheet(navigator, nullptr, QStringLiteral("Wrong-Pass-9"),
                                        false)) {
        co_return scene;
      }
      const std::function<bool()> again = [&] {
        QWidget* sheet = navigator.currentWidget();
        auto* next = sheet && sheet != asked.data()
                         ? sheet->findChild<frame::PasswordFieldEx*>("passwordField")
                         : nullptr;
        return next && !next->errorLine().isEmpty();
      };
      if (!co_await until(again)) co_return scene;
      co_await QCoro::sleepFor(std::chrono::milliseconds(900));
      co_return QString();
    }
    // Tab, as a person goes, until the white paper's tile holds the focus.
    window->activateWindow();
    const std::function<bool()> active = [window] { return window->isActiveWindow(); };
    if (!co_await until(active)) co_return QStringLiteral("an active window");
    const auto onTile = [window] {
      return window->focusWidget() && window->focusWidget()->objectName() == u"whitePaperTile";
    };
    for (int i = 0; i < 40 && !onTile(); ++i) {
      QWidget* at = window->focusWidget();
      QTest::keyClick(at ? at : window, Qt::Key_Tab);
    }
    co_return onTile() ? QString() : scene;
  }

  const bool unreadable = scene == u"detail_unreadable" || scene == u"wide_unreadable";
  if (unreadable) {
    // The first wallet's stored keystore cut short, as damage from outside
    // the wallet leaves it: its page, or in a wide window the pane beside
    // the list, says so.
    std::vector<db::KeystoreData> rows = db::serviceDb()->allKeystoreList().get();
    if (rows.empty()) co_return scene;
    rows[0].body.resize(rows[0].body.size() / 2);
    db::serviceDb()->keystore().insertOrUpdate(rows[0]);
    co_await QCoro::sleepFor(std::chrono::milliseconds(300));
  }
  const bool wideHome = scene == u"wide_unreadable" || scene == u"wide_detail";
  if (wideHome) {
    // Wide enough for the pane, within the screen the pictures are taken on.
    window->resize(780, 800);
    const std::function<bool()> wide = [&] { return home() && home()->isLandscape(); };
    if (!co_await until(wide)) co_return QStringLiteral("a wide home");
    co_await QCoro::sleepFor(std::chrono::milliseconds(300));
  }
  home::WalletListItemView* card = zorCard();
  QTest::mouseClick(card->findChild<QWidget*>("walletCard"), Qt::LeftButton, {}, QPoint(20, 20));
  const std::function<bool()> expanded = [&] { return card->expansion() == 1.0; };
  if (!co_await until(expanded)) co_return QStringLiteral("card");
  // The network gone before the page asks the explorer: the history cannot
  // be had, and the page does not call it empty.
  if (historyFailed) goOffline();
  QTest::mouseClick(card->keystoreRow(0), Qt::LeftButton);
  if (historyFailed) {
    const std::function<bool()> said = [&] {
      auto* page = qobject_cast<home::WalletDetailPage*>(navigator.currentPage());
      auto* view = page ? qobject_cast<home::WalletDetailView*>(page->view()) : nullptr;
      return view && view->historyNote()->isVisible() &&
             view->historyNote()->text() == frame::tr_("wallet_detail_history_failed");
    };
    co_return co_await until(said) ? QString() : scene;
  }
  if (scene == u"wide_unreadable") {
    const std::function<bool()> said = [&] {
      QWidget* pane = home() ? home()->detailPane() : nullptr;
      return pane && pane->objectName() == u"keystoreUnreadable" && pane->isVisible();
    };
    co_return co_await until(said) ? QString() : scene;
  }
  if (scene == u"wide_detail") {
    // The wallet beside the list, and its row marked in the list.
    const std::function<bool()> shown = [&] {
      auto* pane = home() ? qobject_cast<home::WalletDetailView*>(home()->detailPane()) : nullptr;
      return pane && pane->rows().size() >= 2;
    };
    co_return co_await until(shown) ? QString() : scene;
  }
  if (scene == u"detail_unreadable") {
    const std::function<bool()> said = [&] {
      auto* page = qobject_cast<home::WalletDetailPage*>(navigator.currentPage());
      auto* line = page ? page->findChild<QWidget*>("keystoreUnreadable") : nullptr;
      return line && line->isVisible();
    };
    co_return co_await until(said) ? QString() : scene;
  }
  if (bitcoin) {
    const std::function<bool()> bitcoinShown = [&] {
      auto* page = qobject_cast<home::WalletDetailPage*>(navigator.currentPage());
      auto* view = page ? qobject_cast<home::WalletBtcDetailView*>(page->view()) : nullptr;
      return view && !view->topBlock()->balanceLabel()->text().isEmpty();
    };
    if (!co_await until(bitcoinShown)) co_return scene;
    if (scene == u"bitcoin") co_return QString();
    // The key shown after the wallet's password, below the balance.
    auto* view = qobject_cast<home::WalletBtcDetailView*>(
        qobject_cast<home::WalletDetailPage*>(navigator.currentPage())->view());
    QTest::mouseClick(view->keyButton(), Qt::LeftButton);
    if (!co_await answerPasswordSheet(navigator, nullptr, QStringLiteral("Demo-Wallet-1"), false)) {
      co_return QStringLiteral("the password sheet");
    }
    const std::function<bool()> keyShown = [&] {
      return view->isKeyShown() && !frame::Feedback::instance().current().has_value();
    };
    co_return co_await until(keyShown) ? QString() : scene;
  }
  home::WalletDetailView* detail = nullptr;
  const std::function<bool()> detailShown = [&] {
    auto* page = qobject_cast<home::WalletDetailPage*>(navigator.currentPage());
    detail = page ? qobject_cast<home::WalletDetailView*>(page->view()) : nullptr;
    if (!detail || detail->topBlock()->balanceLabel()->text().isEmpty()) return false;
    if (!token) return detail->rows().size() >= 2;
    const QWidget* links = detail->topBlock()->findChild<QWidget*>("linkStrip");
    return !detail->rows().empty() && links && links->isVisible();
  };
  if (!co_await until(detailShown)) co_return QStringLiteral("detail");
  if (scene == u"detail" || token) co_return QString();
  if (scene == u"refresh_failed") {
    goOffline();
    QTest::mouseClick(detail->topBlock()->findChild<QAbstractButton*>("detailRefresh"),
                      Qt::LeftButton);
    co_return co_await until(errorShown) ? QString() : scene;
  }

  if (scene == u"history") {
    QTest::mouseClick(detail->rows()[0], Qt::LeftButton);
    const std::function<bool()> historyShown = [&] {
      return navigator.currentName() == u"history_detail";
    };
    if (!co_await until(historyShown)) co_return scene;
  } else if (scene == u"receive") {
    QTest::mouseClick(detail->receiveButton(), Qt::LeftButton);
    const std::function<bool()> receiveShown = [&] {
      auto* sheet = shownSheet<sheets::ReceiveBottomWidget>(navigator);
      return sheet && !sheet->addressLabel()->text().isEmpty();
    };
    if (!co_await until(receiveShown)) co_return scene;
  } else if (scene == u"send" || scene == u"summary" || scene == u"send_check" ||
             scene == u"send_hidden" || scene == u"send_link" || scene == u"request_waiting" ||
             scene == u"history_signed") {
    QTest::mouseClick(detail->sendButton(), Qt::LeftButton);
    sheets::SendBottomWidget* sheet = nullptr;
    const std::function<bool()> feesShown = [&] {
      sheet = shownSheet<sheets::SendBottomWidget>(navigator);
      return sheet && !sheet->controller()->isBusy() &&
             !sheet->controller()->fees().options.empty();
    };
    if (!co_await until(feesShown)) co_return QStringLiteral("send");
    if (scene == u"send_link") {
      // The payment link the receive sheet's Copy gives, pasted as a
      // recipient: said to be a link.
      clickInto(sheet->recipientField()->viewport());
      const QUrl link = sheets::ShareData::instance("0x000000000001", "0x0000000000000b0b0001")
                            .toUri(frame::SchemeHosts::current().walletWeb);
      QGuiApplication::clipboard()->setText(link.toString(QUrl::FullyEncoded) + QLatin1Char('\n') +
                                            frame::tr_("wallet_share_url_share_message"));
      QTest::keyClick(sheet->recipientField(), Qt::Key_V, Qt::ControlModifier);
      co_return QString();
    }
    if (scene == u"send_hidden") {
      // An amount pasted with a right-to-left override, which would draw
      // "1.25" for 1.52: not taken, the field keeps what was typed.
      clickInto(sheet->recipientField()->viewport());
      QTest::keyClicks(sheet->recipientField(), QStringLiteral("0000000000000b0b0001"));
      clickInto(sheet->amountField());
      QTest::keyClicks(sheet->amountField(), QStringLiteral("12.5"));
      QGuiApplication::clipboard()->setText(QStringLiteral(u"1.\u202e52"));
      QTest::keyClick(sheet->amountField(), Qt::Key_V, Qt::ControlModifier);
      co_return QString();
    }
    if (scene == u"send_check") {
      // What a person pastes from a mail and types the way another language
      // writes decimals: the fields show it as entered and say why it is
      // not sent.
      clickInto(sheet->recipientField()->viewport());
      QGuiApplication::clipboard()->setText(QStringLiteral("Send to 0x0000000000000b0b0001"));
      QTest::keyClick(sheet->recipientField(), Qt::Key_V, Qt::ControlModifier);
      clickInto(sheet->amountField());
      QTest::keyClicks(sheet->amountField(), QStringLiteral("12,5"));
      co_return QString();
    }
    // Typed as a person does: the field puts the "0x" in front by itself.
    clickInto(sheet->recipientField()->viewport());
    QTest::keyClicks(sheet->recipientField(), QStringLiteral("0000000000000b0b0001"));
    clickInto(sheet->amountField());
    QTest::keyClicks(sheet->amountField(), QStringLiteral("12.5"));
    if (scene == u"request_waiting") {
      // A partner's request arriving during the send: it waits its turn
      // and says so.
      static std::optional<QCoro::Task<void>> waiting;
      waiting = sheets::waitForSendTurn(frame::tr_("external_interface_request_waiting"));
      if (!co_await until(toastShown)) co_return scene;
    }
    if (scene == u"summary" || scene == u"history_signed") {
      QTest::mouseClick(sheet->sendButton(), Qt::LeftButton);
      const std::function<bool()> summaryShown = [&] {
        return shownSheet<sheets::GasDisplayBottomWidget>(navigator) != nullptr;
      };
      if (!co_await until(summaryShown)) co_return scene;
    }
    if (scene == u"history_signed") {
      // Sent through the test network's node, then its detail at the end:
      // the decoded transaction with the warrant node and the signature the
      // explorer lists.
      co_await QCoro::sleepFor(std::chrono::milliseconds(900));
      auto* summary = shownSheet<sheets::GasDisplayBottomWidget>(navigator);
      QTest::mouseClick(summary->okButton(), Qt::LeftButton);
      if (!co_await answerPasswordSheet(navigator, nullptr, QStringLiteral("Demo-Wallet-1"),
                                        false)) {
        co_return QStringLiteral("the password sheet");
      }
      const std::function<bool()> sent = [&] { return sheet->doneButton()->isVisible(); };
      if (!co_await until(sent)) co_return QStringLiteral("the send's outcome");
      const size_t before = detail->rows().size();
      QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
      const std::function<bool()> listed = [&] { return detail->rows().size() > before; };
      if (!co_await until(listed)) co_return QStringLiteral("the sent row");
      QTest::mouseClick(detail->rows()[0], Qt::LeftButton);
      sheets::HistoryDetailBottomWidget* history = nullptr;
      const std::function<bool()> decoded = [&] {
        history = shownSheet<sheets::HistoryDetailBottomWidget>(navigator);
        return history && history->rowBoxes().size() > 10;
      };
      if (!co_await until(decoded)) co_return scene;
      co_await QCoro::sleepFor(std::chrono::milliseconds(300));
      history->body()->ensureWidgetVisible(history->rowBoxes().back());
    }
  } else {
    co_return QStringLiteral("unknown scene ") + scene;
  }
  co_return QString();
}

QCoro::Task<void> show(frame::AppWindow* window, QString scene) {
  // Named before the await: GCC 12 miscompiles temporaries built inside one.
  frame::StartUpOptions options({}, window);
  const auto result = co_await frame::StartUp::run(std::move(options));
  if (!result.run) {
    QCoreApplication::exit(result.exitCode);
    co_return;
  }
  window->start();
  // The splash leaves "/" for the screen it chooses, which would take a
  // sheet opened before down with it.
  for (int i = 0; i < 200 && window->navigator().currentName() == u"/"; ++i) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(50));
  }
  co_await QCoro::sleepFor(std::chrono::milliseconds(100));
  static const QStringList kWalletScenes = {"home",
                                            "coin_not_sent",
                                            "focus",
                                            "filter",
                                            "detail",
                                            "token",
                                            "send",
                                            "send_check",
                                            "summary",
                                            "receive",
                                            "history",
                                            "history_signed",
                                            "settings",
                                            "settings_wide",
                                            "settings_focus",
                                            "bitcoin_link",
                                            "request_waiting",
                                            "bitcoin",
                                            "bitcoin_key",
                                            "bell_offline",
                                            "refresh_failed",
                                            "rail_focus",
                                            "no_browser",
                                            "no_browser_wide",
                                            "licences",
                                            "export_password",
                                            "export_password_wrong",
                                            "send_link",
                                            "settings_dev",
                                            "settings_clear",
                                            "pin_wait",
                                            "order_focus",
                                            "send_hidden",
                                            "pin_focus",
                                            "detail_unreadable",
                                            "wide_unreadable",
                                            "wide_detail",
                                            "history_failed",
                                            "import_refused",
                                            "export_failed",
                                            "export_unreadable"};
  if (kWalletScenes.contains(scene)) {
    const QString missing = co_await walletScene(window, scene);
    if (!missing.isEmpty()) {
      fail(missing);
      co_return;
    }
  } else if (scene == u"intro_focus") {
    // A first start's introduction, its Create button reached with Tab.
    QPushButton* create = co_await introCreate(window);
    if (!create || !co_await tabTo(window, create)) {
      fail(scene);
      co_return;
    }
  } else if (scene == u"terms_wide" || scene == u"create_key_wide" || scene == u"privacy_wide") {
    // A first start in a wide window: the terms from the introduction's
    // Create, or the form after them once all are accepted.
    widen(window);
    QPushButton* create = co_await introCreate(window);
    if (!create) {
      fail(QStringLiteral("the introduction"));
      co_return;
    }
    QTest::mouseClick(create, Qt::LeftButton);
    QAbstractButton* next = nullptr;
    const std::function<bool()> termsShown = [&] {
      next = window->findChild<QAbstractButton*>(QStringLiteral("termsNext"));
      return next && next->isVisible();
    };
    if (!co_await until(termsShown)) {
      fail(QStringLiteral("the terms"));
      co_return;
    }
    if (scene == u"privacy_wide") {
      // The privacy policy opened from its row: where the wallet keeps what.
      auto* terms = window->findChild<screens::JoinTermsWidget*>();
      if (!terms) {
        fail(QStringLiteral("the terms' rows"));
        co_return;
      }
      QTest::mouseClick(terms->viewButton(screens::TermsDocument::PrivacyPolicy), Qt::LeftButton);
      const std::function<bool()> documentShown = [&] {
        auto* sheet = window->findChild<screens::TermsContentWidget*>();
        return sheet && sheet->isVisible();
      };
      if (!co_await until(documentShown)) {
        fail(QStringLiteral("the privacy policy"));
        co_return;
      }
    }
    if (scene == u"create_key_wide") {
      auto* all = window->findChild<QAbstractButton*>(QStringLiteral("acceptAll"));
      if (!all) {
        fail(QStringLiteral("accept all"));
        co_return;
      }
      QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(8, all->height() / 2));
      QTest::mouseClick(next, Qt::LeftButton);
      // Until the form has slid all the way in.
      const std::function<bool()> formShown = [&] {
        auto* form = window->findChild<QWidget*>(QStringLiteral("joinCreateKey"));
        return form && form->isVisible() && form->x() == 0;
      };
      if (!co_await until(formShown)) {
        fail(QStringLiteral("the wallet's name and password"));
        co_return;
      }
    }
  } else if (scene == u"alert") {
    // A web page's alert with two buttons, over the window as the page
    // shows it.
    web::AlertRequest request;
    request.title = frame::tr_("alert");
    request.message =
        QStringLiteral("The order was paid. Keep this page open until the receipt shows.");
    request.positiveLabel = frame::tr_("ok");
    request.negativeLabel = QStringLiteral("Later");
    static auto shown = web::webShell(window)->openSheet(new web::AlertSheet(request));
  } else if (scene == u"external") {
    // A page the wallet does not show itself: its address, and the button
    // that hands it to the system's browser.
    static auto pushed = window->navigator().pushPage(
        new web::ExternalLaunchPage(
            QStringLiteral("https://shop.example/orders/4711/receipt?lang=en&copy=1")),
        QStringLiteral("external"));
  } else if (scene == u"sheet") {
    frame::SheetOptions options(frame::tr_("wallet_send_input_password_title"));
    options.icon = frame::Glyph::Lock;
    frame::SheetHost::open(passwordForm(), options);
  } else if (scene == u"backup_card") {
    // A new wallet's first minutes: the card naming its backup file stays
    // pinned, alone; the splash holds the day's notices until it is put
    // away.
    frame::PinnedNotice::instance().show(
        frame::tr_("join_backup_written", {{"file", "backup_20261215140712.zorkey"}}),
        QStringLiteral("/home/person/Documents/Kesto Exports/backup_20261215140712.zorkey"));
  } else if (scene == u"toast") {
    frame::Feedback::instance().showSuccess(frame::tr_("load_complete"), std::chrono::hours(1));
  } else if (scene == u"partner_warning") {
    // A partner's request done, but its reply named another transaction's
    // hash: the wallet's own hash, and the warning, which stays until read.
    frame::Feedback::instance().showWarning(
        QStringLiteral("0x5c0d8e1f3a9b7d2e6f40c1a8b3e9d7f2a6c5e0b4d8f1a3c7e9b2d6f0a4c8e1b3") +
            u'\n' + frame::tr_("external_interface_reply_hash_different"),
        std::chrono::hours(1));
  } else if (scene == u"progress") {
    frame::Feedback::instance().showProgress(frame::tr_("processing"));
  } else if (scene == u"send_held") {
    // A send going out, and the window's close asked for meanwhile: refused,
    // said under the send's progress.
    frame::Feedback::instance().showProgress(frame::tr_("wallet_send_transaction"));
    static frame::CloseHold held(frame::tr_("wallet_send_close_held"));
    window->close();
  } else if (scene == u"password_mismatch") {
    // The export file's new password, its confirmation typed differently.
    wallet::PasswordQuestion question{wallet::PasswordQuestion::Purpose::ExportNewPassword,
                                      /*offerDeviceAuthentication=*/false, /*typedTwice=*/true};
    // Kept: the sheet stays up for the picture.
    static auto asked =
        sheets::askPassword(settings::keystoreFileSheet(question), &window->navigator());
    co_await QCoro::sleepFor(std::chrono::milliseconds(900));
    for (const char* name : {"passwordField", "verifyField"}) {
      auto* field = window->findChild<frame::PasswordFieldEx*>(QString::fromLatin1(name));
      if (!field) co_return;
      QTest::keyClicks(field->lineEdit(), name == std::string_view("passwordField")
                                              ? QStringLiteral("Export-Pass-1")
                                              : QStringLiteral("Export-Pass-2"));
    }
  } else if (scene == u"file_password_wrong") {
    // An import whose file refused the password typed: asked again, and
    // why said under the field.
    wallet::PasswordQuestion question{wallet::PasswordQuestion::Purpose::ImportFilePassword,
                                      /*offerDeviceAuthentication=*/false, /*typedTwice=*/false,
                                      /*askedAgain=*/true};
    // Kept: the sheet stays up for the picture.
    static auto asked =
        sheets::askPassword(settings::keystoreFileSheet(question), &window->navigator());
  } else if (scene == u"signing") {
    wallet::SigningSummary summary;
    summary.origin = "https://shop.example:443";
    summary.items = {{"0x0000000000000b0b0001", chain::BigInt("1500000000000000000"), "", {}},
                     {"0x0000000000000b0b0002", chain::BigInt("20000000000000000000"), "", {}}};
    summary.fee = chain::BigInt("9800000000000000");
    sheets::PartnerSigningSheet::ask(summary);
  } else if (scene == u"signing_long") {
    // A bill of many orders: its lines in a list of their own that scrolls.
    wallet::SigningSummary summary;
    summary.origin = "https://shop.example:443";
    for (int n = 1; n <= 40; ++n) {
      char recipient[32];
      std::snprintf(recipient, sizeof recipient, "0x0000000000000b0b%04d", n);
      summary.items.push_back(
          {recipient, chain::BigInt(n) * chain::BigInt("250000000000000000"), "", {}});
    }
    summary.fee = chain::BigInt("196000000000000000");
    sheets::PartnerSigningSheet::ask(summary);
  } else if (scene == u"signing_calls") {
    // A partner's token bill as the wallet reads it from the bodies: a
    // transfer of an amount, an item handed over, and a new token whose
    // name carries quotes and a line break.
    const auto text = [](std::string_view letters) {
      return chain::Bytes(letters.begin(), letters.end());
    };
    const chain::Bytes recipient = chain::hex::decode("0000000000000b0b0001");
    const chain::Bytes bodies[] = {
        chain::encodeRlp({chain::Bytes{0x14}, chain::Bytes{0x01},
                          chain::RlpItem::List{recipient, chain::hex::decode("22b1c8c1227a0000")}}),
        chain::encodeRlp({chain::Bytes{0x1e}, chain::Bytes{0x02},
                          chain::RlpItem::List{recipient, chain::Bytes{7}}}),
        chain::encodeRlp(
            {chain::Bytes{0x14}, chain::Bytes{0x00},
             chain::RlpItem::List{text("My \"Token\"\nline2"), text("ZZ"),
                                  chain::hex::decode("3635c9adc5dea00000"), recipient}}),
    };
    wallet::SigningSummary summary;
    summary.origin = "https://shop.example:443";
    summary.contract = "0x000000000000000c0de2";
    for (const chain::Bytes& body : bodies) {
      const auto call = wallet::DelegatedTransactions::tokenCall("0x0000000000000a11ce01", {},
                                                                 *summary.contract, body);
      summary.items.push_back(wallet::DelegatedTransactions::describe(call));
      summary.fee += call.gasPrice * call.gasLimit;
    }
    sheets::PartnerSigningSheet::ask(summary);
  } else if (scene == u"session") {
    sheets::PartnerSigningSheet::ask(wallet::AuthenticationSummary{
        "https://shop.example:443", "0x00000000000000a2b3c4", "Demo", "0x0000000000000a11ce01"});
  } else if (scene == u"asker") {
    sheets::chooseKeystore(nullptr, QStringLiteral("https://shop.example:443"));
  } else if (scene == u"file_drop") {
    frame::FileDropWidgetWindow::open(home::QrFileScan::imageExtensions(),
                                      frame::tr_("file_drop_dialog_message"),
                                      frame::tr_("file_picker_image_title"));
  } else if (scene == u"lock") {
    config::getSharedPreferences()->setString(keystore::ScreenLockPin::kPrefScreenLock,
                                              keystore::ScreenLockPin::hash("135790"));
    co_await frame::ScreenLockWidget::setLaunchState(true);
  }
  co_await QCoro::sleepFor(std::chrono::milliseconds(400));
  ready();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setFont(frame::Theme::font());
  frame::VariableInkSplash::androidSplashFactory();
  frame::InkSplashFactory::install(app);
  const QString scene = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("sheet");
  frame::AppWindow window(shell::shellRoutes());
  // The sheets the screens open through their ports, as in the program.
  shell::wireScreens(window);
  QTimer::singleShot(0, &window, [&window, scene] { show(&window, scene); });
  return app.exec();
}
