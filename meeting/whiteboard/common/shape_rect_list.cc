/*
 * Copies a shape's boxes and moves the index of the last one shown.
 */
#include "meeting/whiteboard/common/shape_rect_list.h"

#include <algorithm>

namespace wb {

ShapeRectList::ShapeRectList(
    const std::vector<WBPptShapeStorage::PointEntry>& in) {
  rects.reserve(in.size());
  for (const WBPptShapeStorage::PointEntry& p : in)
    rects.push_back(Box{p[0], p[1], p[2], p[3]});
}

bool ShapeRectList::StepBack() {
  index = std::max(index - 1, -1);
  return index >= 0;
}

int ShapeRectList::Seek(int n) {
  // With 3 boxes, n = 5 gives index 2 and returns 3; n = -2 gives index -1 and returns 0.
  index = std::min(count(), std::max(n, 0)) - 1;
  return index + 1;
}

}  // namespace wb
