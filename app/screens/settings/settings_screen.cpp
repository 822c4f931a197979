#include "screens/settings/settings_screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "common/locale_platform.h"
#include "frame/defines/app_colors.h"
#include "frame/defines/translations.h"
#include "frame/defines/web_page_launch.h"
#include "frame/widget/app_window.h"
#include "frame/widget/detach.h"
#include "frame/widget/feedback.h"
#include "frame/widget/glyph.h"
#include "frame/widget/label_padding.h"
#include "frame/widget/navigator.h"
#include "frame/widget/pdf_view_widget.h"
#include "frame/widget/pinned_notice.h"
#include "frame/widget/plain_tool_tip.h"
#include "network/config/configuration.h"
#include "network/config/origin_table.h"
#include "network/config/service_documents.h"
#include "network/initialize/package_info.h"
#include "screens/debug/database_viewer_page.h"
#include "screens/settings/licences_page.h"
#include "screens/settings/window_settings_ports.h"

namespace zw::settings {
namespace {

using namespace std::chrono_literals;

// A tile that reacts to a click anywhere on it, and to Enter or Space once
// Tab has brought the keyboard to it: the export, the import and the
// documents are reached by keyboard alone too.
class Tile : public QWidget {
 public:
  explicit Tile(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(onTap) {
    if (!onTap_) return;
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
  }

  // A switch's tile: a click anywhere on it turns the switch, as a click on
  // a check box's own label does. The keyboard keeps to the switch itself.
  void turns(QAbstractButton* control) {
    control_ = control;
    setCursor(Qt::PointingHandCursor);
    control->installEventFilter(this);
  }

 protected:
  // A left click that began and ended on the tile: a right click, or a press
  // on the switch's box dragged off it, does nothing, as on a button.
  void mousePressEvent(QMouseEvent* event) override {
    pressed_ = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const bool clicked = pressed_ && event->button() == Qt::LeftButton &&
                         rect().contains(event->position().toPoint());
    pressed_ = false;
    if (!clicked) return;
    if (onTap_) {
      onTap_();
    } else if (control_ && control_->isEnabled()) {
      control_->click();
    }
  }
  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Space:
        if (onTap_) {
          onTap_();
          return;
        }
        break;
      default:
        break;
    }
    QWidget::keyPressEvent(event);
  }
  // A switch's own box marks its focus with a line of its colour, lost on
  // a checked box: the tile around it is marked instead, as tiles are.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == control_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
      update();
    }
    return QWidget::eventFilter(watched, event);
  }
  void paintEvent(QPaintEvent*) override {
    if (!hasFocus() && !(control_ && control_->hasFocus())) return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.state |= QStyle::State_HasFocus;
    option.rect = rect().adjusted(4, 1, -4, -1);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
  }

 private:
  std::function<void()> onTap_;
  QPointer<QAbstractButton> control_;
  bool pressed_ = false;
};

QString webPage(config::OriginKey key, Network network, const char* path) {
  return QString::fromStdString(config::origin(key, network).toString()) +
         QString::fromLatin1(path);
}

}  // namespace

SettingsScreen::SettingsScreen(std::shared_ptr<SettingsPorts> ports, QWidget* parent)
    : QWidget(parent),
      controller_(new SettingsController(
          ports ? std::move(ports) : std::make_shared<WindowSettingsPorts>(this), this)),
      title_(new QLabel(this)),
      close_(new QToolButton(this)),
      scroll_(new QScrollArea(this)) {
  setObjectName(QStringLiteral("settingsScreen"));
  auto* header = new QWidget(this);
  header->setFixedHeight(64);
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(16, 0, 16, 0);
  title_->setObjectName(QStringLiteral("settingsTitle"));
  QFont big = title_->font();
  big.setPixelSize(18);
  big.setWeight(QFont::Bold);
  title_->setFont(big);
  close_->setObjectName(QStringLiteral("settingsClose"));
  close_->setFixedSize(32, 32);
  close_->setAutoRaise(true);
  close_->setIconSize(QSize(24, 24));
  headerRow->addWidget(title_, 1);
  headerRow->addWidget(close_);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setFrameShape(QFrame::NoFrame);
  // Tab scrolls the tile it reaches into sight: the list itself is no stop,
  // which would hold the keyboard with nothing to show for it.
  scroll_->setFocusPolicy(Qt::NoFocus);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(header);
  // The header's bottom line: the list scrolls beneath it.
  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  rule->setFixedHeight(1);
  column->addWidget(rule);
  column->addWidget(scroll_, 1);
  connect(close_, &QToolButton::clicked, this, [this] {
    frame::Navigator::of(this)->finish(this, QVariant(QStringLiteral("onClose")));
  });
  // Queued: a change often comes from a click on a tile that the rebuild replaces.
  connect(controller_, &SettingsController::changed, this, &SettingsScreen::rebuild,
          Qt::QueuedConnection);
  connect(controller_, &SettingsController::message, this, &SettingsScreen::showMessage);
  connect(controller_, &SettingsController::progressDone, this, [this] { progress_.dismiss(); });
  close_->setIcon(frame::glyphIcon(frame::Glyph::Close, palette().color(QPalette::WindowText), 24));
  rebuild();
}

void SettingsScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Read from the window, which a screen only reaches once it is shown in
  // it: read when made, the switch showed off over a window kept on top.
  if (!event->spontaneous()) {
    frame::detach(controller_->readAlwaysOnTop(), "settings_screen: readAlwaysOnTop");
  }
}

QWidget* SettingsScreen::tile(const QString& objectName) const {
  return list_ ? list_->findChild<QWidget*>(objectName) : nullptr;
}

void SettingsScreen::showMessage(const QString& key, SettingsController::MessageKind kind,
                                 const QString& detail, const QMap<QString, QString>& values) {
  using Kind = SettingsController::MessageKind;
  QString text = frame::tr_(key.toStdString(), values);
  if (!detail.isEmpty()) text += QLatin1Char('\n') + detail;
  auto& feedback = frame::Feedback::instance();
  // What ends a flow (an import after its sheets and its wait) stays as long
  // as an error of its length would: in two seconds it was gone before the
  // person looked up.
  const std::chrono::milliseconds readable = frame::Feedback::readingTime(text);
  switch (kind) {
    case Kind::Progress:
      progress_.show(text);
      return;
    case Kind::Error:
      feedback.showError(text, 2s);
      break;
    case Kind::Success:
      if (!detail.isEmpty()) {
        // A file was written (an export): where it went stays in sight
        // until the person dismisses it.
        frame::PinnedNotice::instance().show(frame::tr_(key.toStdString()), detail);
        progress_.dismiss();
        break;
      }
      feedback.showSuccess(text, readable);
      break;
    case Kind::Info:
      feedback.showInfo(text, readable);
      break;
    case Kind::Cancelled:
      break;
  }
}

void SettingsScreen::addSection(const QString& title) {
  auto* label = new QLabel(title, list_);
  label->setObjectName(QStringLiteral("settingsSection"));
  frame::padLabel(label, QMargins(16, 16, 16, 4));
  QFont font = label->font();
  font.setPixelSize(12);
  font.setWeight(QFont::DemiBold);
  label->setFont(font);
  listLayout_->addWidget(label);
}

QWidget* SettingsScreen::addTile(const QString& name, const QString& title, const QString& subtitle,
                                 std::function<void()> onTap) {
  auto* tile = new Tile(std::move(onTap), list_);
  tile->setObjectName(name);
  auto* row = new QHBoxLayout(tile);
  row->setContentsMargins(16, 8, 16, 8);
  auto* texts = new QVBoxLayout;
  auto* titleLabel = new QLabel(title, tile);
  titleLabel->setTextFormat(Qt::PlainText);
  QFont bold = titleLabel->font();
  bold.setPixelSize(14);
  bold.setWeight(QFont::Bold);
  titleLabel->setFont(bold);
  texts->addWidget(titleLabel);
  if (!subtitle.isEmpty()) {
    auto* sub = new QLabel(subtitle, tile);
    sub->setTextFormat(Qt::PlainText);
    // One line: a long subtitle is cut at the tile's edge, never widens it.
    sub->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    sub->setToolTip(frame::plainToolTip(subtitle));
    QFont small = sub->font();
    small.setPixelSize(12);
    sub->setFont(small);
    texts->addWidget(sub);
  }
  row->addLayout(texts, 1);
  listLayout_->addWidget(tile);
  return tile;
}

