#include "frame/widget/theme.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace zw::frame {
namespace {

constexpr auto kPortalService = "org.freedesktop.portal.Desktop";
constexpr auto kPortalPath = "/org/freedesktop/portal/desktop";
constexpr auto kPortalSettings = "org.freedesktop.portal.Settings";
constexpr auto kAppearance = "org.freedesktop.appearance";
constexpr auto kColorScheme = "color-scheme";

QString hex(QRgb rgb) { return QColor::fromRgba(rgb).name(QColor::HexArgb); }

// The ruby of the colour set, darkened (pink 700) until error text in it
// reads on the light surfaces and white text reads on it.
constexpr QRgb kRubyOnLight = 0xFFC2185B;

ThemeColors lightColors() {
  const ColorSwatch& grey = AppColors::themeColorDark();
  const TextTheme& text = AppColors::textTheme();
  ThemeColors c{};
  c.window = AppColors::backgroundColor;
  c.base = AppColors::whiteColor;
  c.card = grey.shade(50);
  c.text = AppColors::colorOxfordBlue;
  c.secondaryText = AppColors::style(text, TextRole::Headline4).color;
  c.accentText = AppColors::primaryColor;
  c.primary = AppColors::primaryColor;
  c.primaryHover = AppColors::themeColor().shade(600);
  c.onPrimary = AppColors::whiteColor;
  c.disabledFill = grey.shade(300);
  c.disabledText = AppColors::style(text, TextRole::Headline3).color;
  c.border = grey.shade(600);
  c.divider = grey.shade(300);
  c.focus = AppColors::primaryColor;
  c.error = kRubyOnLight;
  c.badge = kRubyOnLight;
  return c;
}

ThemeColors darkColors() {
  const ColorSwatch& grey = AppColors::themeColorDark();
  const TextTheme& text = AppColors::textThemeDark();
  ThemeColors c{};
  c.window = AppColors::backgroundColorDark;
  c.base = 0xFF1E1E1E;
  c.card = grey.shade(900);
  c.text = AppColors::colorAliceBlue;
  c.secondaryText = AppColors::style(text, TextRole::Headline3).color;
  c.accentText = grey.shade(300);
  c.primary = AppColors::primaryColorDark;
  c.primaryHover = grey.shade(700);
  c.onPrimary = AppColors::whiteColor;
  c.disabledFill = grey.shade(800);
  c.disabledText = AppColors::style(text, TextRole::Headline3).color;
  c.border = grey.shade(500);
  c.divider = grey.shade(700);
  c.focus = grey.shade(300);
  c.error = AppColors::colorBrinkPink;
  c.badge = kRubyOnLight;
  return c;
}

// Fusion, with check boxes and focus marks drawn in the look's colours:
// Fusion derives their outlines from the window colour, which leaves an
// unchecked box all but invisible on a dark window and a focus mark the
// colour of the button it surrounds.
class ThemeStyle : public QProxyStyle {
 public:
  ThemeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    switch (element) {
      case PE_IndicatorCheckBox:
        drawCheckBox(option, painter, colorsFor(option, widget));
        return;
      case PE_FrameFocusRect: {
        QRectF mark = QRectF(option->rect).adjusted(1, 1, -1, -1);
        QColor color = QColor::fromRgba(colorsFor(option, widget).focus);
        if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
          // A push button's focus is the ring a style sheet draws around it.
          // The mark asked for here would lie on its label's bounds, across
          // the glyphs of a button no wider than its text ("전액 보내기"), so
          // a button whose own style replaces the window's border and draws
          // no ring of its own is marked just inside its edge instead, in its
          // text's colour: the focus colour would vanish into a button
          // filled with the look's primary colour.
          static const QRegularExpression ownBorder(QStringLiteral("(^|[\\s;{])border\\s*:"));
          const QString own = button->styleSheet();
          if (own.contains(QLatin1String(":focus"))) return;
          if (!own.contains(ownBorder)) {
            // The window's ring is the text colour, which on a filled
            // button stands out only against a light background: on the
            // PIN pad's dark one it vanished between the pad and the fill.
            // A line of the fill's text colour inside it parts the ring
            // from the fill on any background.
            if (button->isFlat() || !button->isEnabled()) return;
            mark = QRectF(button->rect()).adjusted(2.75, 2.75, -2.75, -2.75);
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(QColor::fromRgba(colorsFor(option, widget).onPrimary), 1.5));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(mark, 6, 6);
            painter->restore();
            return;
          }
          mark = QRectF(button->rect()).adjusted(2, 2, -2, -2);
          color = option->palette.color(QPalette::ButtonText);
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(color, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(mark, 3, 3);
        painter->restore();
        return;
      }
      default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
  }

