/*
 * Scan-converts polygons into a QRegion one pixel row at a time, within the square of
 * kRegionBound. Edges sorted by first row feed an active list; the crossings of the active edges
 * with a row are sorted and turned into spans by their winding, and rows in sequence with equal
 * spans merge into one band of rectangles. Clipping rows and spans to the square bounds the work,
 * however far out the points lie. An ellipse is flattened to points and takes the polygon's way; a
 * rectangle is merely clipped.
 */
#include "meeting/whiteboard/views/qt/bounded_region.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace wb {

namespace {

// Stored with y1 < y2; dir is 1 when the polygon runs towards larger y along the edge and -1 when
// it runs back.
struct Edge {
  double x1;
  double y1;
  double x2;
  double y2;
  int dir;
};

// x is the first whole column at or right of the edge on the current row.
struct Crossing {
  int64_t x;
  int dir;
};

struct Span {
  int64_t left;
  int64_t right;  // exclusive
  friend bool operator==(const Span& a, const Span& b) {
    return a.left == b.left && a.right == b.right;
  }
};

constexpr int64_t kLow = -kRegionBound;
constexpr int64_t kHigh = kRegionBound;  // exclusive
// Crossings far outside the square only count for the winding; keeping
// them in this range keeps the conversion from double defined.
constexpr double kCrossingClamp = 1e15;

// A negative odd winding leaves a remainder of -1, so the test is against 0 and not against 1.
bool Inside(int winding, int fill_rule) {
  return fill_rule == 1 ? winding != 0 : (winding % 2) != 0;
}

void FlushBand(const std::vector<Span>& spans,
               int64_t top,
               int64_t bottom,
               QVector<QRect>* rects) {
  // The spans are already clipped to the square, so the casts to int fit.
  for (const Span& span : spans) {
    rects->append(QRect(static_cast<int>(span.left), static_cast<int>(top),
                        static_cast<int>(span.right - span.left),
                        static_cast<int>(bottom - top)));
  }
}

}  // namespace