QCheckBox* SettingsScreen::addSwitchTile(const QString& name, const QString& title,
                                         const QString& subtitle, bool on,
                                         std::function<void(bool)> onChange,
                                         const QString& offLabel, const QString& onLabel) {
  QWidget* tile = addTile(name + QStringLiteral("Tile"), title, subtitle, nullptr);
  auto* row = static_cast<QHBoxLayout*>(tile->layout());
  const auto addLabel = [&](const QString& text, QRgb color) {
    if (text.isEmpty()) return;
    auto* label = new QLabel(text, tile);
    label->setTextFormat(Qt::PlainText);
    if (color)
      label->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(color).name()));
    row->addWidget(label);
  };
  addLabel(offLabel, 0);
  auto* box = new QCheckBox(tile);
  static_cast<Tile*>(tile)->turns(box);
  box->setObjectName(name);
  box->setChecked(on);
  box->setEnabled(!controller_->isBusy());
  row->addWidget(box);
  addLabel(onLabel, onLabel.isEmpty() ? 0 : frame::AppColors::colorBrinkPink);
  // The box shows what is stored: the change is undone here and comes
  // back through the controller's state when it took.
  connect(box, &QCheckBox::clicked, this, [box, onChange = std::move(onChange)](bool checked) {
    box->setChecked(!checked);
    onChange(checked);
  });
  return box;
}

void SettingsScreen::rebuild() {
  const int scrolled = scroll_->verticalScrollBar() ? scroll_->verticalScrollBar()->value() : 0;
  // The keyboard stays on the switch or tile it was on: the new list has
  // the same control under the same name. A switch is off while its change
  // is written, and takes the keyboard back in the list drawn after it.
  // The window's own record counts while it is not the active one (shown
  // again after a change of its flags).
  if (QWidget* focused = window()->focusWidget()) {
    keepFocus_ = list_ && list_->isAncestorOf(focused) ? focused->objectName() : QString();
  }
  title_->setText(frame::tr_("settings_title"));
  list_ = new QWidget;
  list_->setMaximumWidth(frame::AppWindow::kPageMaxWidth);
  listLayout_ = new QVBoxLayout(list_);
  listLayout_->setContentsMargins(0, 0, 0, 32);
  listLayout_->setSpacing(0);
  SettingsController* c = controller_;
  for (SettingsSection section : c->sections()) {
    switch (section) {
      case SettingsSection::Manage:
        addSection(frame::tr_("settings_manage_section_title"));
        addSwitchTile(QStringLiteral("lockSwitch"), frame::tr_("settings_manage_lock_wallet"),
                      frame::tr_("settings_manage_lock_wallet_description"), c->isScreenLockOn(),
                      [c](bool on) {
                        frame::detach(c->changeScreenLock(on), "settings_screen: changeScreenLock");
                      });
        addTile(QStringLiteral("exportTile"), frame::tr_("settings_manage_export_keystore"),
                QString(),
                [c] { frame::detach(c->exportKeystores(), "settings_screen: exportKeystores"); });
        addTile(QStringLiteral("importTile"), frame::tr_("settings_manage_import_keystore"),
                QString(),
                [c] { frame::detach(c->importKeystores(), "settings_screen: importKeystores"); });
        break;
      case SettingsSection::Desktop:
        addSection(frame::tr_("settings_desktop_section_title"));
        addSwitchTile(QStringLiteral("alwaysOnTopSwitch"),
                      frame::tr_("settings_desktop_always_on_top"), QString(), c->isAlwaysOnTop(),
                      [c](bool on) {
                        frame::detach(c->setAlwaysOnTop(on), "settings_screen: setAlwaysOnTop");
                      });
        break;
      case SettingsSection::Service: {
        addSection(frame::tr_("settings_service_section_title"));
        const Network network = c->network();
        addTile(QStringLiteral("noticesTile"), frame::tr_("settings_service_notices"), QString(),
                [this, network] {
                  frame::webPageLaunch(
                      this, webPage(config::OriginKey::WalletWeb, network, "/mypage/noticeslist.php"));
                });
        addTile(QStringLiteral("whitePaperTile"), frame::tr_("settings_service_white_paper"),
                QString(), [this] {
                  openDocument(config::whitePaperUrl(LocalePlatform::formedLocaleName()),
                               "settings_service_white_paper");
                });
        addTile(QStringLiteral("userGuideTile"), frame::tr_("settings_service_user_guide"),
                QString(),
                [this] { openDocument(config::userGuideUrl(), "settings_service_user_guide"); });
        addTile(QStringLiteral("qnaTile"), frame::tr_("settings_service_qna"), QString(), [this] {
          frame::webPageLaunch(
              this, webPage(config::OriginKey::WalletWeb, Network::TEST_NET, "/mypage/faqlist.php"));
        });
        addTile(QStringLiteral("licencesTile"), frame::tr_("settings_licenses"), QString(),
                [this] { openLicenses(); });
        addTile(QStringLiteral("versionTile"), frame::tr_("settings_version"),
                QString::fromStdString(net::PackageInfo::current().version), [c] {
                  frame::detach(c->debugSwitchCounter(), "settings_screen: debugSwitchCounter");
                });
        break;
      }
      case SettingsSection::Developer:
        addSection(frame::tr_("settings_dev_title"));
        addSwitchTile(
            QStringLiteral("debugModeSwitch"), frame::tr_("settings_dev_debug_mode_switch"),
            frame::tr_("settings_dev_debug_mode_switch_description"), c->isDebugMode(),
            [c](bool on) {
              frame::detach(c->switchDebugMode(on), "settings_screen: switchDebugMode");
            },
            frame::tr_("settings_dev_debug_mode_switch_normal"),
            frame::tr_("settings_dev_debug_mode_switch_debug"));
        addSwitchTile(
            QStringLiteral("networkSwitch"), frame::tr_("settings_dev_network_switch"),
            frame::tr_("settings_dev_network_switch_description"),
            c->network() == Network::TEST_NET,
            [c](bool on) { frame::detach(c->switchNetwork(on), "settings_screen: switchNetwork"); },
            frame::tr_("settings_dev_network_switch_main"),
            frame::tr_("settings_dev_network_switch_test"));
        for (const auto& s : config::kLogSwitchPreferences) {
          const std::string key(s.key);
          // Each log tile's title key is its preference key under "settings_dev_".
          const std::string titleKey = "settings_dev_" + key;
          addSwitchTile(QString::fromStdString(key), frame::tr_(titleKey), QString(),
                        c->isLogSwitchOn(key), [c, key](bool on) {
                          frame::detach(c->setLogSwitch(key, on), "settings_screen: setLogSwitch");
                        });
        }
        addDatabaseViewerTiles();
        addSwitchTile(QStringLiteral("clearDatabaseSwitch"),
                      frame::tr_("settings_dev_clear_database"), QString(), false, [c](bool on) {
                        if (on)
                          frame::detach(c->clearDatabases(), "settings_screen: clearDatabases");
                      });
        break;
    }
  }
  listLayout_->addStretch();
  scroll_->setWidget(list_);
  if (scroll_->verticalScrollBar()) scroll_->verticalScrollBar()->setValue(scrolled);
  if (keepFocus_.isEmpty()) return;
  auto* again = list_->findChild<QWidget*>(keepFocus_);
  if (!again) {
    keepFocus_.clear();
    return;
  }
  if (!again->isEnabled()) return;
  again->setFocus(Qt::OtherFocusReason);
  keepFocus_.clear();
}