 private:
  static const ThemeColors& colorsFor(const QStyleOption* option, const QWidget* widget) {
    return widget ? Theme::colorsAt(*widget)
                  : Theme::colors(AppColors::brightnessOf(option->palette));
  }

  static void drawCheckBox(const QStyleOption* option, QPainter* painter, const ThemeColors& c) {
    const bool enabled = option->state & State_Enabled;
    const bool on = option->state & State_On;
    const bool partly = option->state & State_NoChange;
    const QRectF box = QRectF(option->rect).adjusted(1, 1, -1, -1);
    const QColor edge = QColor::fromRgba(enabled ? (on || partly ? c.primary : c.border)
                                                 : c.disabledText);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(edge, 1.5));
    painter->setBrush(QColor::fromRgba(on || partly ? (enabled ? c.primary : c.disabledText)
                                                    : c.base));
    painter->drawRoundedRect(box, 2.5, 2.5);
    if (on || partly) {
      QPen mark(QColor::fromRgba(on || partly ? c.onPrimary : c.text), 2);
      mark.setCapStyle(Qt::RoundCap);
      mark.setJoinStyle(Qt::RoundJoin);
      painter->setPen(mark);
      const QRectF in = box.adjusted(3, 3, -3, -3);
      if (on) {
        const QPointF tick[] = {{in.left(), in.center().y()},
                                {in.left() + in.width() * 0.4, in.bottom()},
                                {in.right(), in.top()}};
        painter->drawPolyline(tick, 3);
      } else {
        painter->drawLine(QPointF(in.left(), in.center().y()), QPointF(in.right(), in.center().y()));
      }
    }
    painter->restore();
  }
};

std::optional<uint> portalUint(QVariant value) {
  // Read() wraps the value in one variant more than the signal does.
  while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
    value = value.value<QDBusVariant>().variant();
  }
  bool ok = false;
  const uint number = value.toUInt(&ok);
  return ok ? std::optional<uint>(number) : std::nullopt;
}

}  // namespace

QColor Theme::dividerColor(Brightness brightness) {
  return QColor::fromRgba(
      AppColors::themeColorDark().shade(brightness == Brightness::Light ? 300 : 700));
}

const ThemeColors& Theme::colors(Brightness brightness) {
  static const ThemeColors light = lightColors();
  static const ThemeColors dark = darkColors();
  return brightness == Brightness::Light ? light : dark;
}

const ThemeColors& Theme::colorsAt(const QWidget& widget) {
  return colors(AppColors::brightnessAt(widget));
}

QPalette Theme::palette(Brightness brightness) {
  const ThemeColors& c = colors(brightness);
  const auto color = [](QRgb rgb) { return QColor::fromRgba(rgb); };
  QPalette p;
  p.setColor(QPalette::Window, color(c.window));
  p.setColor(QPalette::WindowText, color(c.text));
  p.setColor(QPalette::Base, color(c.base));
  p.setColor(QPalette::AlternateBase, color(c.window));
  p.setColor(QPalette::Text, color(c.text));
  p.setColor(QPalette::Button, color(c.primary));
  p.setColor(QPalette::ButtonText, color(c.onPrimary));
  p.setColor(QPalette::BrightText, color(c.onPrimary));
  p.setColor(QPalette::Highlight, color(c.primary));
  p.setColor(QPalette::HighlightedText, color(c.onPrimary));
  p.setColor(QPalette::Link, color(c.accentText));
  p.setColor(QPalette::PlaceholderText, color(c.secondaryText));
  p.setColor(QPalette::ToolTipBase, color(c.base));
  p.setColor(QPalette::ToolTipText, color(c.text));
  p.setColor(QPalette::Mid, dividerColor(brightness));
  p.setColor(QPalette::Light, color(c.base));
  p.setColor(QPalette::Dark, dividerColor(brightness));
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    p.setColor(QPalette::Disabled, role, color(c.disabledText));
  }
  p.setColor(QPalette::Disabled, QPalette::Button, color(c.disabledFill));
  return p;
}

