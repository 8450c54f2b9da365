#include "meeting/whiteboard/views/ui_base/wb_shape_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "meeting/whiteboard/views/ui_base/skia_pump_factories.h"
#include "meeting/whiteboard/views/ui_base/tests/support/qt_test_environment.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"
#include "meeting/whiteboard/views/ui_base/wb_pump_registry.h"

namespace wb {
namespace uibase {
namespace {

TEST(WbShapeDrawingTest, PointLists) {
  EXPECT_EQ(HandleRect({10, 10}), gfx::Rect(7, 7, 6, 6));
  EXPECT_EQ(RhombusPoints({0, 0, 11, 7}),
            (std::vector<gfx::Point>{{0, 3}, {5, 0}, {11, 3}, {5, 7}}));
  const struct {
    gfx::Point from;
    gfx::Point to;
    std::vector<gfx::Point> polygon;
  } kCases[] = {
      {{0, 0}, {100, 0}, {{100, -24}, {100, 24}, {0, 24}, {0, -24}}},
      {{0, 0}, {0, 50}, {{24, 50}, {-24, 50}, {-24, 0}, {24, 0}}},
      // 45 degrees: 24 / sqrt 2 = 16.97, truncated.
      {{0, 0}, {10, 10}, {{26, -6}, {-6, 26}, {-16, 16}, {16, -16}}},
      // Length 0: no direction, the point itself.
      {{5, 5}, {5, 5}, {{5, 5}, {5, 5}, {5, 5}, {5, 5}}},
      // At the 32-bit limits the offsets saturate.
      {{std::numeric_limits<int>::max(), 0},
       {std::numeric_limits<int>::max(), 10},
       {{std::numeric_limits<int>::max(), 10},
        {std::numeric_limits<int>::max() - 24, 10},
        {std::numeric_limits<int>::max() - 24, 0},
        {std::numeric_limits<int>::max(), 0}}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(LineHitPolygon(c.from, c.to), c.polygon)
        << c.from.ToString() << " " << c.to.ToString();
  }
}

TEST(WbShapeDrawingTest, ArrowHeadsAndFuzzyEquality) {
  gfx::PointF first, second;
  ASSERT_TRUE(ArrowHeadPoints({0, 0}, {100, 0}, &first, &second));
  EXPECT_NEAR(first.x(), 91.34f, 0.01f);
  EXPECT_NEAR(first.y(), 5.0f, 0.01f);
  EXPECT_NEAR(second.x(), 91.34f, 0.01f);
  EXPECT_NEAR(second.y(), -5.0f, 0.01f);
  // Pointing down: the head opens upwards around x 0.
  ASSERT_TRUE(ArrowHeadPoints({0, 0}, {0, 100}, &first, &second));
  EXPECT_NEAR(first.y(), 91.34f, 0.01f);
  EXPECT_NEAR(second.y(), 91.34f, 0.01f);
  EXPECT_NEAR(std::abs(first.x()), 5.0f, 0.01f);
  EXPECT_NEAR(first.x(), -second.x(), 0.01f);
  EXPECT_FALSE(ArrowHeadPoints({7, 7}, {7, 7}, &first, &second));

  EXPECT_TRUE(FuzzyEqual(0, 0));
  EXPECT_FALSE(FuzzyEqual(1e-30f, 0));
  EXPECT_TRUE(FuzzyEqual(100000, 100000.5f));
  EXPECT_FALSE(FuzzyEqual(1, 1.001f));
}

class WbShapePixelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureGuiApplication();
    SetCanvasPumpFactory(&canvas_);
    SetImagePumpFactory(&image_);
  }
  void TearDown() override {
    SetCanvasPumpFactory(nullptr);
    SetImagePumpFactory(nullptr);
  }

