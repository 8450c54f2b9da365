// Regions of shapes that peers place anywhere in 32-bit view coordinates,
// made only inside the square kRegionBound: QRegion scan-converts a shape
// row by row, so a line spanning 2^31 pixels would cost gigabytes. Inside
// the square a polygon region holds exactly the integer points that
// QPolygon::containsPoint accepts with the same fill rule.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_BOUNDED_REGION_H_
#define MEETING_WHITEBOARD_VIEWS_QT_BOUNDED_REGION_H_

#include <QPointF>
#include <QRegion>
#include <vector>

#include "gfx/rect.h"

namespace wb {

// The square from (-kRegionBound, -kRegionBound) to
// (kRegionBound - 1, kRegionBound - 1).
inline constexpr int kRegionBound = 32768;

// `points` hold whole numbers; the polygon is closed implicitly. Fill rule 1
// winding, anything else odd-even.
QRegion BoundedPolygonRegion(const std::vector<QPointF>& points, int fill_rule);
// Empty for a width or height not above 0.
QRegion BoundedRectRegion(const gfx::Rect& rect);
// The ellipse inscribed in the rectangle, flattened and rounded as Qt's
// elliptic QRegion flattens it, odd-even.
QRegion BoundedEllipseRegion(const gfx::Rect& rect);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_BOUNDED_REGION_H_
