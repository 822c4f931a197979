#include "frame/widget/theme.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "frame/widget/app_window.h"
#include "frame/widget/label_padding.h"
#include "support/app_test_support.h"
#include "support/contrast.h"

namespace zw::frame {
namespace {

TEST(SystemColorSchemeTest, WhatTheSystemSaysDecidesLightOrDark) {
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
    EXPECT_TRUE(Theme::styleSheet(row.brightness)
                    .contains(QColor::fromRgba(row.divider).name(QColor::HexArgb)));
  }
}

// The contrast ratio of two opaque colours, as WCAG 2 measures it.
double contrast(QRgb a, QRgb b) { return apptest::contrastRatio(a, b); }

// Every pair of colours a look draws one on the other reads: text at the
// AA level for normal text, outlines and focus marks of controls at the
// level for the parts of controls.
TEST(ThemeTest, EveryColourReadsOnTheSurfacesItIsDrawnOn) {
  constexpr double kText = 4.5;
  constexpr double kControl = 3.0;
  struct Pair {
    const char* name;
    QRgb ThemeColors::*fore;
    QRgb ThemeColors::*back;
    double least;
  };
  const std::vector<Pair> pairs = {
      {"text on window", &ThemeColors::text, &ThemeColors::window, kText},
      {"text on field", &ThemeColors::text, &ThemeColors::base, kText},
      {"text on card", &ThemeColors::text, &ThemeColors::card, kText},
      {"caption on window", &ThemeColors::secondaryText, &ThemeColors::window, kText},
      {"caption on field", &ThemeColors::secondaryText, &ThemeColors::base, kText},
      {"caption on card", &ThemeColors::secondaryText, &ThemeColors::card, kText},
      {"accent on window", &ThemeColors::accentText, &ThemeColors::window, kText},
      {"accent on card", &ThemeColors::accentText, &ThemeColors::card, kText},
      {"error on window", &ThemeColors::error, &ThemeColors::window, kText},
      {"error on field", &ThemeColors::error, &ThemeColors::base, kText},
      {"error on card", &ThemeColors::error, &ThemeColors::card, kText},
      {"button label", &ThemeColors::onPrimary, &ThemeColors::primary, kText},
      {"button label under the pointer", &ThemeColors::onPrimary, &ThemeColors::primaryHover,
       kText},
      {"disabled button label", &ThemeColors::disabledText, &ThemeColors::disabledFill, kText},
      {"disabled text on window", &ThemeColors::disabledText, &ThemeColors::window, kText},
      {"badge count", &ThemeColors::onPrimary, &ThemeColors::badge, kText},
      {"field outline on field", &ThemeColors::border, &ThemeColors::base, kControl},
      {"field outline on window", &ThemeColors::border, &ThemeColors::window, kControl},
      {"focus mark on window", &ThemeColors::focus, &ThemeColors::window, kControl},
      {"focus mark on field", &ThemeColors::focus, &ThemeColors::base, kControl},
      {"checked box on field", &ThemeColors::primary, &ThemeColors::base, kControl},
      {"checked box on window", &ThemeColors::primary, &ThemeColors::window, kControl},
  };
  for (const Brightness look : {Brightness::Light, Brightness::Dark}) {
    const ThemeColors& colors = Theme::colors(look);
    for (const Pair& pair : pairs) {
      EXPECT_GE(contrast(colors.*pair.fore, colors.*pair.back), pair.least)
          << pair.name << (look == Brightness::Light ? " (light)" : " (dark)");
    }
    // What the palette hands to widgets the style sheet does not reach.
    const QPalette palette = Theme::palette(look);
    EXPECT_GE(contrast(palette.color(QPalette::Disabled, QPalette::ButtonText).rgba(),
                       palette.color(QPalette::Disabled, QPalette::Button).rgba()),
              kText);
    EXPECT_GE(contrast(palette.color(QPalette::PlaceholderText).rgba(),
                       palette.color(QPalette::Base).rgba()),
              kText);
  }
  // The measure itself, on pairs whose ratio is known.
  EXPECT_NEAR(contrast(0xFF000000, 0xFFFFFFFF), 21.0, 1e-9);
  EXPECT_NEAR(contrast(0xFF777777, 0xFFFFFFFF), 4.48, 0.01);
  EXPECT_NEAR(contrast(0xFF123456, 0xFF123456), 1.0, 1e-9);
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
  scheme.onPortalSetting("org.freedesktop.appearance", "accent-color", QVariant(1u));
  EXPECT_EQ(window.brightness(), Brightness::Light) << "other settings change nothing";
  scheme.onPortalSetting("org.freedesktop.appearance", "color-scheme",
                         QVariant(before == Brightness::Dark ? 1u : 2u));
}

// Runs `check` in the light look, then in the dark one, and puts the look
// before back.
void inBothLooks(const std::function<void(const ThemeColors&)>& check) {
  const Brightness before = SystemColorScheme::instance().brightness();
  for (const Brightness brightness : {Brightness::Light, Brightness::Dark}) {
    SCOPED_TRACE(brightness == Brightness::Light ? "light" : "dark");
    Theme::apply(brightness);
    check(Theme::colors(brightness));
  }
  Theme::apply(before);
}

// Pixels of exactly `rgb` inside `area` of `image`.
int pixelsOf(const QImage& image, const QRect& area, QRgb rgb) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) count += image.pixel(x, y) == rgb;
  }
  return count;
}

