// The cover of an area by opaque fills: which part of a shape's fill is
// opaque whatever lies below, and which inks a grid of such fills hides.
#include <cmath>
#include <limits>
#include <memory>

#include "gtest/gtest.h"
#include "meeting/whiteboard/common/wb_item_draw_config.h"
#include "meeting/whiteboard/common/wb_item_factory.h"
#include "meeting/whiteboard/views/ui_base/wb_cover_grid.h"

namespace wb {
namespace uibase {
namespace {

TEST(WbCoverGridTest, OnlyOpaqueSolidFillsHaveAnOpaqueInside) {
  struct Case {
    const char* name;
    uint32_t type;
    WBPoint start, end;
    int32_t brush_style;
    uint32_t brush;
    gfx::Rect inside;
  } const kCases[] = {
      {"rectangle",
       kItemRectangle,
       {10, 10},
       {110, 60},
       1,
       0xFF102030u,
       gfx::Rect(10, 10, 100, 50)},
      {"rectangle drawn backwards",
       kItemRectangle,
       {110, 60},
       {10, 10},
       1,
       0xFF102030u,
       gfx::Rect(10, 10, 100, 50)},
      {"translucent fill",
       kItemRectangle,
       {10, 10},
       {110, 60},
       1,
       0xFE102030u,
       gfx::Rect()},
      {"no fill",
       kItemRectangle,
       {10, 10},
       {110, 60},
       0,
       0xFF102030u,
       gfx::Rect()},
      {"a hatch",
       kItemRectangle,
       {10, 10},
       {110, 60},
       2,
       0xFF102030u,
       gfx::Rect()},
      // 25 (1 - 1/sqrt 2) = 7.3 off each side.
      {"rounded rectangle",
       kItemRoundRectangle,
       {0, 0},
       {100, 60},
       1,
       0xFF102030u,
       gfx::Rect(8, 8, 84, 44)},
      // 100 (1 - 1/sqrt 2) / 2 + 1 = 15.6 off each side.
      {"ellipse",
       kItemEllipse,
       {0, 0},
       {100, 100},
       1,
       0xFF102030u,
       gfx::Rect(16, 16, 68, 68)},
      {"rhombus",
       kItemRhombus,
       {0, 0},
       {100, 100},
       1,
       0xFF102030u,
       gfx::Rect(26, 26, 48, 48)},
      {"ellipse too small for any",
       kItemEllipse,
       {0, 0},
       {3, 3},
       1,
       0xFF102030u,
       gfx::Rect()},
      {"line", kItemLine, {0, 0}, {100, 100}, 1, 0xFF102030u, gfx::Rect()},
      {"shape without outline",
       kItemShapeNoOutline,
       {0, 0},
       {100, 100},
       1,
       0xFF102030u,
       gfx::Rect()},
  };
  WBItemFactoryClient factory;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<WBItemImpl> item = factory.Create(c.type);
    ASSERT_NE(nullptr, item);
    WBItemDrawConfig config;
    config.brushColor = static_cast<int32_t>(c.brush);
    config.brushStyle = c.brush_style;
    config.penColor = static_cast<int32_t>(0xFF000000u);
    item->SetDrawConfig(kDrawBrushColor | kDrawBrushStyle | kDrawPenColor,
                        config);
    item->SetCorners(c.start, c.end);
    EXPECT_EQ(c.inside, OpaqueFillOf(*item));
  }
}

TEST(WbCoverGridTest, InksAreHiddenOnlyWellInsideTheFills) {
  // A pixel of 1 keeps cover 3 units inside a fill's edge and asks as much
  // room around an ink.
  struct Case {
    const char* name;
    gfx::Rect fill;
    gfx::Rect ink;
    bool covered;
  } const kCases[] = {
      {"ink well inside", {0, 0, 50, 100}, {10, 10, 20, 20}, true},
      {"ink reaching the fill's edge pixels",
       {0, 0, 50, 100},
       {40, 10, 5, 10},
       false},
      {"ink across the fill's edge", {0, 0, 50, 100}, {40, 10, 20, 10}, false},
      {"the fill's edge at the area's edge",
       {0, 0, 50, 100},
       {0, 10, 5, 5},
       false},
      {"a fill past the area's edge", {-10, -10, 60, 120}, {0, 0, 5, 5}, true},
      {"ink mostly outside the area",
       {-10, -10, 60, 120},
       {-500, -500, 510, 510},
       true},
      {"ink outside the area", {0, 0, 10, 10}, {300, 300, 10, 10}, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CoverGrid grid(gfx::Rect(0, 0, 100, 100), 1.0);
    grid.AddFill(c.fill);
    EXPECT_EQ(c.covered, grid.Covers(c.ink));
    EXPECT_FALSE(grid.Full());
  }
}

TEST(WbCoverGridTest, FillsTogetherCoverTheArea) {
  // A large area takes cells of several units; two fills that meet cover
  // it whole only together.
  CoverGrid grid(gfx::Rect(1000, 2000, 640, 320), 0.5);
  grid.AddFill(gfx::Rect(900, 1900, 420, 600));
  EXPECT_FALSE(grid.Full());
  EXPECT_TRUE(grid.Covers(gfx::Rect(1000, 2000, 300, 320)));
  EXPECT_FALSE(grid.Covers(gfx::Rect(1000, 2000, 400, 320)));
  grid.AddFill(gfx::Rect(1280, 1900, 500, 600));
  EXPECT_TRUE(grid.Full());
  EXPECT_TRUE(grid.Covers(gfx::Rect(900, 1900, 1000, 1000)));

  // Without a pixel size, or with an empty area, nothing is ever covered.
  for (double pixel : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    CoverGrid none(gfx::Rect(0, 0, 100, 100), pixel);
    none.AddFill(gfx::Rect(-100, -100, 400, 400));
    EXPECT_FALSE(none.Full());
    EXPECT_FALSE(none.Covers(gfx::Rect(40, 40, 10, 10)));
  }
  CoverGrid empty(gfx::Rect(0, 0, 0, 100), 1.0);
  empty.AddFill(gfx::Rect(-100, -100, 400, 400));
  EXPECT_FALSE(empty.Full());
}

}  // namespace
}  // namespace uibase
}  // namespace wb
