#include <limits>

#include "gfx/insets.h"
#include "gfx/point.h"
#include "gfx/point_f.h"
#include "gfx/rect.h"
#include "gfx/rect_conversions.h"
#include "gfx/rect_f.h"
#include "gfx/size.h"
#include "gfx/size_f.h"
#include "gfx/vector2d.h"
#include "gtest/gtest.h"

namespace gfx {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(SizeTest, NegativeSidesAreStoredAsZero) {
  struct Case {
    int width, height, want_width, want_height;
  } cases[] = {{3, 4, 3, 4}, {-1, 4, 0, 4}, {3, -7, 3, 0}, {kMin, kMin, 0, 0}};
  for (const Case& c : cases) {
    Size size(c.width, c.height);
    EXPECT_EQ(size, Size(c.want_width, c.want_height));
    Size set;
    set.SetSize(c.width, c.height);
    EXPECT_EQ(set, size);
  }
  Size size(5, 5);
  size.Enlarge(-10, kMax);
  EXPECT_EQ(size, Size(0, kMax));
  EXPECT_TRUE(Size(0, 5).IsEmpty());
  EXPECT_FALSE(Size(1, 1).IsEmpty());
  EXPECT_EQ(Size(kMax, kMax).GetArea(), static_cast<int64_t>(kMax) * kMax);
  EXPECT_EQ(Size(3, 4).ToString(), "3x4");
  EXPECT_EQ(Size(3, 4) - Size(5, 1), Size(0, 3));
  EXPECT_EQ(SizeF(-1.5f, 2.0f), SizeF(0.0f, 2.0f));
  EXPECT_EQ(ToCeiledSize(SizeF(1.2f, 2.0f)), Size(2, 2));
}

TEST(PointTest, OffsetSaturates) {
  Point point(kMax - 1, kMin + 1);
  point.Offset(5, -5);
  EXPECT_EQ(point, Point(kMax, kMin));
  EXPECT_EQ(Point(1, 2) - Point(4, 6), Vector2d(-3, -4));
  EXPECT_EQ(Point(1, 2) + Vector2d(3, 4), Point(4, 6));
  EXPECT_EQ(Point(-1, 7).ToString(), "-1,7");
  EXPECT_EQ(Vector2d(1, -2).ToString(), "[1 -2]");
  EXPECT_EQ(ToRoundedPoint(PointF(1.5f, -1.5f)), Point(2, -2));
  EXPECT_EQ(PointF(1.5f, 2).ToString(), "1.500000,2.000000");
}

TEST(RectTest, ConstructionClampsSize) {
  struct Case {
    int x, y, width, height;
    Rect want;
  } cases[] = {
      {1, 2, 3, 4, Rect(1, 2, 3, 4)},
      {1, 2, -3, 4, Rect(1, 2, 0, 4)},
      {5, 5, -10, 20, Rect(5, 5, 0, 20)},
      // right() and bottom() stay inside the int range.
      {kMax - 10, 0, 100, 5, Rect(kMax - 10, 0, 10, 5)},
      {-10, kMax, kMax, 7, Rect(-10, kMax, kMax, 0)},
  };
  for (const Case& c : cases) {
    Rect rect(c.x, c.y, c.width, c.height);
    EXPECT_EQ(rect, c.want) << rect.ToString();
    EXPECT_GE(rect.width(), 0);
    EXPECT_GE(rect.height(), 0);
  }
  EXPECT_EQ(Rect(1, 2, 3, 4).ToString(), "1,2 3x4");
}

TEST(RectTest, IntersectAndIntersects) {
  struct Case {
    Rect a, b, want;
  } cases[] = {
      {Rect(0, 0, 10, 10), Rect(5, 5, 10, 10), Rect(5, 5, 5, 5)},
      {Rect(0, 0, 10, 10), Rect(10, 0, 10, 10), Rect()},  // touching edges
      {Rect(0, 0, 10, 10), Rect(2, 2, 0, 5), Rect()},     // empty operand
      {Rect(-5, -5, 10, 10), Rect(0, 0, 100, 100), Rect(0, 0, 5, 5)},
      {Rect(3, 3, 4, 4), Rect(0, 0, 10, 10), Rect(3, 3, 4, 4)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IntersectRects(c.a, c.b), c.want);
    EXPECT_EQ(IntersectRects(c.b, c.a), c.want);
    EXPECT_EQ(c.a.Intersects(c.b), !c.want.IsEmpty());
  }
}

TEST(RectTest, UnionIgnoresEmptyRectangles) {
  struct Case {
    Rect a, b, want;
  } cases[] = {
      {Rect(0, 0, 10, 10), Rect(20, 20, 5, 5), Rect(0, 0, 25, 25)},
      {Rect(), Rect(20, 20, 5, 5), Rect(20, 20, 5, 5)},
      {Rect(-100, -100, 0, 0), Rect(3, 3, 1, 1), Rect(3, 3, 1, 1)},
      {Rect(1, 1, 2, 2), Rect(50, 50, 0, 10), Rect(1, 1, 2, 2)},
      {Rect(kMin, 0, 1, 1), Rect(kMax - 1, 0, 1, 1), Rect(kMin, 0, kMax, 1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnionRects(c.a, c.b), c.want);
    EXPECT_EQ(UnionRects(c.b, c.a), c.want);
  }
}

TEST(RectTest, Contains) {
  Rect rect(10, 10, 20, 20);
  EXPECT_TRUE(rect.Contains(10, 10));
  EXPECT_FALSE(rect.Contains(30, 10));
  EXPECT_FALSE(rect.Contains(10, 30));
  EXPECT_TRUE(rect.Contains(Rect(10, 10, 20, 20)));
  EXPECT_TRUE(rect.Contains(Rect(15, 15, 5, 5)));
  EXPECT_FALSE(rect.Contains(Rect(15, 15, 20, 5)));
  EXPECT_FALSE(Rect(5, 5, 0, 0).Contains(5, 5));
}

TEST(RectTest, InsetNeverMakesSizeNegative) {
  struct Case {
    Rect rect;
    Insets insets;
    Rect want;
  } cases[] = {
      {Rect(0, 0, 100, 50), Insets(2), Rect(2, 2, 96, 46)},
      {Rect(0, 0, 10, 10), Insets(1, 2, 3, 4), Rect(2, 1, 4, 6)},
      {Rect(0, 0, 10, 10), Insets(6, 6, 6, 6), Rect(6, 6, 0, 0)},
      {Rect(5, 5, 10, 10), Insets(-5), Rect(0, 0, 20, 20)},
      {Rect(0, 0, 10, 10), Insets(kMax, kMax, kMax, kMax),
       Rect(kMax, kMax, 0, 0)},
  };
  for (const Case& c : cases) {
    Rect rect = c.rect;
    rect.Inset(c.insets);
    EXPECT_EQ(rect, c.want) << c.insets.ToString();
  }
}

TEST(RectTest, OffsetSaturatesAndKeepsEdgesInRange) {
  Rect rect(kMax - 20, 0, 10, 10);
  rect.Offset(15, 0);
  EXPECT_EQ(rect, Rect(kMax - 5, 0, 5, 10));
  rect = Rect(0, 0, 3, 3) + Vector2d(4, 5);
  EXPECT_EQ(rect, Rect(4, 5, 3, 3));
}

TEST(RectTest, SetByBounds) {
  Rect rect;
  rect.SetByBounds(1, 2, 11, 22);
  EXPECT_EQ(rect, Rect(1, 2, 10, 20));
  rect.SetByBounds(10, 10, 5, 5);
  EXPECT_EQ(rect, Rect(10, 10, 0, 0));
  rect.SetByBounds(kMin, kMin, kMax, kMax);
  EXPECT_EQ(rect, Rect(kMin, kMin, kMax, kMax));
}

TEST(RectTest, ClampToCenteredSize) {
  Rect rect(0, 0, 100, 50);
  rect.ClampToCenteredSize(Size(40, 80));
  EXPECT_EQ(rect, Rect(30, 0, 40, 50));
}

TEST(InsetsTest, WidthHeightAndOperators) {
  Insets insets(1, 2, 3, 4);
  EXPECT_EQ(insets.width(), 6);
  EXPECT_EQ(insets.height(), 4);
  EXPECT_EQ(insets.ToString(), "1,2,3,4");
  EXPECT_EQ(insets + Insets(1), Insets(2, 3, 4, 5));
  EXPECT_EQ(-insets, Insets(-1, -2, -3, -4));
  EXPECT_TRUE(Insets().IsEmpty());
  EXPECT_EQ(Insets(kMax, 0, kMax, 0).height(), kMax);
}

TEST(RectConversionsTest, Rounding) {
  struct Case {
    RectF rect;
    Rect enclosing, enclosed, nearest, floored;
  } cases[] = {
      {RectF(1.5f, 2.5f, 3.0f, 4.0f), Rect(1, 2, 4, 5), Rect(2, 3, 2, 3),
       Rect(2, 3, 3, 4), Rect(1, 2, 3, 4)},
      {RectF(-1.2f, 0.0f, 0.4f, 2.0f), Rect(-2, 0, 2, 2), Rect(-1, 0, 0, 2),
       Rect(-1, 0, 0, 2), Rect(-2, 0, 0, 2)},
      {RectF(0, 0, 1e20f, 1e20f), Rect(0, 0, kMax, kMax),
       Rect(0, 0, kMax, kMax), Rect(0, 0, kMax, kMax), Rect(0, 0, kMax, kMax)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToEnclosingRect(c.rect), c.enclosing) << c.rect.ToString();
    EXPECT_EQ(ToEnclosedRect(c.rect), c.enclosed) << c.rect.ToString();
    EXPECT_EQ(ToNearestRect(c.rect), c.nearest) << c.rect.ToString();
    EXPECT_EQ(ToFlooredRectDeprecated(c.rect), c.floored) << c.rect.ToString();
  }
}

TEST(RectFTest, UnionIntersectInset) {
  RectF a(0, 0, 10, 10);
  a.Union(RectF(5, 5, 0, 0));
  EXPECT_EQ(a, RectF(0, 0, 10, 10));
  a.Intersect(RectF(5, -5, 10, 10));
  EXPECT_EQ(a, RectF(5, 0, 5, 5));
  a.Inset(Insets(10));
  EXPECT_EQ(a, RectF(15, 10, 0, 0));
  EXPECT_EQ(RectF(Rect(1, 2, 3, 4)), RectF(1, 2, 3, 4));
}

TEST(RectTest, SubtractRemovesOnlyWholeSideBands) {
  struct Case {
    Rect a, b, expected;
  };
  const Case cases[] = {
      {Rect(0, 0, 10, 10), Rect(0, 0, 4, 10), Rect(4, 0, 6, 10)},
      {Rect(0, 0, 10, 10), Rect(6, -2, 8, 20), Rect(0, 0, 6, 10)},
      {Rect(0, 0, 10, 10), Rect(-1, 0, 12, 3), Rect(0, 3, 10, 7)},
      {Rect(0, 0, 10, 10), Rect(0, 8, 10, 2), Rect(0, 0, 10, 8)},
      // A hole in the middle or a corner leaves no rectangle: unchanged.
      {Rect(0, 0, 10, 10), Rect(3, 3, 2, 2), Rect(0, 0, 10, 10)},
      {Rect(0, 0, 10, 10), Rect(5, 5, 10, 10), Rect(0, 0, 10, 10)},
      {Rect(0, 0, 10, 10), Rect(20, 20, 5, 5), Rect(0, 0, 10, 10)},
      {Rect(2, 2, 4, 4), Rect(0, 0, 10, 10), Rect()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a.ToString() + " - " + c.b.ToString());
    EXPECT_EQ(c.expected, SubtractRects(c.a, c.b));
  }
}

TEST(RectTest, ScaleToEnclosedRectRoundsInwards) {
  EXPECT_EQ(Rect(1, 1, 3, 3), ScaleToEnclosedRect(Rect(1, 1, 3, 3), 1.0f));
  // 0.5 x (3, 3, 5, 5): left/top 1.5 up to 2, right/bottom 4 stays 4.
  EXPECT_EQ(Rect(2, 2, 2, 2), ScaleToEnclosedRect(Rect(3, 3, 5, 5), 0.5f));
  EXPECT_EQ(Rect(0, 0, 0, 0), ScaleToEnclosedRect(Rect(0, 0, 1, 1), 0.5f));
  EXPECT_EQ(Rect(300, 150, 0, 30),
            ScaleToEnclosedRect(Rect(100, 50, 0, 10), 3.0f));
  // Edges beyond the int range saturate.
  const Rect wide = ScaleToEnclosedRect(Rect(1000, 0, 1000000, 10), 1e6f);
  EXPECT_EQ(1000000000, wide.x());
  EXPECT_EQ(2147483647 - 1000000000, wide.width());
  const Rect beyond = ScaleToEnclosedRect(Rect(3000, 0, 10, 10), 1e6f);
  EXPECT_EQ(2147483647, beyond.x());
  EXPECT_EQ(0, beyond.width());
}

}  // namespace
}  // namespace gfx