// Whether the pixels of `rgb` in `area` make a shape pointing down: its
// top row wider than its bottom row (a bar or a box would not be).
bool pointsDown(const QImage& image, const QRect& area, QRgb rgb) {
  std::vector<int> rows;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const int n = pixelsOf(image, QRect(area.left(), y, area.width(), 1), rgb);
    if (n > 0) rows.push_back(n);
  }
  return rows.size() >= 3 && rows.front() > rows.back() + 2;
}

// A combo box shows where it opens: an arrow in its drop-down area, of the
// text colour (the disabled text colour when it is off), in both looks, and
// its focus ring stays around it when focused.
TEST(ThemeTest, ComboBoxesDrawTheirArrowInTheLooksTextColour) {
  inBothLooks([](const ThemeColors& c) {
    QWidget window;
    auto* field = new QLineEdit(&window);
    field->setGeometry(10, 10, 200, 36);
    auto* combo = new QComboBox(&window);
    combo->addItems({QStringLiteral("A"), QStringLiteral("B")});
    combo->setGeometry(10, 56, 200, 36);
    window.resize(220, 102);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The drop-down area: the right end of the box, inside its border.
    const QRect dropDown(combo->width() - 24, 4, 20, combo->height() - 8);

    const QImage idle = combo->grab().toImage();
    EXPECT_GE(pixelsOf(idle, dropDown, c.text), 8) << "the arrow, solid in the text colour";
    EXPECT_TRUE(pointsDown(idle, dropDown, c.text)) << "an arrow, not a bar";

    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_TRUE(apptest::waitUntil([&] { return combo->hasFocus(); }));
    const QImage focused = combo->grab().toImage();
    EXPECT_GE(pixelsOf(focused, dropDown, c.text), 8) << "the arrow stays when focused";
    EXPECT_GE(pixelsOf(focused, QRect(0, 0, 3, focused.height()), c.focus), focused.height() / 2)
        << "the focus ring on the left edge";

    combo->setEnabled(false);
    const QImage off = combo->grab().toImage();
    EXPECT_EQ(pixelsOf(off, dropDown, c.text), 0);
    EXPECT_TRUE(pointsDown(off, dropDown, c.disabledText)) << "a disabled box's arrow";
  });
}

// A drop-down's list keeps each name clear of its row's edges, the
// highlighted one too: the rows were as tight as the font, the names
// against the list's left edge and the highlight hugging "전체".
TEST(ThemeTest, ADropDownsNamesSitInsideTheirRows) {
  inBothLooks([](const ThemeColors&) {
    QWidget window;
    auto* combo = new QComboBox(&window);
    combo->addItems({QStringLiteral("전체"), QStringLiteral("ZOR"), QStringLiteral("ETH")});
    combo->setGeometry(10, 10, 90, 36);
    window.resize(220, 240);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(combo, Qt::LeftButton);
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(apptest::waitUntil([&] { return list->isVisible(); }));
    apptest::spin(std::chrono::milliseconds(50));
    const QImage shown = list->viewport()->grab().toImage();
    for (int row = 0; row < combo->count(); ++row) {
      SCOPED_TRACE(combo->itemText(row).toStdString());
      const QRect rect = list->visualRect(combo->model()->index(row, 0));
      const QRgb ground = shown.pixel(rect.left() + 1, rect.center().y());
      // The name's ink: what stands out from the row's own ground.
      QRect ink;
      for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
          if (apptest::contrastRatio(shown.pixel(x, y), ground) >= 3.0) ink |= QRect(x, y, 1, 1);
        }
      }
      ASSERT_FALSE(ink.isEmpty()) << "the name reads on its row";
      EXPECT_GE(ink.left() - rect.left(), 8) << "room at the left";
      EXPECT_GE(ink.top() - rect.top(), 4) << "room above";
      EXPECT_GE(rect.bottom() - ink.bottom(), 4) << "room below";
    }
    combo->hidePopup();
  });
}

