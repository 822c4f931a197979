/*
 * Builds the palette, style sheet and font for a brightness, and works out which brightness the
 * system asks for. Theme's palette and style sheet both draw on one colour table, so they agree.
 * SystemColorScheme ranks three sources: the desktop portal, then GTK_THEME, then the palette
 * found at its creation; refresh picks the first that has an answer. Its signal goes out only when
 * the result changes.
 */
#include "widget/theme.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QWidget>

namespace zw::frame {
namespace {

constexpr auto kPortalService = "org.freedesktop.portal.Desktop";
constexpr auto kPortalPath = "/org/freedesktop/portal/desktop";
constexpr auto kPortalSettings = "org.freedesktop.portal.Settings";
constexpr auto kAppearance = "org.freedesktop.appearance";
constexpr auto kColorScheme = "color-scheme";

// Gives #AARRGGBB, which keeps the alpha that the style sheet's hover tint depends on.
QString hex(QRgb rgb) { return QColor::fromRgba(rgb).name(QColor::HexArgb); }

// colorsOf fills these by position, so a field moved here must move in both of its lists too.
struct Colors {
  QRgb window, text, base, primary, primaryHover, disabled, divider, muted, error;
};

Colors colorsOf(Brightness b) {
  const ColorSwatch& dark = AppColors::themeColorDark();
  if (b == Brightness::Light) {
    return {AppColors::backgroundColor,
            AppColors::colorOxfordBlue,
            AppColors::whiteColor,
            AppColors::primaryColor,
            AppColors::themeColor().shade(600),
            dark.shade(300),
            dark.shade(300),
            AppColors::colorBotticelli,
            AppColors::colorBrinkPink};
  }
  return {AppColors::backgroundColorDark,
          AppColors::colorAliceBlue,
          0xFF1E1E1E,
          AppColors::primaryColorDark,
          dark.shade(500),
          dark.shade(800),
          dark.shade(700),
          AppColors::colorBotticelli,
          AppColors::colorBrinkPink};
}

// Peels off wrappers until a plain value is left: a variant in a variant holding 1 gives 1. A
// value that does not convert gives nullopt.
std::optional<uint> portalUint(QVariant value) {
  // Read() wraps the value in one variant more than the signal does.
  while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
    value = value.value<QDBusVariant>().variant();
  }
  // A failed toUInt also returns 0, so only the flag tells it from a real 0.
  bool ok = false;
  const uint number = value.toUInt(&ok);
  return ok ? std::optional<uint>(number) : std::nullopt;
}

}  // namespace

QColor Theme::dividerColor(Brightness brightness) {
  return QColor::fromRgba(
      AppColors::themeColorDark().shade(brightness == Brightness::Light ? 300 : 700));
}

QPalette Theme::palette(Brightness brightness) {
  const Colors c = colorsOf(brightness);
  QPalette p;
  p.setColor(QPalette::Window, QColor::fromRgba(c.window));
  p.setColor(QPalette::WindowText, QColor::fromRgba(c.text));
  p.setColor(QPalette::Base, QColor::fromRgba(c.base));
  p.setColor(QPalette::AlternateBase, QColor::fromRgba(c.window));
  p.setColor(QPalette::Text, QColor::fromRgba(c.text));
  p.setColor(QPalette::Button, QColor::fromRgba(c.primary));
  p.setColor(QPalette::ButtonText, QColor::fromRgba(AppColors::whiteColor));
  p.setColor(QPalette::BrightText, QColor::fromRgba(AppColors::whiteColor));
  p.setColor(QPalette::Highlight, QColor::fromRgba(c.primary));
  p.setColor(QPalette::HighlightedText, QColor::fromRgba(AppColors::whiteColor));
  p.setColor(QPalette::Link, QColor::fromRgba(c.primary));
  p.setColor(QPalette::PlaceholderText, QColor::fromRgba(c.muted));
  p.setColor(QPalette::ToolTipBase, QColor::fromRgba(c.base));
  p.setColor(QPalette::ToolTipText, QColor::fromRgba(c.text));
  p.setColor(QPalette::Mid, dividerColor(brightness));
  p.setColor(QPalette::Light, QColor::fromRgba(c.base));
  p.setColor(QPalette::Dark, dividerColor(brightness));
  // Must follow the calls above: setColor without a group writes all groups, and would put the
  // full-strength text colour back on disabled widgets.
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    QColor muted = QColor::fromRgba(c.text);
    muted.setAlphaF(0.45f);
    p.setColor(QPalette::Disabled, role, muted);
  }
  return p;
}

