#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <array>

namespace zw::frame {

// A primary colour and its ten shades, keyed 50, 100, 200 ... 900.
struct ColorSwatch {
  QRgb primary;
  std::array<QRgb, 10> shades;  // in the order of kShadeKeys

  static constexpr std::array<int, 10> kShadeKeys{50, 100, 200, 300, 400, 500, 600, 700, 800, 900};
  // The shade of a key of kShadeKeys; the primary value for any other.
  QRgb shade(int key) const;
};

// Size (logical pixels), weight (400 normal, 700 bold) and colour of one style
// of a text theme; everything else comes from the surrounding style.
struct TextStyle {
  int size;
  int weight;
  QRgb color;
};

// The thirteen styles in the order of the Material type scale.
enum class TextRole {
  Headline1,
  Headline2,
  Headline3,
  Headline4,
  Headline5,
  Headline6,
  Subtitle1,
  Subtitle2,
  BodyText1,
  BodyText2,
  Caption,
  Button,
  Overline,
};
using TextTheme = std::array<TextStyle, 13>;

enum class Brightness { Light, Dark };

// The application's palette: named colours, the light and dark swatches and
// text themes, and the choice between a light and a dark value.
class AppColors {
 public:
  static constexpr QRgb primaryColor = 0xFF503BBB;
  static constexpr QRgb primaryColorDark = 0xFF737373;
  static constexpr QRgb backgroundColor = 0xFFF5F5F5;
  static constexpr QRgb backgroundColorDark = 0xFF121212;
  static constexpr QRgb pinkAccentColor = 0xFFFF4081;
  static constexpr QRgb transparencyColor = 0x00000000;
  static constexpr QRgb whiteColor = 0xFFFFFFFF;
  static constexpr QRgb whiteColorA85 = 0xDEFFFFFF;
  static constexpr QRgb yellowColor = 0xFFFFFF00;
  // Alpha 0: fully transparent, as the palette has always had it.
  static constexpr QRgb colorPattensBlue = 0x00CFD8DC;
  static constexpr QRgb colorBermudaGrey = 0xFF78909C;
  static constexpr QRgb colorHeather = 0xFFB0BEC5;
  static constexpr QRgb colorOxfordBlue = 0xFF263238;
  static constexpr QRgb colorOxfordBlueA70 = 0xB3263238;
  static constexpr QRgb colorBrinkPink = 0xFFFF647C;
  static constexpr QRgb colorNero = 0xFF161616;
  static constexpr QRgb colorNeroA85 = 0xD9161616;
  static constexpr QRgb colorWhiteSmoke = 0xFFF5F5F5;
  static constexpr QRgb colorRuby = 0xFFE91E63;
  static constexpr QRgb colorBotticelli = 0xFF90A4AE;
  static constexpr QRgb colorAliceBlue = 0xFFECEFF1;
  static constexpr QRgb colorAliceBlueA50 = 0x7FECEFF1;
  static constexpr QRgb colorBlackA85 = 0xDE000000;
  static constexpr QRgb colorBlackA70 = 0xB3000000;
  static constexpr QRgb colorBlackA30 = 0x47000000;
  static constexpr QRgb colorElectricPurple = 0xFFAA00FF;

  static const ColorSwatch& themeColor();
  static const ColorSwatch& themeColorDark();
  static const TextTheme& textTheme();
  static const TextTheme& textThemeDark();
  static const TextStyle& style(const TextTheme& theme, TextRole role) {
    return theme[static_cast<size_t>(role)];
  }

  // Dark when the window colour of the palette is dark.
  static Brightness brightnessOf(const QPalette& palette);
  // The theme in effect at `widget`: the brightness of the first window
  // colour that is not see-through, from the widget outwards (a scroll
  // area's viewport has a transparent one or none), else the application's.
  static Brightness brightnessAt(const QWidget& widget);
  // `light` under a light theme in effect at `context`, else `dark`.
  template <class T>
  static const T& switchThemeMode(const QWidget& context, const T& light, const T& dark) {
    return switchThemeMode(brightnessAt(context), light, dark);
  }
  template <class T>
  static const T& switchThemeMode(Brightness brightness, const T& light, const T& dark) {
    return brightness == Brightness::Light ? light : dark;
  }

  // An opaque colour from the last six characters of `code`: every character
  // that is not a hexadecimal digit counts as "f", a shorter text is padded
  // on the left with "f", and any alpha in the code is ignored.
  static QRgb parse(const QString& code);
  // White or black, whichever reads better on `ground` (at least 4.5
  // to 1 on any opaque colour): a letter on a colour made from a code.
  static QRgb textOn(QRgb ground);
};

}  // namespace zw::frame
