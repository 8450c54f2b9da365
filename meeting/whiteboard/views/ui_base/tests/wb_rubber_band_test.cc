// The drag feedback bands: the areas they ask their host to repaint at each
// step, the corners they leave for the window to read, and what they draw
// on pixels of the kind-1 back end.
#include "meeting/whiteboard/views/ui_base/wb_rubber_band.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "meeting/whiteboard/common/wb_item.h"
#include "meeting/whiteboard/views/ui_base/tests/support/recording_native_painter.h"
#include "meeting/whiteboard/views/ui_base/tests/support/skia_backend_scope.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_item.h"

namespace wb {
namespace uibase {
namespace rubber_band_test {

constexpr uint32_t kWhite = 0xFFFFFFFF;

// Takes 4 bytes per pixel and does no range check, so the point must lie inside the image.
uint32_t PixelAt(WbImage& image, int x, int y) {
  const uint8_t* row = image.GetPixelRow(y);
  uint32_t value = 0;
  std::memcpy(&value, row + 4 * x, 4);
  return value;
}

// Pixels that are not white inside `area` of the image.
int InkIn(WbImage& image, const gfx::Rect& area) {
  int ink = 0;
  for (int y = area.y(); y < area.bottom(); ++y) {
    for (int x = area.x(); x < area.right(); ++x)
      ink += PixelAt(image, x, y) != kWhite;
  }
  return ink;
}

WbImage DrawOnWhite(WbRubberBand& band, int side = 200) {
  WbImage image(side, side);
  // Colour 3 must come out as kWhite, since each check for no ink rests on it.
  image.Fill(3);
  WbCanvas canvas(image);
  band.Draw(canvas, gfx::Rect(side, side), WbPaintState());
  return image;
}

class WbRubberBandTest : public ::testing::Test {
 protected:
  // Lives as long as the fixture, so images and canvases made in a test body are gone before the
  // back end is.
  testing::SkiaBackendScope backend_;
  // Collects the areas the bands ask to repaint. Bands keep a pointer to it, and loops clear its
  // list so that each case counts from zero.
  testing::RecordingNativePainter host_;
};

// A move must repaint both where the feedback was and where it is now, or the old outline would
// stay on screen. End repaints only the last place.
TEST_F(WbRubberBandTest, NormalBandRepaintsGrownUnions) {
  struct Case {
    std::string name;
    int type;
    int arrow;
    gfx::Point from;
    gfx::Point to;
    // The spanned rectangle grown on each side, by 5 or by 15 for a line with a head. From (10,
    // 10) to (50, 30) spans 40 by 20, which grows to (5, 5, 50, 30).
    gfx::Rect at_end;
  };
  const std::vector<Case> cases = {
      {"rectangle", kItemRectangle, 0, {10, 10}, {50, 30}, {5, 5, 50, 30}},
      {"rectangle dragged up-left",
       kItemRectangle,
       0,
       {50, 30},
       {10, 10},
       {5, 5, 50, 30}},
      {"line with a head", kItemLine, 1, {0, 0}, {100, 0}, {-15, -15, 130, 30}},
      {"line with two heads",
       kItemLine,
       2,
       {0, 0},
       {100, 0},
       {-15, -15, 130, 30}},
      {"plain line", kItemLine, 0, {0, 0}, {100, 0}, {-5, -5, 110, 10}},
      // Only lines get the room for arrow heads.
      {"ellipse with a stray arrow type",
       kItemEllipse,
       1,
       {0, 0},
       {100, 0},
       {-5, -5, 110, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_.repaints.clear();
    WbNormalRubberBand band(&host_, c.type, c.arrow);
    band.Begin(c.from);
    // Begin asks for nothing: there is no feedback to show until the pointer moves.
    EXPECT_TRUE(host_.repaints.empty());
    band.Move(c.to);
    ASSERT_EQ(host_.repaints.size(), 1u);
    // The old feedback (a point) united with the new one.
    gfx::Rect expected_move = BandFeedbackRect(c.type, c.arrow, c.from, c.from);
    expected_move.Union(c.at_end);
    EXPECT_EQ(host_.repaints[0], expected_move);
    EXPECT_EQ(band.start, c.from);
    EXPECT_EQ(band.current, c.to);
    // After the first move, previous still holds the point of Begin; it follows current one step
    // behind.
    EXPECT_EQ(band.previous, c.from);
    band.End();
    ASSERT_EQ(host_.repaints.size(), 2u);
    EXPECT_EQ(host_.repaints[1], c.at_end);
    EXPECT_FALSE(band.active);
  }
}

// Move and End count only between Begin and End, and a second Begin during a drag is dropped. The
// window can therefore pass on stray mouse events without tracking the state itself.
TEST_F(WbRubberBandTest, CallsOutOfOrderAreIgnored) {
  WbNormalRubberBand band(&host_, kItemRectangle, 0);
  band.Move({30, 30});
  band.End();
  EXPECT_TRUE(host_.repaints.empty());
  EXPECT_EQ(band.current, gfx::Point());
  band.Begin({10, 10});
  // Ignored because the band is active; accepting it would move the fixed corner in the middle of
  // a drag.
  band.Begin({90, 90});
  EXPECT_EQ(band.start, gfx::Point(10, 10));
  band.Move({20, 40});
  band.Move({40, 20});
  EXPECT_EQ(band.previous, gfx::Point(20, 40));
  EXPECT_EQ(band.current, gfx::Point(40, 20));
  band.End();
  // The count after the first End is the mark: nothing that follows may add to it.
  const size_t repaints = host_.repaints.size();
  band.End();
  band.Move({70, 70});
  EXPECT_EQ(host_.repaints.size(), repaints);
  // The corners outlive the drag, so the window can read them after End.
  EXPECT_EQ(band.current, gfx::Point(40, 20));
  WbImage after = DrawOnWhite(band);
  EXPECT_EQ(InkIn(after, gfx::Rect(200, 200)), 0);

  // This band and the two after it get Move, and two of them End, without a Begin; the unchanged
  // count further down covers all three.
  WbMoveItemsRubberBand move(&host_);
  move.AddItem(kItemRectangle, 0, {0, 0, 10, 10}, {{0, 0}, {10, 10}});
  move.Move({5, 5});
  move.End();
  WbSizeRubberBand size(&host_, kItemRectangle, 0, kHandleBottomRight, {0, 0},
                        {10, 10});
  size.Move({5, 5});
  size.End();
  WbCurveRubberBand curve(&host_, kItemCurve, 2.0f, WbColor(0xFF0000FF));
  curve.Move({5, 5});
  EXPECT_EQ(host_.repaints.size(), repaints);
  EXPECT_TRUE(curve.strokePoints.empty());
}

TEST_F(WbRubberBandTest, NormalBandDrawsItsShapeDashedAndUnfilled) {
  struct Case {
    std::string name;
    int type;
    int arrow;
    // Where the outline passes and where it must not.
    gfx::Point on;
    // Lies within the shape, or beside it for the line, so ink there would mean a fill or a wrong
    // shape. For the rectangle it keeps 10 pixels away from every edge.
    gfx::Rect clear;
  };
  // The drag goes from (40, 40) to (160, 120).
  const std::vector<Case> cases = {
      {"rectangle", kItemRectangle, 0, {40, 80}, {50, 50, 100, 60}},
      {"text box", kItemText, 0, {100, 40}, {50, 50, 100, 60}},
      {"picture", kItemImage, 0, {160, 80}, {50, 50, 100, 60}},
      {"ellipse", kItemEllipse, 0, {40, 80}, {60, 55, 80, 50}},
      {"rhombus", kItemRhombus, 0, {100, 40}, {85, 70, 30, 20}},
      {"round rectangle", kItemRoundRectangle, 0, {40, 80}, {50, 50, 100, 60}},
      {"line", kItemLine, 0, {100, 80}, {40, 100, 40, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WbNormalRubberBand band(&host_, c.type, c.arrow);
    band.Begin({40, 40});
    band.Move({160, 120});
    WbImage image = DrawOnWhite(band);
    EXPECT_EQ(InkIn(image, c.clear), 0);
    // A 12 pixel window around the point leaves room for the pen's width and small differences of
    // rounding.
    EXPECT_GT(InkIn(image, gfx::Rect(c.on.x() - 6, c.on.y() - 6, 12, 12)), 0);
    // This back end draws dashes solid: the whole edge is outlined.
    if (c.type == kItemRectangle) {
      // One column of 40 pixels on the left edge, x = 40, all of it ink.
      EXPECT_EQ(InkIn(image, gfx::Rect(40, 60, 1, 40)), 40);
    }
  }
  // A type the band does not know draws nothing but still repaints.
  WbNormalRubberBand unknown(&host_, kItemData, 0);
  unknown.Begin({40, 40});
  // Drops what the loop recorded, so the single repaint counted below is that of the unknown type.
  host_.repaints.clear();
  unknown.Move({160, 120});
  EXPECT_EQ(host_.repaints.size(), 1u);
  WbImage image = DrawOnWhite(unknown);
  EXPECT_EQ(InkIn(image, gfx::Rect(200, 200)), 0);
}

TEST_F(WbRubberBandTest, ArrowTypesDrawHeadsAtTheirEnds) {
  // A horizontal line from (40, 100) to (160, 100): heads reach above and
  // below the shaft near the ends they sit on.
  struct Case {
    int arrow;
    bool head_at_start;
    bool head_at_end;
  };
  // 0 draws no head, 1 a head at the end, 2 a head at both ends.
  for (const Case& c : std::vector<Case>{
           {0, false, false}, {1, false, true}, {2, true, true}}) {
    SCOPED_TRACE(c.arrow);
    WbNormalRubberBand band(&host_, kItemLine, c.arrow);
    band.Begin({40, 100});
    band.Move({160, 100});
    WbImage image = DrawOnWhite(band);
    // The window covers y 92 to 97, above the shaft at 100, so ink in it can only come from a
    // head. The next one mirrors it at the start.
    EXPECT_EQ(InkIn(image, gfx::Rect(142, 92, 14, 6)) > 0, c.head_at_end);
    EXPECT_EQ(InkIn(image, gfx::Rect(44, 92, 14, 6)) > 0, c.head_at_start);
  }
}

// The constructor takes the two corners from the handle: the one opposite stays fixed and the one
// held moves. A side handle changes one coordinate: kHandleLeft takes x from the pointer and keeps
// y at 50, kHandleBottom takes y and keeps x at 100.
TEST_F(WbRubberBandTest, SizeBandCornersByHandle) {
  struct Case {
    int handle;
    gfx::Point fixed;
    gfx::Point moving;
    // Where the moving corner goes after Move(300, 120).
    gfx::Point moved;
  };
  // The item spans (100, 50) to (200, 90).
  const std::vector<Case> cases = {
      {kHandleTopLeft, {200, 90}, {100, 50}, {300, 120}},
      {kHandleLeft, {200, 90}, {100, 50}, {300, 50}},
      {kHandleBottomLeft, {200, 50}, {100, 90}, {300, 120}},
      {kHandleBottom, {200, 50}, {100, 90}, {100, 120}},
      {kHandleBottomRight, {100, 50}, {200, 90}, {300, 120}},
      {kHandleRight, {100, 50}, {200, 90}, {300, 90}},
      {kHandleTopRight, {100, 90}, {200, 50}, {300, 120}},
      {kHandleTop, {100, 90}, {200, 50}, {200, 120}},
      {kHandleLineStart, {200, 90}, {100, 50}, {300, 120}},
      {kHandleLineEnd, {100, 50}, {200, 90}, {300, 120}},
      {kHandleTextInside, {0, 0}, {0, 0}, {300, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handle);
    host_.repaints.clear();
    WbSizeRubberBand band(&host_, kItemRectangle, 0, c.handle, {100, 50},
                          {200, 90});
    // The corners are ready before Begin, as the item already has a size.
    EXPECT_EQ(band.start, c.fixed);
    EXPECT_EQ(band.current, c.moving);
    EXPECT_EQ(band.previous, c.moving);
    // A far-off point, to show that Begin only starts the drag and does not move a corner here.
    band.Begin({1000, 1000});
    band.Move({300, 120});
    EXPECT_EQ(band.start, c.fixed);
    EXPECT_EQ(band.current, c.moved);
    EXPECT_EQ(band.previous, c.moving);
    ASSERT_EQ(host_.repaints.size(), 1u);
    // Old and new span are united, then grown by 5. For kHandleTopLeft (100, 50, 100, 40) and
    // (200, 90, 100, 30) unite to (100, 50, 200, 70), which grows to (95, 45, 210, 80).
    gfx::Rect expected = RectSpannedBy(c.fixed, c.moving);
    expected.Union(RectSpannedBy(c.fixed, c.moved));
    expected.Inset(-5, -5);
    EXPECT_EQ(host_.repaints[0], expected);
  }
}

// Unlike the normal band, which grows a line with a head by 15, this one uses 5 whatever the arrow
// type.
TEST_F(WbRubberBandTest, SizeBandOfAnArrowLineGrowsByFiveOnly) {
  // Handle 9 keeps the end point fixed and moves the start point.
  WbSizeRubberBand band(&host_, kItemLine, 1, kHandleLineStart, {0, 0},
                        {100, 0});
  EXPECT_EQ(band.start, gfx::Point(100, 0));
  band.Begin({});
  band.Move({20, 0});
  band.End();
  ASSERT_EQ(host_.repaints.size(), 2u);
  // The line now spans x 20 to 100 at y 0; growing that by 5 gives (15, -5, 90, 10).
  EXPECT_EQ(host_.repaints[1], gfx::Rect(15, -5, 90, 10));
  EXPECT_EQ(band.current, gfx::Point(20, 0));
}

// For curves and markers Begin leaves the band inactive, and that alone turns Move, End and Draw
// into no-ops.
TEST_F(WbRubberBandTest, SizeBandForAStrokeIsInert) {
  for (int type : {kItemCurve, kItemMarker}) {
    SCOPED_TRACE(type);
    WbSizeRubberBand band(&host_, type, 0, kHandleBottomRight, {10, 10},
                          {100, 100});
    band.Begin({10, 10});
    EXPECT_FALSE(band.active);
    band.Move({150, 150});
    band.End();
    EXPECT_TRUE(host_.repaints.empty());
    // The corner from the constructor stays, so a window that reads it sees the old size.
    EXPECT_EQ(band.current, gfx::Point(100, 100));
    WbImage image = DrawOnWhite(band);
    EXPECT_EQ(InkIn(image, gfx::Rect(200, 200)), 0);
  }
}

TEST_F(WbRubberBandTest, SizeBandDrawsTheMovedOutline) {
  WbSizeRubberBand band(&host_, kItemRectangle, 0, kHandleBottomRight, {20, 20},
                        {60, 60});
  band.Begin({});
  band.Move({150, 150});
  WbImage image = DrawOnWhite(band);
  // The right edge has followed the corner to x = 150; the check after it finds the inside empty.
  EXPECT_GT(InkIn(image, gfx::Rect(146, 80, 8, 40)), 0);
  EXPECT_EQ(InkIn(image, gfx::Rect(62, 62, 80, 80)), 0);
  band.End();
  // The corners are still set after End, but an inactive band draws nothing.
  WbImage ended = DrawOnWhite(band);
  EXPECT_EQ(InkIn(ended, gfx::Rect(200, 200)), 0);
}

// A stroke keeps all its points and one growing area, where the other bands repaint only the old
// and new place.
TEST_F(WbRubberBandTest, StrokeBandAccumulatesItsRepaintArea) {
  WbCurveRubberBand band(&host_, kItemCurve, 3.5f, WbColor(0xFFFF0000));
  band.Begin({50, 50});
  EXPECT_TRUE(host_.repaints.empty());
  band.Move({60, 50});
  band.Move({60, 80});
  band.Move({55, 70});
  ASSERT_EQ(host_.repaints.size(), 3u);
  // 5 + 3.5 truncates to 8.
  EXPECT_EQ(host_.repaints[0], gfx::Rect(42, 42, 26, 16));
  // The point at y = 80 adds 30 to the height: 16 becomes 46.
  EXPECT_EQ(host_.repaints[1], gfx::Rect(42, 42, 26, 46));
  // A step inside the area so far repaints all of it again.
  EXPECT_EQ(host_.repaints[2], gfx::Rect(42, 42, 26, 46));
  EXPECT_EQ(band.repaintArea, gfx::Rect(42, 42, 26, 46));
  const std::vector<gfx::Point> expected = {
      {50, 50}, {60, 50}, {60, 80}, {55, 70}};
  // Every point is kept in order, including the last, which did not enlarge the area.
  EXPECT_EQ(band.strokePoints, expected);
  band.End();
  // End asks for no repaint, because the finished stroke stays visible.
  EXPECT_EQ(host_.repaints.size(), 3u);
  // An ended stroke band still draws, solid in its colour.
  WbImage image = DrawOnWhite(band);
  // Lies halfway down the segment from (60, 50) to (60, 80), away from its ends.
  EXPECT_EQ(PixelAt(image, 60, 65), 0xFFFF0000u);
  EXPECT_EQ(InkIn(image, gfx::Rect(0, 0, 200, 40)), 0);
  // A second Begin starts a new stroke.
  band.Begin({10, 10});
  // The four old points must be gone, or the new stroke would be joined to the last one.
  EXPECT_EQ(band.strokePoints, std::vector<gfx::Point>{gfx::Point(10, 10)});
}

TEST_F(WbRubberBandTest, FeedbackPaintIsADashedBlackOutlineWithoutFill) {
  WbPaintState base;
  base.set_render_hint(kRenderHintAntialiasing);
  // A brush that fills, so the test can see it being replaced.
  base.SetBrush(WbBrush::Named(7));
  const WbPaintState state = BandFeedbackPaint(base);
  ASSERT_NE(state.pen(), nullptr);
  EXPECT_EQ(state.pen()->DrawingColor(), WbColor(0xFF000000));
  EXPECT_EQ(state.pen()->width, 1.0f);
  // Style 2, cap 32 and join 128 have to be set, since missing ones would read as 1, 16 and 64.
  EXPECT_EQ(state.pen()->StyleOrDefault(), 2);
  EXPECT_EQ(state.pen()->CapOrDefault(), 32);
  EXPECT_EQ(state.pen()->JoinOrDefault(), 128);
  ASSERT_NE(state.brush(), nullptr);
  // The fill is switched off by a brush of style 0, not by taking the brush away.
  EXPECT_EQ(state.brush()->StyleOrDefault(), 0);
  EXPECT_FALSE(HasFill(state));
  // The rest of the base state is kept.
  EXPECT_EQ(state.render_hint(), std::optional<int>(kRenderHintAntialiasing));
}

TEST_F(WbRubberBandTest, MarkerStrokeDrawsInItsColourAtItsWidth) {
  WbCurveRubberBand band(&host_, kItemMarker, 8.0f, WbColor(0xFFFFFF00));
  band.Begin({20, 100});
  band.Move({180, 100});
  WbImage image = DrawOnWhite(band);
  EXPECT_EQ(PixelAt(image, 100, 100), 0xFFFFFF00u);
  // 8 pixels of width reach about 4 to each side of y = 100, so 97 is covered while 90 and 110 are
  // not.
  EXPECT_EQ(PixelAt(image, 100, 97), 0xFFFFFF00u);
  EXPECT_EQ(PixelAt(image, 100, 90), kWhite);
  EXPECT_EQ(PixelAt(image, 100, 110), kWhite);
}

TEST_F(WbRubberBandTest, MoveBandRepaintsAndDrawsEveryRecord) {
  WbMoveItemsRubberBand band(&host_);
  // The band carries many items, so it has no single type.
  EXPECT_EQ(band.type, -1);
  // Each record holds type, arrow type, view rectangle and view points: the rectangle serves the
  // repaint area, the points the drawing.
  band.AddItem(kItemText, 0, {20, 20, 40, 20}, {{20, 20}, {60, 40}});
  band.AddItem(kItemLine, 1, {100, 20, 50, 0}, {{100, 20}, {150, 20}});
  band.AddItem(kItemCurve, 0, {20, 100, 40, 40},
               {{20, 100}, {60, 140}, {20, 140}});
  // Starting at the origin makes the point passed to Move the offset itself, (10, 5).
  band.Begin({0, 0});
  band.Move({10, 5});
  ASSERT_EQ(host_.repaints.size(), 1u);
  // Text and curve by 5 around both places, the arrow line by 15.
  EXPECT_EQ(host_.repaints[0], gfx::Rect(15, 5, 160, 145));
  WbImage image = DrawOnWhite(band);
  // The text record is a dashed rectangle between its view points.
  EXPECT_GT(InkIn(image, gfx::Rect(28, 28, 4, 10)), 0);
  EXPECT_EQ(InkIn(image, gfx::Rect(33, 28, 24, 10)), 0);
  // The stroke record follows its points: the diagonal, not a box.
  EXPECT_GT(InkIn(image, gfx::Rect(48, 123, 5, 5)), 0);
  // The top edge of a box around the moved stroke, at y = 105, would cross this window.
  EXPECT_EQ(InkIn(image, gfx::Rect(55, 105, 10, 10)), 0);
  // The line keeps its head at its end.
  EXPECT_GT(InkIn(image, gfx::Rect(152, 19, 8, 4)), 0);
  band.End();
  ASSERT_EQ(host_.repaints.size(), 2u);
  // Only the moved places count now, so the left is 30 - 5 = 25 and the top 25 - 15 = 10.
  EXPECT_EQ(host_.repaints[1], gfx::Rect(25, 10, 150, 140));
  WbImage ended = DrawOnWhite(band);
  EXPECT_EQ(InkIn(ended, gfx::Rect(200, 200)), 0);
}

}  // namespace rubber_band_test
}  // namespace uibase
}  // namespace wb
