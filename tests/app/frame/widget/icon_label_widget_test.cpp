/*
 * Builds icon-and-label items from an Options value and checks what the resulting widgets show and
 * report. The first tests set the item's own value against the group's value and read back the
 * selection, the icon's size and the label's style. Others measure geometry, rendered pixels and
 * the values handed to the tap callback. The last one puts the item in a real window and moves
 * focus by keyboard, because the focus mark can be judged only from the painted picture.
 */
#include "frame/widget/icon_label_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "frame/widget/theme.h"
#include "support/app_test_support.h"

namespace zw::frame {
namespace {

// Shared starting point for the tests: a 20 px icon, a label and no onTap, so an item takes no
// focus unless a test adds a callback. Leaving out the group gives nullopt, which differs from a
// group that holds some other value.
IconLabelWidget::Options item(QVariant value, std::optional<QVariant> group = std::nullopt) {
  IconLabelWidget::Options o;
  o.icon = std::make_shared<IconContent>(Glyph::Wallet, QColor(Qt::black), 20);
  o.label = "wallet";
  o.value = std::move(value);
  o.groupValue = std::move(group);
  return o;
}

TEST(IconLabelWidgetTest, SelectedOnlyWhenTheGroupNamesItsValue) {
  const std::vector<std::tuple<QVariant, std::optional<QVariant>, bool>> table = {
      {QVariant(1), std::nullopt, false},  // no group value: never selected
      {QVariant(1), QVariant(2), false},
      {QVariant(1), QVariant(1), true},
      {QVariant("tab"), QVariant("tab"), true},
  };
  for (const auto& [value, group, selected] : table) {
    IconLabelWidget widget(item(value, group));
    EXPECT_EQ(widget.isSelected(), selected) << value.toString().toStdString();
  }
}

TEST(IconLabelWidgetTest, ASelectedItemShowsItsSelectedIconAndStyle) {
  auto options = item(QVariant(1), QVariant(1));
  options.selectedIcon = std::make_shared<IconContent>(Glyph::Check, QColor(Qt::red), 30);
  IconLabelWidget widget(options);
  EXPECT_EQ(widget.imageWidget()->size(), QSize(30, 30)) << "the selected icon";
  // An untouched QLabel supplies the expected font size, so the check holds whatever default font
  // the machine has.
  const QFont plain = QLabel().font();
  EXPECT_EQ(widget.labelWidget()->font().pixelSize(), plain.pixelSize())
      << "no selected style: the default one";

  options.selectedLabelStyle = TextStyle{18, 700, 0xFF503BBB};
  widget.setGroupValue(QVariant(1));
  IconLabelWidget styled(options);
  EXPECT_EQ(styled.labelWidget()->font().pixelSize(), 18);
  EXPECT_EQ(styled.labelWidget()->palette().color(QPalette::WindowText), QColor(0xFF503BBB));
  // The item's value stays 1 while the group moves to 2, so a widget already built has to drop its
  // selection and return to the 20 px icon.
  styled.setGroupValue(QVariant(2));
  EXPECT_EQ(styled.imageWidget()->size(), QSize(20, 20)) << "back to the normal icon";
}

TEST(IconLabelWidgetTest, OrderDirectionAndSpacingPlaceIconAndLabel) {
  struct Row {
    Qt::Orientation direction;
    ContentOrder order;
    int spacing;
  };
  // Each direction is paired with both orders, and with both a zero and a non-zero spacing.
  const std::vector<Row> table = {{Qt::Vertical, ContentOrder::ICON_FIRST, 0},
                                  {Qt::Vertical, ContentOrder::LABEL_FIRST, 6},
                                  {Qt::Horizontal, ContentOrder::ICON_FIRST, 4},
                                  {Qt::Horizontal, ContentOrder::LABEL_FIRST, 0}};
  for (const Row& row : table) {
    auto options = item(QVariant(1));
    options.direction = row.direction;
    options.contentOrder = row.order;
    options.spacing = row.spacing;
    IconLabelWidget widget(options);
    // At exactly the hinted size the layout has no spare room to share out, which could otherwise
    // widen the gap measured below.
    widget.resize(widget.sizeHint());
    widget.show();
    const QRect image = widget.imageWidget()->geometry();
    const QRect label = widget.labelWidget()->geometry();
    const QRect& first = row.order == ContentOrder::ICON_FIRST ? image : label;
    const QRect& second = row.order == ContentOrder::ICON_FIRST ? label : image;
    if (row.direction == Qt::Vertical) {
      // QRect::bottom() is the last row inside the rectangle, hence the extra 1: an icon at top 0
      // and 20 high has bottom 19, and with spacing 6 the label starts at 26, so 26 - 19 - 1 = 6.
      EXPECT_EQ(second.top() - first.bottom() - 1, row.spacing);
    } else {
      EXPECT_EQ(second.left() - first.right() - 1, row.spacing);
    }
  }
}

TEST(IconLabelWidgetTest, ContentsDrawAtTheirSize) {
  QWidget parent;
  const IconContent glyph(Glyph::Copy, std::nullopt, 12);
  EXPECT_EQ(glyph.size(), QSizeF(12, 12));
  EXPECT_EQ(glyph.type(), ImageContentType::ICONS);
  QWidget* drawn = glyph.makeWidget(&parent);
  EXPECT_EQ(drawn->size(), QSize(12, 12));

  const ImageContent box(ImageContentType::ICONS, "", QSizeF(10, 6), QColor(Qt::magenta));
  QWidget* plain = box.makeWidget(&parent);
  EXPECT_EQ(plain->size(), QSize(10, 6));
  // grab() renders the widget without its being shown; the pixel read next is the middle of the 10
  // x 6 box, away from its edges.
  const QImage picture = plain->grab().toImage();
  EXPECT_EQ(picture.pixelColor(5, 3), QColor(Qt::magenta)) << "a plain box of its colour";
}

TEST(IconLabelWidgetTest, TapsReachTheCallerWithTheValueByMouseOrKey) {
  std::vector<QVariant> taps;
  auto options = item(QVariant("copy"));
  options.onTap = [&](const QVariant& v) { taps.push_back(v); };
  IconLabelWidget widget(options);
  widget.resize(80, 60);
  widget.show();
  // One click, one Space and one Return must each append the item's value, which makes the three
  // equal entries expected below.
  QTest::mouseClick(&widget, Qt::LeftButton);
  widget.setFocus();
  QTest::keyClick(&widget, Qt::Key_Space);
  QTest::keyClick(&widget, Qt::Key_Return);
  EXPECT_EQ(taps, std::vector<QVariant>(3, QVariant("copy")));
  EXPECT_EQ(widget.focusPolicy(), Qt::StrongFocus);

  IconLabelWidget still(item(QVariant("x")));
  EXPECT_EQ(still.focusPolicy(), Qt::NoFocus) << "without onTap it takes no taps";
  EXPECT_EQ(widget.labelWidget()->textFormat(), Qt::PlainText);
}

TEST(IconLabelWidgetTest, TheFocusMarkStaysAroundWhatATallTabShows) {
  // A rail's tab gets an equal share of the window's height: the mark that
  // says keys act on it surrounds its icon and label, not half the window.
  const Brightness lookBefore = SystemColorScheme::instance().brightness();
  for (const Brightness look : {Brightness::Light, Brightness::Dark}) {
    SCOPED_TRACE(look == Brightness::Light ? "light" : "dark");
    Theme::apply(look);
    QWidget window;
    auto* before = new QPushButton(QStringLiteral("before"), &window);
    // The button starts at x = 70, clear of the tab's 64 px width, so the two do not overlap.
    before->setGeometry(70, 10, 80, 30);
    auto options = item(QVariant(1));
    options.onTap = [](const QVariant&) {};
    auto* tab = new IconLabelWidget(options, &window);
    tab->setGeometry(0, 0, 64, 450);
    window.resize(160, 450);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::TabFocusReason);
    // A real Tab key press gives the item its focus with the keyboard's focus reason, as a user
    // would; setFocus() would pass a different one by default.
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(apptest::waitUntil([&] { return tab->hasFocus(); }));

    const QColor focus = QColor::fromRgba(Theme::colors(look).focus);
    const QImage picture = tab->grab().toImage();
    // Starts null and grows to the bounding box of the pixels that match the focus colour exactly;
    // blended edge pixels do not count.
    QRect marked;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        if (picture.pixelColor(x, y) == focus) marked |= QRect(x, y, 1, 1);
      }
    }
    const QRect shown = tab->imageWidget()->geometry().united(tab->labelWidget()->geometry());
    EXPECT_TRUE(marked.contains(shown)) << "the mark surrounds the icon and the label";
    // The mark may reach at most 14 px beyond the contents at the sides and 8 px above and below,
    // so contents 40 px high allow a mark of 56 px.
    EXPECT_TRUE(shown.adjusted(-14, -8, 14, 8).contains(marked))
        << "and stays close to them: marked " << marked.height() << " px of the tab's 450";
  }
  // The theme outlives this test and the loop ends on dark, so the look read at the start is put
  // back for the tests that follow.
  Theme::apply(lookBefore);
}

}  // namespace
}  // namespace zw::frame