// A focused push button is marked by a ring around it and by nothing across
// its label: a mark on the label's bounds crossed the glyphs of a button no
// wider than its text. The window's style rings it in the text colour, and
// so does an own style that keeps the window's border (the join screens',
// the PIN pad's). One that replaces the border and draws no ring (the
// introduction's, an alert's) is marked just inside its edge, in its text's
// colour: the focus colour is lost on a primary fill.
TEST(ThemeTest, AFocusedButtonIsMarkedAroundItsLabelNotAcrossIt) {
  struct Row {
    const char* name;
    const char* styleSheet;
    QMargins unmarked;  // inside these, the button looks as without focus
    int markColumn;     // the first of the two columns the mark fills
    std::optional<QRgb> markColour;  // none: the look's text colour
    // A filled button's ring in the text colour is parted from the fill by
    // a line of the fill's text colour in this column: on a dark
    // background (the PIN pad's) the ring alone did not show.
    std::optional<int> partingColumn;
    bool negative = false;  // the grey of a button that turns a request down
  };
  const Row rows[] = {
      {"the window's style", "", QMargins(8, 4, 8, 4), 0, std::nullopt, 2},
      {"the window's style for a negative button", "", QMargins(8, 4, 8, 4), 0, std::nullopt, 2,
       true},
      {"its own, without a border",
       "QPushButton { background: #503BBB; color: white; border: none; border-radius: 4px;"
       " padding: 10px; }",
       QMargins(6, 6, 6, 6), 2, QColor(Qt::white).rgb(), std::nullopt},
      {"its own, keeping the window's border",
       "QPushButton { font-size: 14px; border-radius: 4px; }", QMargins(8, 4, 8, 4), 0,
       std::nullopt, 2},
  };
  const Brightness before = SystemColorScheme::instance().brightness();
  for (const Brightness brightness : {Brightness::Light, Brightness::Dark}) {
    Theme::apply(brightness);
    const ThemeColors& c = Theme::colors(brightness);
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(brightness == Brightness::Light ? "light, " : "dark, ") + row.name);
      QWidget window;
      auto* field = new QLineEdit(&window);
      field->setGeometry(10, 10, 200, 36);
      auto* button = new QPushButton(QStringLiteral("전액 보내기"), &window);
      button->setStyleSheet(QString::fromUtf8(row.styleSheet));
      button->setProperty("negative", row.negative);
      button->adjustSize();
      button->move(10, 56);
      window.resize(220, 70 + button->height());
      window.show();
      QApplication::setActiveWindow(&window);
      ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
      QTest::mouseClick(field, Qt::LeftButton);
      const QImage idle = button->grab().toImage();
      QTest::keyClick(field, Qt::Key_Tab);
      ASSERT_TRUE(apptest::waitUntil([&] { return button->hasFocus(); }));
      const QImage focused = button->grab().toImage();
      const QRect unmarked = button->rect().marginsRemoved(row.unmarked);
      EXPECT_EQ(focused.copy(unmarked), idle.copy(unmarked)) << "a mark across the label";
      const QRect edge(row.markColumn, 8, 2, button->height() - 16);
      EXPECT_GE(pixelsOf(focused, edge, row.markColour.value_or(c.text)), edge.height())
          << "no mark along its edge";
      if (row.partingColumn) {
        const QRect parting(*row.partingColumn, 10, 1, button->height() - 20);
        EXPECT_EQ(pixelsOf(focused, parting, c.onPrimary), parting.height())
            << "nothing parts the ring from the fill";
      }
    }
  }
  Theme::apply(before);
}

