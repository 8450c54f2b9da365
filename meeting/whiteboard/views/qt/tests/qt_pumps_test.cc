/*
 * Checks the Qt-backed path, region, image and font metrics objects that the whiteboard factories
 * hand out, mostly by comparing them with Qt's own answers for the same input. Objects are made
 * through a factory, used through their abstract interface, and cast to the Qt wrapper only where
 * the inner QPainterPath or QRegion is inspected. A bool passed to the region, image and metrics
 * factories decides whether they hold an inner factory, and with it which kind they produce. The
 * remaining cases pin down empty, negative and near-overflow input.
 */
#include <QFontMetrics>
#include <QPolygon>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/whiteboard/views/qt/bounded_region.h"
#include "meeting/whiteboard/views/qt/qfont_metrics_wrapper.h"
#include "meeting/whiteboard/views/qt/qimage_wrapper.h"
#include "meeting/whiteboard/views/qt/qpainter_path_wrapper.h"
#include "meeting/whiteboard/views/qt/qregion_wrapper.h"
#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"
#include "meeting/whiteboard/views/qt/wb_qt_conversions.h"
#include "meeting/whiteboard/views/qt/wb_views_font_metrics_factory.h"
#include "meeting/whiteboard/views/qt/wb_views_image_factory.h"
#include "meeting/whiteboard/views/qt/wb_views_path_factory.h"
#include "meeting/whiteboard/views/qt/wb_views_region_factory.h"

