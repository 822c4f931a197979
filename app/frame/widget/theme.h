#pragma once

#include <QDBusVariant>
#include <QFont>
#include <QObject>
#include <QPalette>
#include <QString>
#include <optional>

#include "frame/defines/app_colors.h"

class QWidget;

namespace zw::frame {

// The colours one look puts on screen, taken from its colour set. Every
// text colour reads on each surface it is drawn on (at least 4.5:1, the
// WCAG AA level for normal text), and outlines and focus marks of controls
// stand out from the surfaces around them (at least 3:1).
struct ThemeColors {
  QRgb window;         // the screens' background
  QRgb base;           // fields, lists, check boxes
  QRgb card;           // the cards sheets draw on their panel
  QRgb text;           // body text and titles
  QRgb secondaryText;  // captions, hints, labels of values, unselected items
  QRgb accentText;     // links, selected items, a success state, as text
  QRgb primary;        // filled buttons, checked boxes
  QRgb primaryHover;
  QRgb onPrimary;      // text and marks on `primary`
  QRgb disabledFill;   // a disabled button
  QRgb disabledText;   // text on `disabledFill` and disabled text elsewhere
  QRgb border;         // outlines of fields, combo boxes and check boxes
  QRgb divider;        // decorative lines
  QRgb focus;          // the mark of the control with the keyboard focus
  QRgb error;          // error text and warnings
  QRgb badge;          // the fill of a count badge, under `onPrimary` text
};

// The application's two looks, built the same way from the light and the
// dark colour sets: a palette, one style sheet, a style that draws check
// boxes and focus marks in the look's colours, and a font that covers
// Latin and Korean (Noto Sans CJK KR of fonts-noto-cjk). The divider is
// shade 300 of the dark theme colour in the light look and shade 700 in the
// dark one.
class Theme {
 public:
  static const ThemeColors& colors(Brightness brightness);
  // The colours of the look in effect at `widget`.
  static const ThemeColors& colorsAt(const QWidget& widget);
  static QPalette palette(Brightness brightness);
  static QString styleSheet(Brightness brightness);
  static QColor dividerColor(Brightness brightness);
  static QFont font();
  // Gives the whole application the look: palette and style sheet go
  // together on the application, as style sheets require.
  static void apply(Brightness brightness);
};

// Whether the system asks for light or dark. Qt 6.4 has no colour-scheme
// hint, so: GTK_THEME naming a ":dark" variant, else the lightness of the
// platform's own palette as it was before the application set its own;
// then, where a desktop portal runs, its "color-scheme" setting, read
// without waiting and followed as it changes.
class SystemColorScheme : public QObject {
  Q_OBJECT

 public:
  static SystemColorScheme& instance();

  Brightness brightness() const { return brightness_; }
  // Decides again from what is known.
  void refresh();
  // Asks the desktop portal (if any) and subscribes to its changes. Call
  // once the first window shows: nothing here may slow the start.
  void watchPortal();

  // ":dark" at the end of GTK_THEME asks for dark; anything else says nothing.
  static std::optional<Brightness> fromGtkTheme(const QString& gtkTheme);
  // The portal's "color-scheme": 1 prefers dark, 2 prefers light, 0 says nothing.
  static std::optional<Brightness> fromPortal(uint value);
  // A setting the portal reports; only the appearance's colour scheme counts.
  void onPortalSetting(const QString& group, const QString& key, const QVariant& value);

 signals:
  void changed(zw::frame::Brightness brightness);

 private slots:
  // The portal's change signal, connected by name as D-Bus requires.
  void portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

 private:
  SystemColorScheme();
  void set(Brightness brightness);

  Brightness brightness_ = Brightness::Light;
  Brightness platform_ = Brightness::Light;
  std::optional<Brightness> portal_;
  bool watching_ = false;
};

}  // namespace zw::frame