QString Theme::styleSheet(Brightness brightness) {
  const ThemeColors& c = colors(brightness);
  const TextTheme& text =
      brightness == Brightness::Light ? AppColors::textTheme() : AppColors::textThemeDark();
  const auto& title = AppColors::style(text, TextRole::Headline6);
  const auto& caption = AppColors::style(text, TextRole::BodyText2);
  // A focused button keeps its fill and gets a ring of the text colour
  // around it: a ring of the focus colour would vanish into a filled
  // button of the same colour. A combo box's arrow is an image of the
  // look's text colour (its disabled text colour when off): a test holds
  // the two together. A scroll bar's handle takes a field's edge colour on a
  // faint track: the style's own drew both in the button colour. The
  // button that turns a request down ("negative") is grey in both looks, as
  // the dialogs' negative buttons are, so that it is told from the one that
  // goes ahead. A drop-down's rows keep their text off the list's edge and
  // the highlight off the text (the style's own rows were as tight as the
  // font): a row's padding counts only once the rule draws the row itself,
  // border and highlight included. The highlight marks the row the keyboard
  // is on; a focus frame on top of it hugged the name.
  const ColorSwatch& negative = AppColors::themeColorDark();
  return QStringLiteral(R"(
QPushButton { background: %1; color: %2; border: 2px solid transparent; border-radius: 8px;
  padding: 7px 16px; font-weight: 700; }
QPushButton:hover { background: %3; }
QPushButton[negative="true"] { background: %19; color: %20; }
QPushButton[negative="true"]:hover { background: %21; }
QPushButton:focus { border-color: %4; }
QPushButton:disabled { background: %5; color: %6; }
QPushButton[flat="true"] { background: transparent; color: %7; }
QLineEdit, QTextEdit[inputField="true"] { background: %8; color: %4; border: 1px solid %9;
  border-radius: 6px; padding: 7px 9px; selection-background-color: %1; }
QLineEdit:focus, QTextEdit[inputField="true"]:focus { border: 2px solid %10; padding: 6px 8px; }
QLineEdit:disabled, QTextEdit[inputField="true"]:disabled { color: %6; }
QListWidget, QPlainTextEdit { background: %8; color: %4; border: 1px solid %9; border-radius: 6px;
  padding: 1px; }
QListWidget:focus, QPlainTextEdit:focus { border: 2px solid %10; padding: 0px; }
QTextBrowser#termsDocument { border: 2px solid transparent; border-radius: 6px; }
QTextBrowser#termsDocument:focus { border-color: %10; }
QComboBox { background: %8; color: %4; border: 1px solid %9; border-radius: 6px;
  padding: 4px 26px 4px 9px; min-height: 22px; combobox-popup: 0; }
QComboBox:focus { border: 2px solid %10; padding: 3px 25px 3px 8px; }
QComboBox:disabled { color: %6; }
QComboBox::drop-down { border: none; width: 22px; }
QComboBox::down-arrow { image: url(:/theme/combo-arrow-%18.svg); width: 10px; height: 6px; }
QComboBox::down-arrow:disabled { image: url(:/theme/combo-arrow-%18-disabled.svg); }
QComboBox QAbstractItemView { background: %8; color: %4; selection-background-color: %1;
  selection-color: %2; border: 1px solid %9; padding: 4px 0px; outline: 0; }
QComboBox QAbstractItemView::item { padding: 6px 12px; border: none; }
QComboBox QAbstractItemView::item:selected { background: %1; color: %2; }
QToolButton { background: transparent; color: %4; border: none; border-radius: 6px; padding: 4px; }
QToolButton:hover { background: %11; }
QToolButton:focus { border: 2px solid %10; }
QLabel#sheetTitle { font-size: %12px; font-weight: 700; color: %4; }
QLabel#passwordError { color: %13; font-size: %14px; }
QLabel#passwordLabel, QLabel#secondaryText { color: %15; font-size: %14px; }
QFrame[frameShape="4"], QFrame[frameShape="5"] { color: %16; }
QFrame#pinnedNotice { background: %8; border: 1px solid %9; border-radius: 10px; }
QFrame#pinnedNotice QTextEdit { background: transparent; color: %4; }
QScrollArea { background: transparent; }
QScrollBar { background: %11; border: none; margin: 0px; }
QScrollBar:vertical { width: 10px; }
QScrollBar:horizontal { height: 10px; }
QScrollBar::handle { background: %9; border-radius: 3px; margin: 2px; }
QScrollBar::handle:vertical { min-height: 28px; }
QScrollBar::handle:horizontal { min-width: 28px; }
QScrollBar::handle:hover, QScrollBar::handle:pressed { background: %4; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
QLabel#noticeBadge[count="true"] { background: %17; color: %2; border-radius: 7px; }
)")
      .arg(hex(c.primary), hex(c.onPrimary), hex(c.primaryHover), hex(c.text), hex(c.disabledFill),
           hex(c.disabledText), hex(c.accentText), hex(c.base), hex(c.border))
      .arg(hex(c.focus), hex(c.divider & 0x55FFFFFF))
      .arg(title.size)
      .arg(hex(c.error))
      .arg(caption.size)
      .arg(hex(c.secondaryText), hex(c.divider), hex(c.badge),
           brightness == Brightness::Light ? QStringLiteral("light") : QStringLiteral("dark"))
      .arg(hex(negative.shade(400)), hex(negative.shade(900)), hex(negative.shade(300)));
}

QFont Theme::font() {
  QFont font;
  font.setFamilies({QStringLiteral("Noto Sans CJK KR"), QStringLiteral("Noto Sans KR"),
                    QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")});
  font.setPixelSize(AppColors::style(AppColors::textTheme(), TextRole::BodyText1).size);
  return font;
}

void Theme::apply(Brightness brightness) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return;
  static bool styled = false;
  if (!styled) {
    styled = true;
    QApplication::setStyle(new ThemeStyle);
  }
  QApplication::setPalette(palette(brightness));
  app->setStyleSheet(styleSheet(brightness));
}

SystemColorScheme& SystemColorScheme::instance() {
  static SystemColorScheme* scheme = new SystemColorScheme;
  return *scheme;
}

SystemColorScheme::SystemColorScheme()
    : platform_(AppColors::brightnessOf(QGuiApplication::palette())) {
  refresh();
}

std::optional<Brightness> SystemColorScheme::fromGtkTheme(const QString& gtkTheme) {
  if (gtkTheme.endsWith(QLatin1String(":dark"), Qt::CaseInsensitive)) return Brightness::Dark;
  return std::nullopt;
}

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
  watching_ = true;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  bus.connect(QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
              QString::fromLatin1(kPortalSettings), QStringLiteral("SettingChanged"), this,
              SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
  QDBusMessage read = QDBusMessage::createMethodCall(
      QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
      QString::fromLatin1(kPortalSettings), QStringLiteral("Read"));
  read << QString::fromLatin1(kAppearance) << QString::fromLatin1(kColorScheme);
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
    const QDBusPendingReply<QDBusVariant> reply = *w;
    w->deleteLater();
    if (reply.isError()) return;  // no portal, or one without the setting
    onPortalSetting(QString::fromLatin1(kAppearance), QString::fromLatin1(kColorScheme),
                    QVariant::fromValue(reply.value()));
  });
}

void SystemColorScheme::portalSettingChanged(const QString& group, const QString& key,
                                             const QDBusVariant& value) {
  onPortalSetting(group, key, value.variant());
}

void SystemColorScheme::onPortalSetting(const QString& group, const QString& key,
                                        const QVariant& value) {
  if (group != QLatin1String(kAppearance) || key != QLatin1String(kColorScheme)) return;
  const auto number = portalUint(value);
  if (!number) return;
  portal_ = fromPortal(*number);
  refresh();
}

}  // namespace zw::frame