namespace wb {
namespace {

using uibase::kPumpKindQt;
using uibase::kPumpKindSkia;

// The parameter is the flag handed to the factory constructors, so each TEST_P body runs once with
// an inner factory and once without.
class QtPumpsTest : public ::testing::TestWithParam<bool> {
 protected:
  // QFontMetrics needs a running application object, so it is ensured before a test body touches
  // fonts.
  void SetUp() override { qttest::EnsureApplication(); }
};

TEST(QtPathsTest, KindsAndCopies) {
  WBViewsPathFactory factory;
  ASSERT_TRUE(factory.inner());

  std::unique_ptr<uibase::WbPathPump> path =
      factory.CreatePathAt(kPumpKindQt, gfx::PointF(3.5f, 4.0f));
  ASSERT_TRUE(path);
  EXPECT_EQ(path->GetKind(), kPumpKindQt);
  path->LineTo(gfx::PointF(10, 4));
  path->MoveTo(gfx::PointF(20, 20));
  path->LineTo(gfx::PointF(30, 20));
  path->CloseSubpath();
  // The downcast is sound because GetKind was checked just above. The reference points into the
  // wrapper, which lets the handle check below compare addresses and prove that no copy is handed
  // out.
  const QPainterPath& qpath = static_cast<QPainterPathWrapper&>(*path).path();
  // Elements 0 to 3 are move, line, move, line. Closing the subpath may append a line back to (20,
  // 20), so the count is a lower bound.
  ASSERT_GE(qpath.elementCount(), 4);
  EXPECT_TRUE(qpath.elementAt(0).isMoveTo());
  EXPECT_DOUBLE_EQ(qpath.elementAt(0).x, 3.5);
  EXPECT_DOUBLE_EQ(qpath.elementAt(0).y, 4.0);
  EXPECT_TRUE(qpath.elementAt(2).isMoveTo());
  std::unique_ptr<uibase::WbNativeHandle> handle(path->GetNativeHandle());
  EXPECT_EQ(handle->object, &qpath);
  EXPECT_EQ(handle->kind, kPumpKindQt);

  // CreatePathAt answers null for a kind it does not know, while CreatePath below falls back to a
  // Qt path for kind 9. Callers of CreatePathAt therefore have to check the result.
  EXPECT_FALSE(factory.CreatePathAt(7, gfx::PointF()));
  std::unique_ptr<uibase::WbPathPump> skia =
      factory.CreatePathAt(kPumpKindSkia, gfx::PointF());
  ASSERT_TRUE(skia);
  EXPECT_EQ(skia->GetKind(), kPumpKindSkia);
  // An empty kind-1 path is the inner factory's: only it is drawn by a
  // kind-1 canvas. Every other kind gets a Qt path.
  EXPECT_EQ(factory.CreatePath(kPumpKindSkia)->GetKind(), kPumpKindSkia);
  EXPECT_EQ(factory.CreatePath(kPumpKindQt)->GetKind(), kPumpKindQt);
  EXPECT_EQ(factory.CreatePath(9)->GetKind(), kPumpKindQt);

  // Copying follows the kind of the source: a Qt path yields an equal Qt path, and a Skia path
  // stays Skia.
  std::unique_ptr<uibase::WbPathPump> copy = factory.CopyPath(*path);
  ASSERT_TRUE(copy);
  EXPECT_EQ(static_cast<QPainterPathWrapper&>(*copy).path(), qpath);
  EXPECT_EQ(factory.CopyPath(*skia)->GetKind(), kPumpKindSkia);
}

TEST_P(QtPumpsTest, RegionsImagesAndMetricsByFactory) {
  const bool fallback = GetParam();
  WBViewsRegionFactory regions(fallback);
  WBViewsImageFactory images(fallback);
  WBViewsFontMetricsFactory metrics(fallback);
  EXPECT_EQ(regions.inner() != nullptr, fallback);
  EXPECT_EQ(images.inner() != nullptr, fallback);
  EXPECT_EQ(metrics.inner() != nullptr, fallback);
  // With the inner factory present the new objects and their copies are Skia ones, otherwise Qt
  // ones.
  const int kind = fallback ? kPumpKindSkia : kPumpKindQt;

  auto rect = regions.CreateRegionFromRect(gfx::Rect(10, 10, 20, 20), 0);
  EXPECT_EQ(rect->GetKind(), kind);
  auto image = images.CreateImage(gfx::Size(3, 2));
  EXPECT_EQ(image->GetKind(), kind);
  WBFontDesc font;
  font.family = "Liberation Sans";
  font.pixelSize = 16;
  auto measure = metrics.CreateFontMetrics(uibase::WbFont(font));
  EXPECT_EQ(measure->GetKind(), kind);
  EXPECT_EQ(regions.CopyRegion(*rect)->GetKind(), kind);
  EXPECT_EQ(metrics.CopyFontMetrics(*measure)->GetKind(), kind);

  if (!fallback) {
    // A kind-1 metrics pump cannot be copied without the inner factory.
    uibase::SkiaWbFontMetricsPumpFactory skia;
    EXPECT_FALSE(
        metrics.CopyFontMetrics(*skia.CreateFontMetrics(uibase::WbFont(font))));
    uibase::SkiaWbRegionPumpFactory skia_regions;
    auto skia_region =
        skia_regions.CreateRegionFromRect(gfx::Rect(10, 10, 20, 20), 0);
    EXPECT_FALSE(regions.CopyRegion(*skia_region));
    // Both regions cover the same rectangle, yet regions of different kinds never compare equal
    // here.
    EXPECT_FALSE(rect->Equals(*skia_region));
  }
}

INSTANTIATE_TEST_SUITE_P(InnerFactory, QtPumpsTest, ::testing::Bool());

TEST(QtRegionsTest, EdgeCases) {
  qttest::EnsureApplication();
  WBViewsRegionFactory factory(false);

  // A zero width makes the region empty, and its bounds are then the default rectangle: the origin
  // (10, 10) is not kept.
  auto empty = factory.CreateRegionFromRect(gfx::Rect(10, 10, 0, 5), 0);
  EXPECT_TRUE(empty->IsEmpty());
  EXPECT_TRUE(empty->IsNull());
  EXPECT_EQ(empty->BoundingRect(), gfx::Rect());
  EXPECT_TRUE(
      factory.CreateRegionFromRect(gfx::Rect(0, 0, -3, 5), 1)->IsEmpty());
  EXPECT_TRUE(factory.CreateRegionFromPolygon({}, 0)->IsEmpty());
  EXPECT_TRUE(
      factory.CreateRegionFromPolygon({gfx::Point(5, 5)}, 0)->IsEmpty());

  // Shape 1 is the ellipse inscribed in the rectangle, here centred on (50, 25) with half axes 50
  // and 25. For (1, 1) the sum (49/50)² + (24/25)² is about 1.88, so it lies outside; for (1, 25)
  // it is about 0.96, so it lies inside.
  auto ellipse = factory.CreateRegionFromRect(gfx::Rect(0, 0, 100, 50), 1);
  EXPECT_TRUE(ellipse->Contains(gfx::Point(50, 25)));
  EXPECT_FALSE(ellipse->Contains(gfx::Point(1, 1)));
  EXPECT_TRUE(ellipse->Contains(gfx::Point(1, 25)));
  EXPECT_FALSE(ellipse->IsNull());

  auto a = factory.CreateRegionFromRect(gfx::Rect(10, 10, 20, 20), 0);
  auto b = factory.CreateRegionFromRect(gfx::Rect(10, 10, 20, 20), 0);
  // The corners reach 30 while the rectangle holds pixels 10 to 29. The two are equal because the
  // right and bottom polygon edges are exclusive.
  auto square =
      factory.CreateRegionFromPolygon({gfx::Point(10, 10), gfx::Point(30, 10),
                                       gfx::Point(30, 30), gfx::Point(10, 30)},
                                      0);
  EXPECT_TRUE(a->Equals(*b));
  EXPECT_TRUE(a->Equals(*square));
  EXPECT_EQ(a->BoundingRect(), gfx::Rect(10, 10, 20, 20));
  // Overlap is enough for Contains with a rectangle.
  EXPECT_TRUE(a->Contains(gfx::Rect(25, 25, 20, 20)));
  EXPECT_TRUE(a->Intersects(gfx::Rect(25, 25, 20, 20)));
  EXPECT_FALSE(a->Contains(gfx::Rect(40, 40, 5, 5)));
  // This rectangle ends at pixel 9 and the region starts at 10, so touching edges do not count as
  // an intersection.
  EXPECT_FALSE(a->Intersects(gfx::Rect(0, 0, 10, 10)));
  // Query rectangles reaching the 32-bit limits.
  const int max = std::numeric_limits<int>::max();
  const int min = std::numeric_limits<int>::min();
  // The right edge is min + 100 + max = 99, which takes in the region's 10 to 29. Without the 100
  // the edge is -1 in the next check, and nothing overlaps.
  EXPECT_TRUE(a->Intersects(gfx::Rect(min + 100, min + 100, max, max)));
  EXPECT_FALSE(a->Intersects(gfx::Rect(min, min, max, max)));
  // The rows 0 to 99 do overlap the region, so the answer rests on x alone, where origin plus
  // width passes the 32-bit limit.
  EXPECT_FALSE(a->Intersects(gfx::Rect(max - 1, 0, 100, 100)));

  a->Translate(5, -5);
  EXPECT_EQ(a->BoundingRect(), gfx::Rect(15, 5, 20, 20));
  a->Translate(0, 0);
  EXPECT_EQ(a->BoundingRect(), gfx::Rect(15, 5, 20, 20));
  // Moves stop where the region would leave the 32-bit coordinates.
  // The far column is then the last 32-bit one, which the bounding
  // rectangle's size (origin + size at most 2^31 - 1) leaves out.
  a->Translate(max, 0);
  // The region now holds the 20 columns max - 19 to max. A width of 20 would put the right edge at
  // max + 1, so 19 is reported.
  EXPECT_EQ(a->BoundingRect(), gfx::Rect(max - 19, 5, 19, 20));
  EXPECT_TRUE(a->Contains(gfx::Point(max - 1, 10)));
}

// The integer points QPolygon::containsPoint accepts, compared at every
// point of a window, for a table of polygons and both fill rules.
TEST(QtRegionsTest, PolygonsHoldWhatContainsPointAccepts) {
  qttest::EnsureApplication();
  WBViewsRegionFactory factory(false);
  // The star tells the fill rules apart: its centre is wound twice, so it is outside under
  // odd-even and inside under winding. The square repeats its first point, which must not change
  // the result.
  const std::vector<std::vector<gfx::Point>> polygons = {
      {{10, 10}, {50, 12}, {30, 60}},
      {{64, 14}, {93, 104}, {17, 48}, {111, 48}, {35, 104}},  // A star.
      {{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}},           // Closed.
      {{5, 5}, {60, 5}, {5, 60}, {60, 60}},                   // A bow tie.
      {{-20, -20}, {70, 3}, {-5, 90}},  // Past the window.
      {{0, 0}, {100, 1}},               // A sliver.
  };
  for (size_t i = 0; i < polygons.size(); ++i) {
    // The points are not closed by hand, since containsPoint joins the last point to the first
    // itself.
    QPolygon qpolygon;
    for (const gfx::Point& p : polygons[i])
      qpolygon << QPoint(p.x(), p.y());
    for (int rule : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "polygon " << i << " rule " << rule);
      auto region = factory.CreateRegionFromPolygon(polygons[i], rule);
      const Qt::FillRule qrule = rule ? Qt::WindingFill : Qt::OddEvenFill;
      // Mismatches are summed over the 140 by 140 window, so a bad polygon gives one failure
      // instead of up to 19600.
      int mismatches = 0;
      for (int y = -25; y < 115; ++y) {
        for (int x = -25; x < 115; ++x) {
          mismatches += region->Contains(gfx::Point(x, y)) !=
                        qpolygon.containsPoint(QPoint(x, y), qrule);
        }
      }
      EXPECT_EQ(mismatches, 0);
    }
  }
}

TEST(QtRegionsTest, HugeShapesStayInsideTheSquare) {
  qttest::EnsureApplication();
  WBViewsRegionFactory factory(false);
  // Each coordinate fits an int, but the distance between the line's ends is 2^31, which does not.
  // Edge arithmetic in plain int would overflow.
  const int far = 1 << 30;
  // A thin line's hit polygon from (-2^30, -2^30) to (2^30, 2^30).
  const std::vector<gfx::Point> line = {
      {-far, -far - 3}, {far, far - 3}, {far, far + 3}, {-far, -far + 3}};
  QPolygon qline;
  for (const gfx::Point& p : line)
    qline << QPoint(p.x(), p.y());
  auto region = factory.CreateRegionFromPolygon(line, 0);
  const QRegion& qregion = static_cast<QRegionWrapper&>(*region).region();
  // The band crosses each row in a single run, so one rectangle per row of the clipped square is
  // the most it needs.
  EXPECT_LE(qregion.rectCount(), 2 * kRegionBound);
  EXPECT_GT(qregion.rectCount(), 0);
  const gfx::Rect bounds = region->BoundingRect();
  EXPECT_GE(bounds.x(), -kRegionBound);
  EXPECT_LE(bounds.right(), kRegionBound);
  // The fixed seed gives the same points on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> along(-kRegionBound, kRegionBound - 1);
  // The band reaches 3 above and below the diagonal, so offsets of -6 to 6 sample both its inside
  // and its outside.
  std::uniform_int_distribution<int> across(-6, 6);
  for (int i = 0; i < 2000; ++i) {
    const int x = along(random);
    const QPoint p(x, x + across(random));
    EXPECT_EQ(region->Contains(gfx::Point(p.x(), p.y())),
              qline.containsPoint(p, Qt::OddEvenFill))
        << p.x() << ", " << p.y();
  }
  // Outside the square nothing is held.
  EXPECT_FALSE(
      region->Contains(gfx::Point(kRegionBound + 10, kRegionBound + 10)));

  auto huge_rect = factory.CreateRegionFromRect(
      gfx::Rect(
          std::numeric_limits<int>::min(), std::numeric_limits<int>::min(),
          std::numeric_limits<int>::max(), std::numeric_limits<int>::max()),
      0);
  // It ends at -1 (min + max), and starts at the square.
  EXPECT_EQ(huge_rect->BoundingRect(),
            gfx::Rect(-kRegionBound, -kRegionBound, kRegionBound - 1,
                      kRegionBound - 1));
  auto huge_ellipse = factory.CreateRegionFromRect(
      gfx::Rect(-far, -far, std::numeric_limits<int>::max(),
                std::numeric_limits<int>::max()),
      1);
  const QRegion& qellipse =
      static_cast<QRegionWrapper&>(*huge_ellipse).region();
  // The bound allows two rectangles for each of the square's 2 * kRegionBound rows, however large
  // the requested ellipse is.
  EXPECT_LE(qellipse.rectCount(), 4 * kRegionBound);
  EXPECT_TRUE(huge_ellipse->Contains(gfx::Point(0, 0)));
}

TEST(QtImagesTest, EdgeCases) {
  qttest::EnsureApplication();
  WBViewsImageFactory factory(false);
  // An image without area has no buffer, so both pixel getters answer null and callers must check
  // the size first. Negative sizes end up the same, as (0, 0).
  auto none = factory.CreateImage(gfx::Size(0, 0));
  EXPECT_EQ(none->GetSize(), gfx::Size());
  EXPECT_EQ(none->GetPixels(), nullptr);
  EXPECT_EQ(none->GetConstPixels(), nullptr);
  EXPECT_EQ(none->GetRowBytes(), 0);
  EXPECT_EQ(factory.CreateImage(gfx::Size(-4, 9))->GetSize(), gfx::Size());

  auto image = factory.CreateImage(gfx::Size(3, 2));
  EXPECT_EQ(image->GetSize(), gfx::Size(3, 2));
  // Three pixels of 4 bytes give 12 with no padding, which is why indexes 0 to 5 below run
  // straight across both rows.
  EXPECT_EQ(image->GetRowBytes(), 12);
  EXPECT_EQ(image->GetOffset(), gfx::Point());
  image->Fill(uibase::WbColor(0xFFFFFFFFu));
  const auto* pixels =
      reinterpret_cast<const uint32_t*>(image->GetConstPixels());
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(pixels[i], 0xFFFFFFFFu);
  // The value goes in as it is, not premultiplied.
  image->Fill(uibase::WbColor(0x80FF0000u));
  // Premultiplying by alpha 0x80 would have stored 0x80800000. The pointer was taken before this
  // second fill, so the check also relies on Fill writing into the same buffer.
  EXPECT_EQ(pixels[5], 0x80FF0000u);
  std::unique_ptr<uibase::WbNativeHandle> handle(image->GetNativeHandle());
  EXPECT_EQ(handle->kind, kPumpKindQt);
  EXPECT_EQ(static_cast<QImage*>(handle->object)->format(),
            QImage::Format_ARGB32);
}

TEST(QtFontMetricsTest, EdgeCases) {
  qttest::EnsureApplication();
  WBViewsFontMetricsFactory factory(false);
  WBFontDesc font;
  font.family = "Liberation Sans";
  font.pixelSize = 16;
  auto metrics = factory.CreateFontMetrics(uibase::WbFont(font));
  // Expected widths come from Qt with the same converted font, so they hold whichever font the
  // machine substitutes.
  const QFontMetrics direct(ToQFont(font));
  EXPECT_EQ(metrics->TextWidth(u"", 0), 0);
  // A null text measures 0 even when the length claims 4 units.
  EXPECT_EQ(metrics->TextWidth(nullptr, 4), 0);
  EXPECT_EQ(metrics->TextWidth(u"W", 1), direct.horizontalAdvance(QChar('W')));
  EXPECT_EQ(metrics->TextWidth(u"Wide text", 9),
            direct.horizontalAdvance(QStringLiteral("Wide text")));
  // Only the given units are read.
  EXPECT_EQ(metrics->TextWidth(u"Wide text", 4),
            direct.horizontalAdvance(QStringLiteral("Wide")));
  EXPECT_EQ(metrics->Height(), direct.height());
  // Guards against both heights being equal only because they are zero.
  EXPECT_GT(metrics->Height(), 10);
  EXPECT_EQ(factory.CopyFontMetrics(*metrics)->Height(), direct.height());
}

}  // namespace
}  // namespace wb