void SettingsScreen::addDatabaseViewerTiles() {
  using services::StoredDatabase;
  // Titles for developers, shown as they stand in every language.
  const std::vector<std::tuple<const char*, const char*, StoredDatabase>> viewers = {
      {"memoryDbTile", "Memory DB Viewer", StoredDatabase::Memory},
      {"localDbTile", "Local DB Viewer", StoredDatabase::LocalStore},
      {"serviceDbTile", "Service DB Viewer", StoredDatabase::Services},
      {"personalDbTile", "Personal DB Viewer", StoredDatabase::Personal},
  };
  for (const auto& [name, title, which] : viewers) {
    const QString pageTitle = QString::fromLatin1(title);
    // Captured through a name of its own: clang 14 cannot capture a structured
    // binding.
    addTile(QString::fromLatin1(name), pageTitle, QString(), [this, pageTitle, database = which] {
      // Not open (the local channel store before the start-up): nothing to show.
      if (!services::StoredTablesService::isOpen(database)) return;
      frame::detach(
          frame::Navigator::of(this)->pushPage(new debug::DatabaseViewerPage(pageTitle, database),
                                               QStringLiteral("/settings/database")),
          "settings_screen: pushPage");
    });
  }
}

void SettingsScreen::openDocument(const std::string& url, const char* titleKey) {
  frame::detach(frame::PdfViewWidget::open(QUrl(QString::fromStdString(url), QUrl::StrictMode),
                                           frame::tr_(titleKey), frame::Navigator::of(this)),
                "settings_screen: openDocument");
}

void SettingsScreen::openLicenses() {
  frame::detach(
      frame::Navigator::of(this)->pushPage(new LicencesPage, QStringLiteral("/settings/licences")),
      "settings_screen: pushPage");
}

void SettingsScreen::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close_->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void SettingsScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) rebuild();
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
    close_->setIcon(
        frame::glyphIcon(frame::Glyph::Close, palette().color(QPalette::WindowText), 24));
  }
}

}  // namespace zw::settings