// The focused input's border grows from 1px to 2px while its padding shrinks by 1px, so the text
// stays put: 1 + 7 = 2 + 6 vertically and 1 + 9 = 2 + 8 horizontally.
QString Theme::styleSheet(Brightness brightness) {
  const Colors c = colorsOf(brightness);
  const TextTheme& text =
      brightness == Brightness::Light ? AppColors::textTheme() : AppColors::textThemeDark();
  const auto& title = AppColors::style(text, TextRole::Headline6);
  const auto& caption = AppColors::style(text, TextRole::BodyText2);
  // The first arg call fills %1 to %9 in one pass; each later one takes the lowest numbers left:
  // title size %10, text and error colours %11 and %12, caption size %13, caption colour %14. A
  // new marker shifts everything after it. The mask on the last colour of the first call cuts an
  // opaque alpha of 0xFF to 0x55, a third, for the tool button's hover.
  return QStringLiteral(R"(
QPushButton { background: %1; color: %2; border: none; border-radius: 8px;
  padding: 9px 18px; font-weight: 700; }
QPushButton:hover { background: %3; }
QPushButton:disabled { background: %4; color: %5; }
QPushButton[flat="true"] { background: transparent; color: %1; }
QLineEdit, QTextEdit[inputField="true"] { background: %6; color: %7; border: 1px solid %8;
  border-radius: 6px; padding: 7px 9px; selection-background-color: %1; }
QLineEdit:focus, QTextEdit[inputField="true"]:focus { border: 2px solid %1; padding: 6px 8px; }
QToolButton { background: transparent; border: none; border-radius: 6px; padding: 4px; }
QToolButton:hover { background: %9; }
QLabel#sheetTitle { font-size: %10px; font-weight: 700; color: %11; }
QLabel#passwordError { color: %12; font-size: %13px; }
QLabel#passwordLabel { color: %14; font-size: %13px; }
QFrame[frameShape="4"], QFrame[frameShape="5"] { color: %8; }
QScrollArea { background: transparent; }
)")
      .arg(hex(c.primary), hex(AppColors::whiteColor), hex(c.primaryHover), hex(c.disabled),
           hex(c.muted), hex(c.base), hex(c.text), hex(c.divider), hex(c.divider & 0x55FFFFFF))
      .arg(title.size)
      .arg(hex(c.text), hex(c.error))
      .arg(caption.size)
      .arg(hex(caption.color));
}

// Qt tries the families in order, so Korean glyphs come from the first two where installed. The
// size is in pixels, like the px sizes in the style sheet.
QFont Theme::font() {
  QFont font;
  font.setFamilies({QStringLiteral("Noto Sans CJK KR"), QStringLiteral("Noto Sans KR"),
                    QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")});
  font.setPixelSize(AppColors::style(AppColors::textTheme(), TextRole::BodyText1).size);
  return font;
}

// Does nothing unless a QApplication exists; a program with only a QCoreApplication has no palette
// or style sheet to set.
void Theme::apply(Brightness brightness) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return;
  QApplication::setPalette(palette(brightness));
  app->setStyleSheet(styleSheet(brightness));
}

// Made on the first call and never deleted, so no destructor runs during static teardown after the
// application has gone.
SystemColorScheme& SystemColorScheme::instance() {
  static SystemColorScheme* scheme = new SystemColorScheme;
  return *scheme;
}

// The palette is read only here, since Theme::apply later replaces it with the program's own
// colours. The first instance() call therefore belongs before the first apply, or the fallback
// would echo the program's choice.
SystemColorScheme::SystemColorScheme()
    : platform_(AppColors::brightnessOf(QGuiApplication::palette())) {
  refresh();
}

// "Adwaita:dark" gives Dark; a plain "Adwaita" gives no answer rather than Light, leaving the
// choice to the next source.
std::optional<Brightness> SystemColorScheme::fromGtkTheme(const QString& gtkTheme) {
  if (gtkTheme.endsWith(QLatin1String(":dark"), Qt::CaseInsensitive)) return Brightness::Dark;
  return std::nullopt;
}

// Any other number, 0 included, means no preference and lets refresh go on to the next source.
std::optional<Brightness> SystemColorScheme::fromPortal(uint value) {
  if (value == 1) return Brightness::Dark;
  if (value == 2) return Brightness::Light;
  return std::nullopt;
}

void SystemColorScheme::refresh() {
  if (portal_) return set(*portal_);
  if (auto b = fromGtkTheme(qEnvironmentVariable("GTK_THEME"))) return set(*b);
  set(platform_);
}

void SystemColorScheme::set(Brightness brightness) {
  if (brightness == brightness_) return;
  brightness_ = brightness;
  emit changed(brightness);
}

void SystemColorScheme::watchPortal() {
  if (watching_) return;
  // Set before the bus is checked, so a session without a bus is not tried again by later calls.
  watching_ = true;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  // Subscribed before the value is asked for, so a change made while the reply is on its way is
  // not missed.
  bus.connect(QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
              QString::fromLatin1(kPortalSettings), QStringLiteral("SettingChanged"), this,
              SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
  QDBusMessage read = QDBusMessage::createMethodCall(
      QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
      QString::fromLatin1(kPortalSettings), QStringLiteral("Read"));
  read << QString::fromLatin1(kAppearance) << QString::fromLatin1(kColorScheme);
  // Asked without blocking the GUI thread; after 2000 ms without an answer the reply counts as an
  // error and the other sources stay in force.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
    const QDBusPendingReply<QDBusVariant> reply = *w;
    w->deleteLater();
    if (reply.isError()) return;  // no portal, or one without the setting
    onPortalSetting(QString::fromLatin1(kAppearance), QString::fromLatin1(kColorScheme),
                    QVariant::fromValue(reply.value()));
  });
}

// Qt finds this slot by the text in watchPortal's SLOT(), so its name and parameter types must
// match there.
void SystemColorScheme::portalSettingChanged(const QString& group, const QString& key,
                                             const QDBusVariant& value) {
  onPortalSetting(group, key, value.variant());
}

void SystemColorScheme::onPortalSetting(const QString& group, const QString& key,
                                        const QVariant& value) {
  // The signal reports changes of every portal setting, so the others are dropped here.
  if (group != QLatin1String(kAppearance) || key != QLatin1String(kColorScheme)) return;
  const auto number = portalUint(value);
  if (!number) return;
  // May store nullopt on purpose: when the user goes back to no preference, the earlier answer
  // must go. An unreadable value has returned above and leaves the earlier answer in place.
  portal_ = fromPortal(*number);
  refresh();
}

}  // namespace zw::frame
