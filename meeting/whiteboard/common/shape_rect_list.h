// ShapeRectList: the paragraph or character boxes of an animated shape, in
// slide points, with the index of the last one shown (-1: none).
#ifndef MEETING_WHITEBOARD_COMMON_SHAPE_RECT_LIST_H_
#define MEETING_WHITEBOARD_COMMON_SHAPE_RECT_LIST_H_

#include <vector>

#include "meeting/whiteboard/common/wb_ppt_shape_storage.h"

namespace wb {

struct ShapeRectList {
  struct Box {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
  };

  ShapeRectList() = default;
  // From a storage's list (its entries are already left, top, right,
  // bottom).
  explicit ShapeRectList(const std::vector<WBPptShapeStorage::PointEntry>& in);

  int count() const { return static_cast<int>(rects.size()); }
  // Index -= 1, not below -1; whether a box is still shown.
  bool StepBack();
  void ShowAll() { index = count() - 1; }
  void Reset() { index = -1; }
  // Shows the first min(count, n) boxes; gives how many.
  int Seek(int n);

  int index = -1;
  std::vector<Box> rects;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_SHAPE_RECT_LIST_H_
