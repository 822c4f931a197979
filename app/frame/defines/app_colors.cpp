/*
 * Supplies the colour swatches and text themes for light and dark looks, and works out colours
 * from what is at hand: a widget's brightness, a colour code, or the text colour for a background.
 * The swatches and themes are function-local statics, built on first use and handed out by
 * reference for the rest of the run. The other functions keep no state.
 */
#include "frame/defines/app_colors.h"

#include <QApplication>
#include <cmath>

namespace zw::frame {

// The position of a key in kShadeKeys is the position of its colour in `shades`, so both must keep
// the same order. An unknown key gives the primary colour.
QRgb ColorSwatch::shade(int key) const {
  for (size_t i = 0; i < kShadeKeys.size(); ++i) {
    if (kShadeKeys[i] == key) return shades[i];
  }
  return primary;
}

const ColorSwatch& AppColors::themeColor() {
  static const ColorSwatch swatch{primaryColor,
                                  {0xFF9F93DA, 0xFF9689D6, 0xFF8576CF, 0xFF7362C9, 0xFF614FC2,
                                   primaryColor, 0xFF4835A8, 0xFF402F96, 0xFF382983, 0xFF302370}};
  return swatch;
}

const ColorSwatch& AppColors::themeColorDark() {
  static const ColorSwatch swatch{
      primaryColorDark,
      {0xFFFAFAFA, 0xFFF5F5F5, 0xFFEEEEEE, 0xFFE0E0E0, 0xFFBDBDBD, 0xFF9E9E9E, primaryColorDark,
       0xFF616161, 0xFF424242, 0xFF212121}};
  return swatch;
}

namespace {
constexpr int kBold = 700;
constexpr int kNormal = 400;
}  // namespace

const TextTheme& AppColors::textTheme() {
  // The rows are positional, so the dark theme must list its styles in the same order.
  static const TextTheme theme{{
      {28, kBold, 0xFF263238},
      {26, kBold, 0xFF37474F},
      {24, kBold, 0xFF455A64},
      {22, kBold, 0xFF546E7A},
      {20, kBold, 0xFF607D8B},
      {18, kBold, 0xFF78909C},
      {16, kBold, 0xFF455A64},
      {16, kBold, 0xFF546E7A},
      {14, kNormal, 0xFF607D8B},
      {12, kNormal, 0xFF78909C},
      {10, kNormal, 0xFF90A4AE},
      {14, kBold, 0xFFECEFF1},
      {14, kBold, 0xFF607D8B},
  }};
  return theme;
}

const TextTheme& AppColors::textThemeDark() {
  static const TextTheme theme{{
      {28, kBold, 0xFFECEFF1},
      {26, kBold, 0xFFCFD8DC},
      {24, kBold, 0xFFB0BEC5},
      {22, kBold, 0xFF90A4AE},
      {20, kBold, 0xFF90A4AE},
      {18, kBold, 0xFF90A4AE},
      {16, kBold, 0xFFCFD8DC},
      {16, kBold, 0xFFB0BEC5},
      {14, kNormal, 0xFFCFD8DC},
      {12, kNormal, 0xFFB0BEC5},
      {10, kNormal, 0xFFECEFF1},
      {14, kBold, 0xFFECEFF1},
      {14, kBold, 0xFF607D8B},
  }};
  return theme;
}

Brightness AppColors::brightnessOf(const QPalette& palette) {
  // Lightness runs from 0 to 255, so 128 splits it in the middle.
  return palette.color(QPalette::Window).lightness() < 128 ? Brightness::Dark : Brightness::Light;
}

Brightness AppColors::brightnessAt(const QWidget& widget) {
  for (const QWidget* w = &widget; w != nullptr; w = w->parentWidget()) {
    // A style sheet's "background: transparent" leaves no brush at all,
    // whose colour reads as opaque black.
    const QBrush& window = w->palette().brush(QPalette::Window);
    // A translucent window colour is passed over as well, because what shows there depends on the
    // parents behind it.
    if (window.style() != Qt::NoBrush && window.color().alpha() == 255) {
      return brightnessOf(w->palette());
    }
  }
  // No widget up to the top level paints an opaque ground, so the application's palette decides.
  return brightnessOf(QApplication::palette());
}

// Accepts any string and always gives an opaque colour. Only the last six characters count, so
// "#1A2B3C" loses its "#" and an eight-digit code its first two digits.
QRgb AppColors::parse(const QString& code) {
  QString digits = code.size() > 6 ? code.right(6) : code;
  for (QChar& c : digits) {
    const char16_t u = c.unicode();
    const bool hex = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
    if (!hex) c = QLatin1Char('f');
  }
  // Short codes are filled with "f" on the left: "12" reads as "ffff12", and an empty one as
  // white. The conversion below therefore always gets six hexadecimal digits.
  digits = digits.rightJustified(6, QLatin1Char('f'));
  return 0xFF000000u | digits.toUInt(nullptr, 16);
}

QRgb AppColors::textOn(QRgb ground) {
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  // Relative luminance as WCAG defines it, from 0 for black to 1 for white; the channels must be
  // made linear before they are weighted.
  const double luminance = 0.2126 * linear(qRed(ground)) + 0.7152 * linear(qGreen(ground)) +
                           0.0722 * linear(qBlue(ground));
  // Above this, black gives more contrast than white: (1 + 0.05) / (L + 0.05)
  // equals (L + 0.05) / (0 + 0.05) at L = sqrt(1.05 * 0.05) - 0.05.
  return luminance > std::sqrt(1.05 * 0.05) - 0.05 ? 0xFF000000 : 0xFFFFFFFF;
}

}  // namespace zw::frame