  SkiaWbCanvasPumpFactory canvas_;
  SkiaWbImagePumpFactory image_;
};

uint32_t ShapePixel(const WbImage& image, int x, int y) {
  uint32_t value = 0;
  std::memcpy(&value, image.GetConstPixelRow(y) + x * 4, 4);
  return value;
}

constexpr uint32_t kGrey = 0xFF808080u;
constexpr uint32_t kGreen = 0xFF008000u;  // named colour 14
constexpr uint32_t kHandleWhite = 0xFFFFFFFFu;

TEST_F(WbShapePixelsTest, ResizeHandlesAreWhiteSquaresOutlinedInTheColour) {
  WbImage image(128, 80);
  image.Fill(WbColor(kGrey));
  {
    WbCanvas canvas(image);
    DrawResizeHandles(canvas, gfx::Rect(10, 10, 100, 50), WbColor::Named(14));
  }
  // Every handle's top-left, as the rectangle's corners and edge middles
  // give them.
  const gfx::Point kHandles[] = {{7, 7},  {107, 7}, {7, 57},   {107, 57},
                                 {7, 32}, {57, 7},  {107, 32}, {57, 57}};
  std::vector<bool> covered(128 * 80, false);
  for (const gfx::Point& h : kHandles) {
    // The outline's left and top edges, and a white inside.
    for (int i = 1; i < 6; ++i) {
      EXPECT_EQ(ShapePixel(image, h.x(), h.y() + i), kGreen) << h.ToString();
      EXPECT_EQ(ShapePixel(image, h.x() + i, h.y()), kGreen) << h.ToString();
    }
    for (int y = 1; y < 5; ++y)
      for (int x = 1; x < 5; ++x)
        EXPECT_EQ(ShapePixel(image, h.x() + x, h.y() + y), kHandleWhite)
            << h.ToString();
    for (int y = 0; y <= 6; ++y)
      for (int x = 0; x <= 6; ++x)
        covered[(h.y() + y) * 128 + h.x() + x] = true;
  }
  // Nothing else is drawn.
  int stray = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 128; ++x)
      if (!covered[y * 128 + x] && ShapePixel(image, x, y) != kGrey)
        ++stray;
  EXPECT_EQ(stray, 0);
}

TEST_F(WbShapePixelsTest, EdgeAndEndpointHandlesAndShapes) {
  WbImage image(64, 64);
  image.Fill(WbColor(kGrey));
  WbPaintState red;
  red.SetPen(WbPen(WbColor(0xFFFF0000u)));
  red.SetBrush(WbBrush::Named(7));
  {
    WbCanvas canvas(image);
    DrawEdgeHandles(canvas, gfx::Rect(10, 10, 20, 20), WbColor::Named(14));
    DrawEndpointHandles(canvas, {50, 10}, {50, 50}, WbColor::Named(14), true);
    DrawRhombus(canvas, gfx::Rect(34, 20, 10, 10), red);
    // Equal ends draw nothing, not even a dot.
    DrawArrowLine(canvas, {5, 60}, {5, 60}, red);
  }
  // No corner handle.
  EXPECT_EQ(ShapePixel(image, 9, 9), kGrey);
  EXPECT_EQ(ShapePixel(image, 10, 20), kHandleWhite);  // left middle
  EXPECT_EQ(ShapePixel(image, 20, 10), kHandleWhite);  // top middle
  // Round end handles: white centre, corner of their square left alone.
  EXPECT_EQ(ShapePixel(image, 50, 10), kHandleWhite);
  EXPECT_EQ(ShapePixel(image, 47, 7), kGrey);
  EXPECT_EQ(ShapePixel(image, 50, 50), kHandleWhite);
  // The rhombus: its middle filled, its bounding box's corners not.
  EXPECT_EQ(ShapePixel(image, 39, 25), 0xFFFF0000u);
  EXPECT_EQ(ShapePixel(image, 34, 20), kGrey);
  EXPECT_EQ(ShapePixel(image, 43, 29), kGrey);
  for (int y = 56; y < 64; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(ShapePixel(image, x, y), kGrey);
}

TEST_F(WbShapePixelsTest, ArrowLineDrawsShaftAndHead) {
  WbImage image(64, 32);
  image.Fill(WbColor(kGrey));
  WbPaintState pen;
  pen.SetPen(WbPen(WbColor(0xFF0000FFu)));
  {
    WbCanvas canvas(image);
    DrawArrowLine(canvas, {4, 16}, {54, 16}, pen);
  }
  EXPECT_EQ(ShapePixel(image, 20, 16), 0xFF0000FFu);
  // Head strokes start 8.66 back and 5 to either side of the tip: column 46
  // has ink near rows 11 and 21 and none between.
  const auto ink_in_column = [&](int x, int top, int bottom) {
    for (int y = top; y <= bottom; ++y)
      if (ShapePixel(image, x, y) == 0xFF0000FFu)
        return true;
    return false;
  };
  EXPECT_TRUE(ink_in_column(46, 10, 12));
  EXPECT_TRUE(ink_in_column(46, 20, 22));
  EXPECT_FALSE(ink_in_column(46, 13, 15));
  EXPECT_FALSE(ink_in_column(46, 17, 19));
  EXPECT_FALSE(ink_in_column(44, 0, 15));
  EXPECT_EQ(ShapePixel(image, 40, 11), kGrey);
  EXPECT_EQ(ShapePixel(image, 58, 16), kGrey);
}

// A wide arrow's head grows with its pen, so that the shaft does not hide
// it: a 7-pixel pen draws strokes 35 long, whose ends lie 30.3 back and
// 17.5 to either side of the tip.
TEST_F(WbShapePixelsTest, AWideArrowsHeadScalesWithItsPen) {
  EXPECT_EQ(ArrowHeadLength(1.0f), 10.0f);
  EXPECT_EQ(ArrowHeadLength(7.0f), 35.0f);
  EXPECT_EQ(ArrowHeadLength(-3.0f), 10.0f);
  EXPECT_EQ(ArrowHeadLength(std::nanf("")), 10.0f);
  EXPECT_EQ(ArrowHeadLength(1e9f), kMaxArrowHeadLength);

  WbImage image(128, 80);
  image.Fill(WbColor(kGrey));
  WbPaintState pen;
  WbPen wide(WbColor(0xFF0000FFu));
  wide.width = 7.0f;
  pen.SetPen(wide);
  {
    WbCanvas canvas(image);
    DrawArrowLine(canvas, {10, 40}, {110, 40}, pen);
  }
  const auto ink_in_column = [&](int x, int top, int bottom) {
    for (int y = top; y <= bottom; ++y)
      if (ShapePixel(image, x, y) == 0xFF0000FFu)
        return true;
    return false;
  };
  // 20 back from the tip the strokes run 11.6 either side of the shaft.
  EXPECT_TRUE(ink_in_column(90, 26, 31));
  EXPECT_TRUE(ink_in_column(90, 49, 54));
  // Between a stroke and the shaft (rows 37 to 43): paper.
  EXPECT_EQ(ShapePixel(image, 90, 34), kGrey);
  EXPECT_EQ(ShapePixel(image, 90, 46), kGrey);
  // No stroke reaches more than 31 back.
  EXPECT_FALSE(ink_in_column(72, 0, 33));
}

}  // namespace
}  // namespace uibase
}  // namespace wb