QRegion BoundedPolygonRegion(const std::vector<QPointF>& points,
                             int fill_rule) {
  if (points.size() < 2)
    return QRegion();
  // The edges QPolygon::containsPoint walks: each point to the next, and the
  // last back to the first when they differ; horizontal ones never count.
  std::vector<Edge> edges;
  edges.reserve(points.size());
  auto add_edge = [&edges](const QPointF& a, const QPointF& b) {
    // Skipping horizontal edges also keeps y2 - y1 above 0 for the division in the row loop.
    if (a.y() == b.y())
      return;
    if (b.y() < a.y())
      edges.push_back(Edge{b.x(), b.y(), a.x(), a.y(), -1});
    else
      edges.push_back(Edge{a.x(), a.y(), b.x(), b.y(), 1});
  };
  for (size_t i = 1; i < points.size(); ++i)
    add_edge(points[i - 1], points[i]);
  if (points.back() != points.front())
    add_edge(points.back(), points.front());
  if (edges.empty())
    return QRegion();

  // A row y meets an edge when y1 <= y < y2.
  auto first_row = [](const Edge& e) {
    // An edge that starts above the square enters at its top row: y1 = -100000 gives -32768, so
    // the rows above are not walked.
    return std::max<int64_t>(static_cast<int64_t>(std::ceil(e.y1)), kLow);
  };
  // In this order one index, next, can feed the active list, and the front edge gives the starting
  // row.
  std::sort(edges.begin(), edges.end(),
            [&first_row](const Edge& a, const Edge& b) {
              return first_row(a) < first_row(b);
            });

  QVector<QRect> rects;
  // Points into edges, which must not change from here on.
  std::vector<const Edge*> active;
  std::vector<Crossing> crossings;
  std::vector<Span> spans;
  std::vector<Span> band;
  int64_t band_top = 0;
  int64_t band_bottom = 0;
  size_t next = 0;
  int64_t y = first_row(edges.front());
  while (y < kHigh) {
    while (next < edges.size() && first_row(edges[next]) <= y)
      active.push_back(&edges[next++]);
    // The end row y2 is exclusive, so a vertex where one edge ends and the next goes on is counted
    // once. An edge wholly above the square is dropped here before it is used.
    active.erase(std::remove_if(active.begin(), active.end(),
                                [y](const Edge* e) {
                                  return static_cast<double>(y) >= e->y2;
                                }),
                 active.end());
    if (active.empty()) {
      if (next == edges.size())
        break;
      // Nothing between here and the next edge's first row.
      if (!band.empty())
        FlushBand(band, band_top, band_bottom, &rects);
      band.clear();
      y = first_row(edges[next]);
      continue;
    }
    crossings.clear();
    const double row = static_cast<double>(y);
    for (const Edge* e : active) {
      if (row < e->y1)
        continue;
      // The same expression as QPolygon::containsPoint, so the same double.
      const double x =
          e->x1 + ((e->x2 - e->x1) / (e->y2 - e->y1)) * (row - e->y1);
      // A column counts as right of an edge from ceil(x) on: crossings at 1.5 and 4.0 give the
      // span 2 to 4, which holds columns 2 and 3.
      const double at =
          std::clamp(std::ceil(x), -kCrossingClamp, kCrossingClamp);
      crossings.push_back(Crossing{static_cast<int64_t>(at), e->dir});
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    spans.clear();
    int winding = 0;
    for (size_t i = 0; i < crossings.size();) {
      const int64_t at = crossings[i].x;
      // Crossings in the same column are summed before the test, so their order among themselves
      // does not matter and no empty span comes between them.
      while (i < crossings.size() && crossings[i].x == at)
        winding += crossings[i++].dir;
      if (!Inside(winding, fill_rule) || i == crossings.size())
        continue;
      // Clipping comes after the winding is summed, so an edge left of the square still counts:
      // crossings at -50000 and 10 give -32768 to 10.
      const int64_t left = std::max(at, kLow);
      const int64_t right = std::min(crossings[i].x, kHigh);
      if (left >= right)
        continue;
      // With the winding rule a crossing can leave the row inside, as from 1 to 2. Joining the
      // touching spans keeps them one rectangle and lets equal rows compare equal.
      if (!spans.empty() && spans.back().right == left)
        spans.back().right = right;
      else
        spans.push_back(Span{left, right});
    }
    // A shape with the same spans on 1000 rows becomes one band, not 1000 rows of rectangles.
    if (!band.empty() && band_bottom == y && band == spans) {
      band_bottom = y + 1;
    } else {
      if (!band.empty())
        FlushBand(band, band_top, band_bottom, &rects);
      band = spans;
      band_top = y;
      band_bottom = y + 1;
    }
    ++y;
  }
  if (!band.empty())
    FlushBand(band, band_top, band_bottom, &rects);
  QRegion region;
  // setRects takes the list unchecked and needs it sorted by top and then left, without overlaps
  // and with one height per band; the loop above produces it in that order.
  if (!rects.isEmpty())
    region.setRects(rects.constData(), rects.size());
  return region;
}

QRegion BoundedRectRegion(const gfx::Rect& rect) {
  if (rect.width() <= 0 || rect.height() <= 0)
    return QRegion();
  // The far edges are summed in 64 bits because x + width can pass the range of int. With x =
  // 32760 and width 100 the right edge is clipped to 32768, leaving 8 columns.
  const int64_t left = std::max<int64_t>(rect.x(), kLow);
  const int64_t top = std::max<int64_t>(rect.y(), kLow);
  const int64_t right =
      std::min<int64_t>(int64_t{rect.x()} + rect.width(), kHigh);
  const int64_t bottom =
      std::min<int64_t>(int64_t{rect.y()} + rect.height(), kHigh);
  if (left >= right || top >= bottom)
    return QRegion();
  return QRegion(static_cast<int>(left), static_cast<int>(top),
                 static_cast<int>(right - left),
                 static_cast<int>(bottom - top));
}

QRegion BoundedEllipseRegion(const gfx::Rect& rect) {
  if (rect.width() <= 0 || rect.height() <= 0)
    return QRegion();
  QPainterPath path;
  path.addEllipse(QRectF(rect.x(), rect.y(), rect.width(), rect.height()));
  const QList<QPolygonF> polygons = path.toSubpathPolygons();
  if (polygons.isEmpty())
    return QRegion();
  // An ellipse is a single subpath, so the front polygon is the whole outline. Its points are
  // rounded to whole numbers with halves going up: 2.5 becomes 3 and -2.5 becomes -2.
  std::vector<QPointF> points;
  points.reserve(static_cast<size_t>(polygons.front().size()));
  for (const QPointF& p : polygons.front())
    points.emplace_back(std::floor(p.x() + 0.5), std::floor(p.y() + 0.5));
  return BoundedPolygonRegion(points, 0);
}

}  // namespace wb
