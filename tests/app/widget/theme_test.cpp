/*
 * Checks how a system hint becomes a light or dark brightness, how that brightness picks the
 * palette, divider and style sheet colours, and how a started window follows a change. The first
 * test calls the mappings from a GTK theme name and a portal number directly; the window test
 * sends such portal numbers through the shared SystemColorScheme instance and reads the outcome
 * from the window and its current page. As that instance is shared, the window test ends by
 * putting back the brightness it found.
 */
#include "widget/theme.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include "widget/app_window.h"

namespace zw::frame {
namespace {

TEST(SystemColorSchemeTest, WhatTheSystemSaysDecidesLightOrDark) {
  // A name without the ":dark" suffix gives nullopt rather than Light, so a missing hint stays
  // distinct from a light one; a bare "dark" lacks the colon.
  const std::vector<std::pair<QString, std::optional<Brightness>>> gtk = {
      {"Adwaita:dark", Brightness::Dark},
      {"Adwaita:DARK", Brightness::Dark},
      {"Adwaita", std::nullopt},
      {"dark", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [theme, brightness] : gtk) {
    EXPECT_EQ(SystemColorScheme::fromGtkTheme(theme), brightness) << theme.toStdString();
  }
  EXPECT_EQ(SystemColorScheme::fromPortal(0), std::nullopt);
  EXPECT_EQ(SystemColorScheme::fromPortal(1), Brightness::Dark);
  EXPECT_EQ(SystemColorScheme::fromPortal(2), Brightness::Light);
  EXPECT_EQ(SystemColorScheme::fromPortal(7), std::nullopt);
}

TEST(ThemeTest, BothLooksAreBuiltFromTheirColourSets) {
  struct Row {
    Brightness brightness;
    QRgb window, highlight, divider;
  };
  const std::vector<Row> table = {
      {Brightness::Light, AppColors::backgroundColor, AppColors::primaryColor, 0xFFE0E0E0},
      {Brightness::Dark, AppColors::backgroundColorDark, AppColors::primaryColorDark, 0xFF616161},
  };
  for (const Row& row : table) {
    const QPalette palette = Theme::palette(row.brightness);
    EXPECT_EQ(palette.color(QPalette::Window).rgba(), row.window);
    EXPECT_EQ(palette.color(QPalette::Highlight).rgba(), row.highlight);
    EXPECT_EQ(Theme::dividerColor(row.brightness).rgba(), row.divider);
    EXPECT_EQ(AppColors::brightnessOf(palette), row.brightness);
    // QColor::name writes lower-case #aarrggbb and contains is case-sensitive by default, so the
    // light sheet must spell its divider as #ffe0e0e0, alpha included.
    EXPECT_TRUE(Theme::styleSheet(row.brightness)
                    .contains(QColor::fromRgba(row.divider).name(QColor::HexArgb)));
  }
}

TEST(ThemeTest, TheWindowFollowsTheSystemBetweenLightAndDark) {
  AppWindow window(RouteTable{{"/", [] { return new QWidget; }}});
  window.start();
  SystemColorScheme& scheme = SystemColorScheme::instance();
  const Brightness before = scheme.brightness();
  scheme.onPortalSetting("org.freedesktop.appearance", "color-scheme", QVariant(1u));
  EXPECT_EQ(window.brightness(), Brightness::Dark);
  QWidget* page = window.navigator().currentWidget();
  EXPECT_EQ(AppColors::switchThemeMode(*page, AppColors::primaryColor, AppColors::primaryColorDark),
            AppColors::primaryColorDark)
      << "every screen sees the dark colour set";
  scheme.onPortalSetting("org.freedesktop.appearance", "color-scheme", QVariant(2u));
  EXPECT_EQ(window.brightness(), Brightness::Light);
  EXPECT_EQ(AppColors::switchThemeMode(*page, AppColors::primaryColor, AppColors::primaryColorDark),
            AppColors::primaryColor);
  // The value 1 would mean dark under color-scheme, so a handler that ignored the key would fail
  // here.
  scheme.onPortalSetting("org.freedesktop.appearance", "accent-color", QVariant(1u));
  EXPECT_EQ(window.brightness(), Brightness::Light) << "other settings change nothing";
  scheme.onPortalSetting("org.freedesktop.appearance", "color-scheme",
                         QVariant(before == Brightness::Dark ? 1u : 2u));
}

TEST(ThemeTest, TheFontCoversLatinAndKorean) {
  const QFont font = Theme::font();
  const QFontInfo info(font);
  // QFontInfo describes the font actually matched, not the one asked for, so this fails where the
  // family is not available.
  EXPECT_TRUE(info.family().contains("Noto Sans CJK KR")) << info.family().toStdString();
  const QFontMetrics metrics(font);
  EXPECT_TRUE(metrics.inFont(QChar(u'A')));
  EXPECT_TRUE(metrics.inFont(QChar(u'\uC9C0')));  // 지
  EXPECT_EQ(font.pixelSize(), 14);
}

}  // namespace
}  // namespace zw::frame
