/*
 * Checks a splash's radius, opacity, centre and clip at millisecond timestamps that the tests pass
 * in, so no real time has to go by. A splash gets its start time when it is made, and confirm or
 * cancel changes how it goes on from the given moment. The growth time is set through static calls
 * and outlasts a test, so each test sets it before it makes a splash.
 */
#include "frame/widget/variable_ink_splash.h"

#include <gtest/gtest.h>

namespace zw::frame {
namespace {

using namespace std::chrono_literals;

VariableInkSplash::Params contained(QPointF at, QSizeF box) {
  VariableInkSplash::Params p;
  p.position = at;
  p.box = box;
  p.color = QColor::fromRgba(0x66C8C8C8);
  return p;
}

TEST(VariableInkSplashTest, AHeldPressReachesItsRadiusInTheConfiguredTime) {
  VariableInkSplash::overrideSplashFactory(1000ms);
  const VariableInkSplash standard(contained({0, 0}, {30, 40}), 0);
  EXPECT_DOUBLE_EQ(standard.radius(500), 25);  // halfway through a second

  VariableInkSplash::androidSplashFactory();
  EXPECT_EQ(VariableInkSplash::splashDuration(), 150ms);
  const VariableInkSplash quick(contained({0, 0}, {30, 40}), 1000);
  EXPECT_DOUBLE_EQ(quick.targetRadius(), 50);  // to the farthest corner
  const std::vector<std::pair<double, double>> table = {
      {1000, 0}, {1075, 25}, {1150, 50}, {2000, 50}};
  for (const auto& [at, radius] : table) EXPECT_DOUBLE_EQ(quick.radius(at), radius) << at;
  EXPECT_EQ(quick.alpha(5000), 0x66) << "a held press does not fade";
}

TEST(VariableInkSplashTest, AConfirmedTapGrowsAPixelAMillisecondAndFadesIn200) {
  VariableInkSplash::androidSplashFactory();
  VariableInkSplash tap(contained({0, 0}, {100, 0}), 0);
  EXPECT_DOUBLE_EQ(tap.targetRadius(), 100);
  tap.confirm(0);
  // Opacity starts at 0x66, which is 102, and falls evenly over 200 ms: at 40 ms 102 * 0.8 = 81.6
  // gives 82, at 100 ms it is 51.
  const std::vector<std::tuple<double, double, int>> table = {
      {0, 0, 0x66}, {40, 40, 82}, {100, 100, 51}, {200, 100, 0}, {400, 100, 0}};
  for (const auto& [at, radius, alpha] : table) {
    EXPECT_DOUBLE_EQ(tap.radius(at), radius) << at;
    EXPECT_EQ(tap.alpha(at), alpha) << at;
  }
  EXPECT_TRUE(tap.isDone(200));

  // Confirmed halfway through the growth: the rest at one pixel per ms.
  VariableInkSplash held(contained({0, 0}, {100, 0}), 0);
  // At 75 of 150 ms the radius is 50 of 100. The other 50 pixels then take 50 ms, so full size
  // comes at 125 instead of 150.
  held.confirm(75);
  EXPECT_DOUBLE_EQ(held.radius(75), 50);
  EXPECT_DOUBLE_EQ(held.radius(100), 75);
  EXPECT_DOUBLE_EQ(held.radius(125), 100);
}

TEST(VariableInkSplashTest, ACancelledPressStopsGrowingAndFades) {
  VariableInkSplash::androidSplashFactory();
  VariableInkSplash press(contained({0, 0}, {30, 40}), 0);
  // Cancelled halfway, the radius stays at 25 and the 200 ms fade runs from 75: at 175 half of 102
  // is left, and at 275 the splash is done.
  press.cancel(75);
  EXPECT_DOUBLE_EQ(press.radius(75), 25);
  EXPECT_DOUBLE_EQ(press.radius(150), 25);
  EXPECT_EQ(press.alpha(175), 0x33);
  EXPECT_TRUE(press.isDone(275));
}

TEST(VariableInkSplashTest, AnUncontainedWellGets35AndMovesToTheMiddle) {
  VariableInkSplash::androidSplashFactory();
  VariableInkSplash::Params p = contained({0, 0}, {40, 40});
  p.containedInkWell = false;
  const VariableInkSplash icon(p, 0);
  EXPECT_DOUBLE_EQ(icon.targetRadius(), VariableInkSplash::kUncontainedRadius);
  EXPECT_EQ(icon.clip(), std::nullopt);
  EXPECT_EQ(icon.center(0), QPointF(0, 0));
  EXPECT_EQ(icon.center(75), QPointF(10, 10));
  EXPECT_EQ(icon.center(150), QPointF(20, 20));

  p.radius = 12.5;
  EXPECT_DOUBLE_EQ(VariableInkSplash(p, 0).targetRadius(), 12.5) << "a given radius wins";
  VariableInkSplash::Params r = contained({5, 5}, {100, 100});
  // From (5, 5) the corners of this rectangle are sqrt(50), about 7.07, away, which rounds up to
  // 8. The 100 by 100 box would give a far larger radius.
  r.rect = QRectF(0, 0, 10, 10);
  const VariableInkSplash clipped(r, 0);
  EXPECT_DOUBLE_EQ(clipped.targetRadius(), 8) << "ceil of the distance inside the rectangle";
  EXPECT_EQ(clipped.clip(), QRectF(0, 0, 10, 10));
}

}  // namespace
}  // namespace zw::frame