// A flat tool button with a label (the sheets' "Copy") draws its text in
// the look's text colour: the label once came out in a faint grey on the
// light look's sheets.
TEST(ThemeTest, ToolButtonLabelsReadInBothLooks) {
  inBothLooks([](const ThemeColors& c) {
    QWidget window;
    auto* button = new QToolButton(&window);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setText(QStringLiteral("Copy"));
    button->adjustSize();
    window.resize(button->width() + 20, button->height() + 20);
    button->move(10, 10);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Inside the button: a focus ring around it is not its label.
    const QImage image = window.grab(button->geometry().adjusted(3, 3, -3, -3)).toImage();
    EXPECT_GE(apptest::strongestContrast(image, image.rect(), c.window), 4.5)
        << "the label stands out from the window it is drawn on";
  });
}

// A scroll bar shows how far a text runs and where it is: its handle once
// came out in the primary colour on a track of nearly the same, in both
// looks, and could not be told from it. The handle stands out from its
// track and from the window beneath, as a control's edge must (3:1).
TEST(ThemeTest, AScrollBarsHandleStandsOutFromItsTrack) {
  inBothLooks([](const ThemeColors& c) {
    QWidget window;
    window.setAutoFillBackground(true);
    auto* bar = new QScrollBar(Qt::Vertical, &window);
    bar->setRange(0, 1000);
    bar->setPageStep(100);
    bar->setGeometry(10, 10, bar->sizeHint().width(), 300);
    window.resize(40, 320);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage image = window.grab().toImage();
    // The handle is at the top; the track's lower half is empty.
    const QRgb handle = image.pixel(bar->geometry().center().x(), bar->y() + 20);
    const QRgb track = image.pixel(bar->geometry().center().x(), bar->y() + 250);
    EXPECT_GE(apptest::contrastRatio(handle, track), 3.0) << std::hex << handle << " on " << track;
    EXPECT_GE(apptest::contrastRatio(handle, c.window), 3.0) << std::hex << handle;
  });
}

TEST(ThemeTest, TheFontCoversLatinAndKorean) {
  const QFont font = Theme::font();
  const QFontInfo info(font);
  EXPECT_TRUE(info.family().contains("Noto Sans CJK KR")) << info.family().toStdString();
  const QFontMetrics metrics(font);
  EXPECT_TRUE(metrics.inFont(QChar(u'A')));
  EXPECT_TRUE(metrics.inFont(QChar(u'\uC9C0')));  // 지
  EXPECT_EQ(font.pixelSize(), 14);
}

// Wrapped text keeps the room its label was given around it, also when the
// look changes while it shows. Margins set on a label directly were dropped
// when it was first polished at a size smaller than they are, and a Korean
// notice ran from edge to edge of the pane beside the wallet list.
TEST(LabelPaddingTest, WrappedTextStaysInsideThePaddingWhenTheLookChanges) {
  const Brightness before = SystemColorScheme::instance().brightness();
  const QMargins padding(24, 16, 24, 16);
  const QSize size(300, 200);
  for (const QString& text : {QStringLiteral("This wallet's keystore cannot be read, so its coins "
                                             "cannot be shown."),
                              QStringLiteral("이 지갑의 키스토어를 읽을 수 없어 코인을 표시할 수 "
                                             "없습니다.")}) {
    for (const Brightness then : {Brightness::Dark, Brightness::Light}) {
      SCOPED_TRACE(text.toStdString() +
                   (then == Brightness::Dark ? ", then dark" : ", then light"));
      Theme::apply(then == Brightness::Dark ? Brightness::Light : Brightness::Dark);
      // Laid out as a pane lays out its notice: the label has its first,
      // small size when it is polished.
      QWidget window;
      window.resize(size);
      auto* column = new QVBoxLayout(&window);
      column->setContentsMargins(0, 0, 0, 0);
      auto* label = new QLabel(text, &window);
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignCenter);
      padLabel(label, padding);
      column->addWidget(label);
      window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
      Theme::apply(then);
      QCoreApplication::processEvents();
      const QImage image = label->grab().toImage();
      const QRgb ground = image.pixel(0, 0);
      QRect ink;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          if (apptest::contrastRatio(image.pixel(x, y), ground) > 1.5) ink |= QRect(x, y, 1, 1);
        }
      }
      ASSERT_FALSE(ink.isEmpty()) << "nothing drawn";
      EXPECT_GE(ink.left(), padding.left());
      EXPECT_LT(ink.right(), size.width() - padding.right());
      EXPECT_GE(ink.top(), padding.top());
      EXPECT_LT(ink.bottom(), size.height() - padding.bottom());
      EXPECT_GT(ink.height(), QFontMetrics(label->font()).height()) << "the text was not wrapped";
    }
  }
  Theme::apply(before);
}

}  // namespace
}  // namespace zw::frame
