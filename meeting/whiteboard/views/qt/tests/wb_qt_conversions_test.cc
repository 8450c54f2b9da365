/*
 * Checks the conversions between the whiteboard's colours, brushes, pens, fonts, pixel buffers and
 * rectangles and their Qt counterparts. Most tests run a table of inputs through one conversion
 * and compare the result field by field. The cases centre on values that are unset, unknown, NaN
 * or too large, for which the conversions fall back to a Qt default or a limit. Wrapped images are
 * different: they share the buffer's memory instead of converting it.
 */
#include "meeting/whiteboard/views/qt/wb_qt_conversions.h"

#include <QFont>
#include <limits>

#include <gtest/gtest.h>

#include "core/jbase/image_buffer.h"
#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"

namespace wb {
namespace {

using uibase::WbBrush;
using uibase::WbColor;
using uibase::WbPen;

// Qt requires an application object before a QFont is made, so one is ensured ahead of each test.
class WbQtConversionsTest : public ::testing::Test {
 protected:
  void SetUp() override { qttest::EnsureApplication(); }
};

TEST_F(WbQtConversionsTest, ColoursKeepTheirAlpha) {
  // The value is read as alpha, red, green, blue from the top byte down. QColor's constructor from
  // a QRgb ignores alpha and would give 255 here instead of 0x80.
  const QColor colour = ToQColor(0x80FF2010u);
  EXPECT_EQ(colour.alpha(), 0x80);
  EXPECT_EQ(colour.red(), 0xFF);
  EXPECT_EQ(colour.green(), 0x20);
  EXPECT_EQ(colour.blue(), 0x10);
}

TEST_F(WbQtConversionsTest, Brushes) {
  // Colour and style may each be unset. A missing colour becomes opaque black; a missing style
  // becomes NoBrush, with the colour still carried along. A style Qt cannot fill with from a
  // colour alone, such as 99 or a gradient, becomes solid.
  struct Case {
    const char* name;
    WbBrush brush;
    Qt::BrushStyle style;
    QRgb colour;
  } cases[] = {
      {"colour and style", WbBrush(WbColor(0xFF00FF00u), 1), Qt::SolidPattern,
       0xFF00FF00u},
      {"colour without style fills nothing",
       [] {
         // Built in a lambda to set the colour alone and leave the style unset.
         WbBrush b;
         b.color = WbColor(0xFFFF0000u);
         return b;
       }(),
       Qt::NoBrush, 0xFFFF0000u},
      {"style alone is black", WbBrush(2), Qt::Dense1Pattern, 0xFF000000u},
      {"neither", WbBrush(), Qt::NoBrush, 0xFF000000u},
      {"unknown style fills solid", WbBrush(WbColor(0xFF0000FFu), 99),
       Qt::SolidPattern, 0xFF0000FFu},
      {"gradient style fills solid", WbBrush(WbColor(0xFF0000FFu), 15),
       Qt::SolidPattern, 0xFF0000FFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QBrush brush = ToQBrush(c.brush);
    EXPECT_EQ(brush.style(), c.style);
    EXPECT_EQ(brush.color().rgba(), c.colour);
  }
}

TEST_F(WbQtConversionsTest, Pens) {
  WbPen only_brush_colour;
  // reset() leaves the pen without a colour of its own, so that only the brush can supply one.
  only_brush_colour.color.reset();
  only_brush_colour.brush = WbBrush();
  only_brush_colour.brush->color = WbColor(0xFFFF0000u);
  // The width is set on purpose although 1 is expected: without a style it is ignored.
  only_brush_colour.width = 7.0f;

  WbPen brush_colour_and_style = only_brush_colour;
  brush_colour_and_style.style = Qt::SolidLine;
  // The same brush colour, now with a style, lets the width through: 3 is expected.
  brush_colour_and_style.width = 3.0f;

  WbPen only_style;
  only_style.color.reset();
  only_style.style = Qt::DashLine;
  // Ignored as well, since there is a style but no colour. The width counts only when the pen has
  // both a style and a colour, be it its own or its brush's.
  only_style.width = 9.0f;

  WbPen nothing;
  nothing.color.reset();

  WbPen only_colour(WbColor(0xFF00FF00u));
  only_colour.width = 4.0f;

  // The explicit colour beats the brush's.
  WbPen colour_beats_brush(WbBrush(WbColor(0xFFFF0000u), 1), 2.0f, 1, 0x20,
                           0x80);
  // The plain numbers given above are Qt's values for a solid line, a round cap and a round join,
  // as the table expects.
  colour_beats_brush.color = WbColor(0xFF0000FFu);

  WbPen full(WbBrush(WbColor(0xFF102030u), 1), 5.0f, Qt::DotLine, Qt::FlatCap,
             Qt::MiterJoin);

  // As the items set theirs: their colour with style, cap, join and width.
  WbPen item_pen(WbColor(0xFF4080C0u));
  item_pen.style = Qt::SolidLine;
  item_pen.cap = Qt::RoundCap;
  item_pen.join = Qt::RoundJoin;
  item_pen.width = 6.0f;

  // NaN fails every ordered comparison, so a plain range check would not catch it. The expected
  // width 0 is Qt's cosmetic pen, drawn one pixel wide under any transformation.
  WbPen huge(WbBrush(WbColor(0xFF102030u), 1),
             std::numeric_limits<float>::quiet_NaN(), 1, 0x10, 0x40);

  struct Case {
    const char* name;
    WbPen pen;
    Qt::PenStyle style;
    double width;
    QRgb colour;
    Qt::PenCapStyle cap;
    Qt::PenJoinStyle join;
  } cases[] = {
      {"only a brush colour: solid 1 px in it", only_brush_colour,
       Qt::SolidLine, 1.0, 0xFFFF0000u, Qt::SquareCap, Qt::BevelJoin},
      {"brush colour and a style: its width, square, bevel",
       brush_colour_and_style, Qt::SolidLine, 3.0, 0xFFFF0000u, Qt::SquareCap,
       Qt::BevelJoin},
      {"only a style: black 1 px of it", only_style, Qt::DashLine, 1.0,
       0xFF000000u, Qt::SquareCap, Qt::BevelJoin},
      {"nothing: the default pen", nothing, Qt::SolidLine, 1.0, 0xFF000000u,
       Qt::SquareCap, Qt::BevelJoin},
      {"only a colour: solid 1 px in it", only_colour, Qt::SolidLine, 1.0,
       0xFF00FF00u, Qt::SquareCap, Qt::BevelJoin},
      {"explicit colour beats the brush's", colour_beats_brush, Qt::SolidLine,
       2.0, 0xFF0000FFu, Qt::RoundCap, Qt::RoundJoin},
      {"everything given", full, Qt::DotLine, 5.0, 0xFF102030u, Qt::FlatCap,
       Qt::MiterJoin},
      {"an item's pen", item_pen, Qt::SolidLine, 6.0, 0xFF4080C0u, Qt::RoundCap,
       Qt::RoundJoin},
      {"a NaN width is a hairline", huge, Qt::SolidLine, 0.0, 0xFF102030u,
       Qt::SquareCap, Qt::BevelJoin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QPen pen = ToQPen(c.pen);
    EXPECT_EQ(pen.style(), c.style);
    EXPECT_DOUBLE_EQ(pen.widthF(), c.width);
    EXPECT_EQ(pen.color().rgba(), c.colour);
    EXPECT_EQ(pen.capStyle(), c.cap);
    EXPECT_EQ(pen.joinStyle(), c.join);
    // Every one of them strokes: a colour without a brush style is solid.
    EXPECT_EQ(pen.brush().style(), Qt::SolidPattern);
  }
}

TEST_F(WbQtConversionsTest, FontsToQt) {
  // The reference for sizes that are unset or unusable: such a font keeps whatever size a default
  // QFont has.
  const QFont defaults;
  WBFontDesc unset;
  unset.family = "Liberation Sans";
  EXPECT_EQ(ToQFont(unset).pixelSize(), defaults.pixelSize());
  EXPECT_EQ(ToQFont(unset).pointSizeF(), defaults.pointSizeF());

  WBFontDesc desc;
  desc.family = "Liberation Serif";
  // The fraction is cut off, not rounded: 20.9 becomes 20.
  desc.pixelSize = 20.9f;
  desc.bold = 1;
  desc.italic = 1;
  desc.underline = 1;
  desc.strikeOut = 1;
  desc.weight = 10;  // Not used in this direction.
  const QFont font = ToQFont(desc);
  EXPECT_EQ(font.family(), QString("Liberation Serif"));
  EXPECT_EQ(font.pixelSize(), 20);
  EXPECT_EQ(font.weight(), QFont::Bold);
  EXPECT_TRUE(font.italic());
  EXPECT_TRUE(font.underline());
  EXPECT_TRUE(font.strikeOut());

  // The weight is still 10, yet the result is Normal: in this direction only the bold flag chooses
  // the weight.
  desc.bold = 0;
  EXPECT_EQ(ToQFont(desc).weight(), QFont::Normal);
  // Far beyond the range of int, so it has to be limited before the conversion to a whole pixel
  // size.
  desc.pixelSize = 1e30f;
  EXPECT_EQ(ToQFont(desc).pixelSize(), kQtMaxFontPixelSize);
  // NaN counts as no size at all, not as a large one.
  desc.pixelSize = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(ToQFont(desc).pixelSize(), defaults.pixelSize());
}

TEST_F(WbQtConversionsTest, FontsFromQt) {
  QFont points("Liberation Sans");
  points.setPointSize(12);
  // A point is 1/72 inch, so at 96 dots per inch 12 points are 12 * 96 / 72 = 16 pixels.
  EXPECT_FLOAT_EQ(FromQFont(points).desc().pixelSize, 16.0f);
  EXPECT_EQ(FromQFont(points).desc().family, "Liberation Sans");

  QFont pixels;
  pixels.setPixelSize(21);
  pixels.setItalic(true);
  pixels.setUnderline(true);
  pixels.setStrikeOut(true);
  const WBFontDesc desc = FromQFont(pixels).desc();
  EXPECT_FLOAT_EQ(desc.pixelSize, 21.0f);
  EXPECT_EQ(desc.italic, 1);
  EXPECT_EQ(desc.underline, 1);
  EXPECT_EQ(desc.strikeOut, 1);

  QFont weight;
  // These are weights on Qt's scale from 0 to 99, where 57 is Medium and 63 DemiBold. Bold starts
  // above Medium, so 63 sets the flag and 57 does not, while the number itself is passed on.
  weight.setWeight(63);
  EXPECT_EQ(FromQFont(weight).desc().bold, 1);
  EXPECT_EQ(FromQFont(weight).desc().weight, 63);
  weight.setWeight(57);
  EXPECT_EQ(FromQFont(weight).desc().bold, 0);

  // There and back.
  WBFontDesc round;
  round.family = "Liberation Serif";
  round.pixelSize = 17.0f;
  round.bold = 1;
  round.italic = 1;
  const WBFontDesc back = FromQFont(ToQFont(round)).desc();
  EXPECT_EQ(back.family, round.family);
  EXPECT_FLOAT_EQ(back.pixelSize, 17.0f);
  EXPECT_EQ(back.bold, 1);
  EXPECT_EQ(back.italic, 1);
  // The weight was never set in the original: it comes from the bold flag on the way to Qt and is
  // read back as a number.
  EXPECT_EQ(back.weight, QFont::Bold);
}

TEST_F(WbQtConversionsTest, WrappedPixelsAreTheBuffersOwn) {
  base::ImageBuffer buffer(3, 2);
  // With three pixels to a row, index 4 is row 1, column 1 (1 * 3 + 1), the pixel read back
  // through the QImage below.
  buffer.pixels()[4] = 0x80112233u;
  // The image points into the buffer and owns nothing, so the buffer has to outlive it.
  QImage wrapped = WrapPixels(buffer);
  ASSERT_FALSE(wrapped.isNull());
  EXPECT_EQ(wrapped.format(), QImage::Format_ARGB32);
  EXPECT_EQ(wrapped.size(), QSize(3, 2));
  EXPECT_EQ(wrapped.constBits(),
            reinterpret_cast<const uchar*>(buffer.pixels()));
  EXPECT_EQ(wrapped.pixel(1, 1), 0x80112233u);
  // Writes through to the buffer because this QImage is not shared; with a second copy of it
  // around, Qt would detach and write to memory of its own.
  wrapped.setPixel(0, 0, 0xFF445566u);
  EXPECT_EQ(buffer.pixels()[0], 0xFF445566u);
  EXPECT_EQ(WrapConstPixels(buffer).pixel(1, 1), 0x80112233u);

  // Rows too short for the width, or no pixels: nothing to wrap.
  uint32_t pixels[4] = {};
  // Four pixels of 4 bytes need 16 bytes a row, but the rows are given as 8, so the result is a
  // null image.
  base::ImageBuffer short_rows(pixels, 4, 1, 8);
  EXPECT_TRUE(WrapPixels(short_rows).isNull());
  base::ImageBuffer empty(0, 0);
  EXPECT_TRUE(WrapConstPixels(empty).isNull());
}

TEST_F(WbQtConversionsTest, RectanglesStopAtTheLimit) {
  // At x = max - 5 a width of 100 would pass the largest int. The width is cut to 5, which puts
  // the exclusive edge at max and QRect's inclusive right() at max - 1.
  const int max = std::numeric_limits<int>::max();
  struct Case {
    gfx::Rect rect;
    QRect expected;
  } cases[] = {
      {gfx::Rect(10, 20, 100, 50), QRect(10, 20, 100, 50)},
      // The far edge (exclusive) stays at the 32-bit limit.
      {gfx::Rect(max - 5, 0, 100, 1), QRect(max - 5, 0, 5, 1)},
      {gfx::Rect(0, max - 1, 1, max), QRect(0, max - 1, 1, 1)},
  };
  for (const Case& c : cases) {
    const QRect got = ToQRect(c.rect);
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(got.right(), c.expected.right());
  }
}

}  // namespace
}  // namespace wb
