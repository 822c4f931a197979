#include "frame/defines/app_colors.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <vector>

#include "support/app_test_support.h"

namespace zw::frame {
namespace {

TEST(AppColorsTest, ParseKeepsTheLastSixHexDigitsAndIsAlwaysOpaque) {
  const std::pair<const char*, QRgb> cases[] = {
      {"#1a2b3c", 0xFF1A2B3C}, {"1a2b3c", 0xFF1A2B3C},
      {"abc", 0xFFFFFABC},     {"", 0xFFFFFFFF},
      {"zz", 0xFFFFFFFF},      {"80112233", 0xFF112233},
      {"12g456", 0xFF12F456},  {"0x00ff00", 0xFF00FF00},
      {"#FFFFFF", 0xFFFFFFFF}, {"0x5ad7c2e3f9", 0xFFC2E3F9},
      {"한글", 0xFFFFFFFF},
  };
  for (const auto& [code, color] : cases) {
    EXPECT_EQ(AppColors::parse(QString::fromUtf8(code)), color) << code;
  }
}

// A letter on a wallet's colour (made from its key's hash) reads on any
// colour the hash can give: a white one once stood on a light cyan.
TEST(AppColorsTest, TheTextOnAColourReadsOnEveryColour) {
  double weakest = 21;
  for (int red = 0; red <= 255; red += 15) {
    for (int green = 0; green <= 255; green += 15) {
      for (int blue = 0; blue <= 255; blue += 15) {
        const QRgb ground = qRgb(red, green, blue);
        weakest = std::min(weakest, apptest::contrastRatio(AppColors::textOn(ground), ground));
      }
    }
  }
  EXPECT_GE(weakest, 4.5);
  EXPECT_EQ(AppColors::textOn(qRgb(0xa0, 0xf0, 0xf0)), 0xFF000000u) << "light cyan";
  EXPECT_EQ(AppColors::textOn(AppColors::primaryColor), 0xFFFFFFFFu);
}

TEST(AppColorsTest, SwatchesCarryTheirPrimaryAtTheirOwnShade) {
  EXPECT_EQ(AppColors::themeColor().shade(500), AppColors::primaryColor);
  EXPECT_EQ(AppColors::themeColorDark().shade(600), AppColors::primaryColorDark);
  EXPECT_EQ(AppColors::themeColorDark().shade(700), 0xFF616161u);
  EXPECT_EQ(AppColors::themeColor().shade(50), 0xFF9F93DAu);
  EXPECT_EQ(AppColors::themeColor().shade(450), AppColors::primaryColor);  // not a shade key
  // Lighter shades first: each swatch darkens from 50 to 900.
  for (const ColorSwatch* swatch : {&AppColors::themeColor(), &AppColors::themeColorDark()}) {
    for (size_t i = 1; i < swatch->shades.size(); ++i) {
      EXPECT_GT(QColor(swatch->shades[i - 1]).lightness(), QColor(swatch->shades[i]).lightness())
          << ColorSwatch::kShadeKeys[i];
    }
  }
}

TEST(AppColorsTest, ThePatternsBlueOfThePaletteIsFullyTransparent) {
  EXPECT_EQ(qAlpha(AppColors::colorPattensBlue), 0);
  EXPECT_EQ(qAlpha(AppColors::transparencyColor), 0);
  EXPECT_EQ(qAlpha(AppColors::colorNeroA85), 0xD9);
}

TEST(AppColorsTest, SwitchThemeModeFollowsThePaletteInEffectAtTheWidget) {
  QWidget widget;
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(AppColors::backgroundColorDark));
  widget.setPalette(dark);
  EXPECT_EQ(
      AppColors::switchThemeMode(widget, AppColors::primaryColor, AppColors::primaryColorDark),
      0xFF737373u);
  QWidget child(&widget);  // inherits the dark palette
  EXPECT_EQ(AppColors::brightnessOf(child.palette()), Brightness::Dark);

  QPalette light;
  light.setColor(QPalette::Window, QColor(AppColors::backgroundColor));
  widget.setPalette(light);
  EXPECT_EQ(
      AppColors::switchThemeMode(widget, AppColors::primaryColor, AppColors::primaryColorDark),
      0xFF503BBBu);
  const TextTheme& theme =
      AppColors::switchThemeMode(widget, AppColors::textTheme(), AppColors::textThemeDark());
  EXPECT_EQ(&theme, &AppColors::textTheme());
  EXPECT_EQ(AppColors::style(theme, TextRole::Headline1).size, 28);
  EXPECT_EQ(AppColors::style(AppColors::textThemeDark(), TextRole::Caption).color, 0xFFECEFF1u);
}

// A widget between the screen and a card that draws no background of its
// own (a scroll area under "background: transparent", a viewport with a
// see-through colour) says nothing of the look: the first opaque colour
// outwards does.
TEST(AppColorsTest, TheLookAtAWidgetSkipsSeeThroughAncestors) {
  struct Case {
    const char* name;
    QBrush between;
    Brightness expected;
  };
  const std::vector<Case> table = {
      {"no brush", QBrush(Qt::NoBrush), Brightness::Light},
      {"a transparent colour", QBrush(QColor(0, 0, 0, 0)), Brightness::Light},
      {"a half-transparent dark colour", QBrush(QColor(0, 0, 0, 128)), Brightness::Light},
      {"an opaque dark colour", QBrush(QColor(AppColors::backgroundColorDark)), Brightness::Dark},
  };
  for (const Case& c : table) {
    QWidget screen;
    QPalette light;
    light.setColor(QPalette::Window, QColor(AppColors::backgroundColor));
    screen.setPalette(light);
    QWidget between(&screen);
    QPalette see = between.palette();
    see.setBrush(QPalette::Window, c.between);
    between.setPalette(see);
    QWidget card(&between);
    EXPECT_EQ(AppColors::brightnessAt(card), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace zw::frame
