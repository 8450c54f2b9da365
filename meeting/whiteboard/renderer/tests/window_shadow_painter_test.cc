#include "meeting/whiteboard/renderer/window_shadow_painter.h"

#include <vector>

#include "core/jbase/image_buffer.h"
#include "gtest/gtest.h"

namespace wb {
namespace {

constexpr uint32_t kUntouched = 0x12345678u;

struct Canvas {
  explicit Canvas(int w, int h)
      : pixels(static_cast<size_t>(w) * h, kUntouched),
        buffer(pixels.data(), w, h, w * 4) {}
  uint32_t At(int x, int y) const {
    return pixels[static_cast<size_t>(y) * buffer.width() + x];
  }
  std::vector<uint32_t> pixels;
  base::ImageBuffer buffer;
};

TEST(WindowShadowPainterTest, TableValuesForSizeOneAndTen) {
  WindowShadowPainter one(1, 0.5, 0x80FFFFFFu);
  EXPECT_EQ(0x80000000u, one.Entry(0, 0));

  WindowShadowPainter ten(10, 0.5, 0xFFFFFFFFu);
  struct Case {
    unsigned dx, dy;
    uint32_t value;
  } const kCases[] = {
      {0, 0, 0xFF000000u}, {9, 0, 0xFFF2F2F2u}, {0, 9, 0xFFF2F2F2u},
      {9, 9, 0xFFFFFFFFu}, {5, 0, 0xFFB5B5B5u}, {0, 5, 0xFFB5B5B5u},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.value, ten.Entry(c.dx, c.dy)) << c.dx << "," << c.dy;
  }
  // Symmetric everywhere.
  for (unsigned i = 0; i < 10; ++i) {
    for (unsigned j = 0; j < 10; ++j)
      EXPECT_EQ(ten.Entry(i, j), ten.Entry(j, i));
  }
}

TEST(WindowShadowPainterTest, PaintsTheBandAroundTheWindowOnly) {
  WindowShadowPainter painter(10, 0.5, 0xFFFFFFFFu);
  Canvas canvas(60, 50);
  const gfx::Rect outer(5, 5, 50, 40);
  const gfx::Rect inner(15, 15, 30, 20);
  painter.Paint(&canvas.buffer, outer, inner, gfx::Rect(0, 0, 60, 50));
  // Next to the window: the darkest entry; at the outer corner the colour.
  EXPECT_EQ(painter.Entry(0, 0), canvas.At(14, 20));
  EXPECT_EQ(painter.Entry(0, 0), canvas.At(20, 14));
  EXPECT_EQ(painter.Entry(9, 9), canvas.At(5, 5));
  EXPECT_EQ(painter.Entry(9, 9), canvas.At(54, 44));
  EXPECT_EQ(painter.Entry(9, 0), canvas.At(5, 25));
  EXPECT_EQ(painter.Entry(9, 0), canvas.At(54, 25));
  // Inside the window and outside the outer rectangle: untouched.
  EXPECT_EQ(kUntouched, canvas.At(20, 20));
  EXPECT_EQ(kUntouched, canvas.At(4, 4));
  EXPECT_EQ(kUntouched, canvas.At(55, 45));
}

TEST(WindowShadowPainterTest, SidesLeftEmptyAndClipsThatMiss) {
  WindowShadowPainter painter(10, 0.5, 0xFFFFFFFFu);
  {
    // The inner rectangle touches the outer one at the top and the left.
    Canvas canvas(60, 50);
    painter.Paint(&canvas.buffer, gfx::Rect(0, 0, 50, 40),
                  gfx::Rect(0, 0, 40, 30), gfx::Rect(0, 0, 60, 50));
    EXPECT_EQ(kUntouched, canvas.At(0, 0));
    EXPECT_EQ(kUntouched, canvas.At(20, 0));
    EXPECT_NE(kUntouched, canvas.At(45, 10));
    EXPECT_NE(kUntouched, canvas.At(10, 35));
  }
  {
    Canvas canvas(60, 50);
    painter.Paint(&canvas.buffer, gfx::Rect(5, 5, 50, 40),
                  gfx::Rect(15, 15, 30, 20), gfx::Rect(100, 100, 10, 10));
    for (uint32_t p : canvas.pixels)
      ASSERT_EQ(kUntouched, p);
  }
  {
    Canvas canvas(60, 50);
    painter.Paint(&canvas.buffer, gfx::Rect(5, 5, 50, 40),
                  gfx::Rect(5, 5, 50, 40), gfx::Rect(0, 0, 60, 50));
    for (uint32_t p : canvas.pixels)
      ASSERT_EQ(kUntouched, p);
  }
  {
    // A band reaching past the buffer is cut to it.
    Canvas canvas(20, 20);
    painter.Paint(&canvas.buffer, gfx::Rect(-5, -5, 40, 40),
                  gfx::Rect(5, 5, 20, 20), gfx::Rect(-100, -100, 300, 300));
    EXPECT_EQ(painter.Entry(0, 0), canvas.At(4, 10));
  }
}

}  // namespace
}  // namespace wb
